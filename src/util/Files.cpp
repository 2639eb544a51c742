#include "util/Files.h"

#include "common/SysErrors.h"
#include "util/SysPrint.h"

#include <cstdio>

namespace {

constexpr size_t kChunkSize = 16384;

/// Hands the file to `consume` chunk by chunk. False when a read fails or `consume` returns false.
template <typename Consumer>
bool ReadChunks(File& file, Consumer consume)
{
    char chunk[kChunkSize];
    for (;;) {
        const ptrdiff_t count = file.Read(chunk, sizeof chunk);
        if (count <= 0)
            return count == 0;
        if (!consume(chunk, static_cast<size_t>(count)))
            return false;
    }
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

} // namespace

bool FileExists(const std::string& path, FileInfo* info)
{
    const std::optional<FileInfo> found = GetFileInfo(path);
    if (found && info)
        *info = *found;
    return found.has_value();
}

std::optional<std::string> ReadFile(const std::string& path)
{
    File file(path, File::Mode::Read);
    std::string content;
    const auto append = [&content](const char* data, size_t size) {
        content.append(data, size);
        return true;
    };
    if (!file || !ReadChunks(file, append))
        return std::nullopt;
    return content;
}

AtomicFile::AtomicFile(std::string path)
    : m_path(std::move(path)), m_temporaryPath(m_path + std::string(kTemporarySuffix)),
      m_file(m_temporaryPath, File::Mode::Write), m_good(m_file)
{
}

AtomicFile::~AtomicFile()
{
    if (!m_renamed)
        RemoveFile(m_temporaryPath);
}

bool AtomicFile::Write(const void* data, size_t size)
{
    m_good = m_good && m_file.Write(data, size);
    return m_good;
}

bool AtomicFile::Sync()
{
    m_good = m_good && m_file.Sync();
    return m_good;
}

int AtomicFile::Commit()
{
    m_renamed = Sync() && m_file.Close() && RenameFile(m_temporaryPath, m_path);
    return m_renamed && SyncFolder(FolderOf(m_path)) ? eSUCCESS : eERR_FAILED;
}

void RemoveInterruptedWritesIn(const std::string& folder)
{
    for (const std::string& name : ListFolder(folder).value_or(std::vector<std::string>{})) {
        if (!name.ends_with(AtomicFile::kTemporarySuffix))
            continue;
        const std::string path = folder + name;
        if (RemoveFile(path))
            DebugPrintf("Removed %s, left by an interrupted write\n", path.c_str());
        else
            ErrorPrintf("Couldn't delete %s\n", path.c_str());
    }
}

int WriteFileAtomically(const std::string& path, std::string_view content)
{
    AtomicFile file(path);
    file.Write(content.data(), content.size());
    return file.Commit();
}

int CopyFile(const std::string& from, const std::string& to)
{
    File source(from, File::Mode::Read);
    if (!source)
        return eERR_FAILED;
    AtomicFile copy(to);
    if (!ReadChunks(source, [&copy](const char* data, size_t size) { return copy.Write(data, size); }))
        return eERR_FAILED;
    return copy.Commit();
}

void CreateDirectoryIfNeeded(const std::string& path)
{
    if (FileExists(path))
        return;
    DebugPrintf("Creating %s\n", path.c_str());
    if (!CreateFolder(path)) {
        perror("");
        ErrorPrintf("Failed to create directory %s... this code needs to be run by root\n", path.c_str());
    }
}
