#include "platform/File.h"

#include "platform/Platform.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string HostPath(const std::string& path)
{
    return GetPlatform().HostPath(path);
}

int OpenFlags(File::Mode mode)
{
    switch (mode) {
    case File::Mode::Write:
        return O_WRONLY | O_CREAT | O_TRUNC;
    case File::Mode::Overwrite:
        return O_WRONLY | O_CREAT;
    case File::Mode::Append:
        return O_WRONLY | O_CREAT | O_APPEND;
    default:
        return O_RDONLY;
    }
}

} // namespace

File::File(const std::string& path, Mode mode)
    : m_descriptor(open(HostPath(path).c_str(), OpenFlags(mode) | O_CLOEXEC, 0666))
{
}

ptrdiff_t File::Read(void* buffer, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t count =
            TEMP_FAILURE_RETRY(read(m_descriptor.Get(), static_cast<char*>(buffer) + done, size - done));
        if (count < 0)
            return -1;
        if (count == 0)
            break;
        done += count;
    }
    return static_cast<ptrdiff_t>(done);
}

bool File::Write(const void* data, size_t size)
{
    for (size_t done = 0; done < size;) {
        const ssize_t count =
            TEMP_FAILURE_RETRY(write(m_descriptor.Get(), static_cast<const char*>(data) + done, size - done));
        if (count <= 0)
            return false;
        done += count;
    }
    return static_cast<bool>(m_descriptor);
}

bool File::Sync()
{
    return fsync(m_descriptor.Get()) == 0;
}

std::optional<FileInfo> GetFileInfo(const std::string& path)
{
    struct stat status {};
    if (stat(HostPath(path).c_str(), &status) != 0)
        return std::nullopt;
    return FileInfo{static_cast<uint64_t>(status.st_size), S_ISDIR(status.st_mode)};
}

bool RemoveFile(const std::string& path)
{
    return unlink(HostPath(path).c_str()) == 0 || errno == ENOENT;
}

bool RenameFile(const std::string& from, const std::string& to)
{
    return rename(HostPath(from).c_str(), HostPath(to).c_str()) == 0;
}

bool CreateFolder(const std::string& path)
{
    return mkdir(HostPath(path).c_str(), 0777) == 0;
}

bool SyncFolder(const std::string& path)
{
    const Descriptor folder(open(HostPath(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return folder && fsync(folder.Get()) == 0;
}

std::optional<std::vector<std::string>> ListFolder(const std::string& path)
{
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir(HostPath(path).c_str()), closedir);
    if (!folder)
        return std::nullopt;

    std::vector<std::string> names;
    while (const dirent* entry = readdir(folder.get())) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}
