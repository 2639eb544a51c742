#include "sim/RootFolder.h"

#include "platform/Descriptor.h"
#include "sim/chips/VxpFirmware.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/mman.h>

namespace fs = std::filesystem;

namespace sim {

namespace {

/// The image lies beside mxr-sim, which is one folder above the test programs.
fs::path FindFactoryImage()
{
    const fs::path folder = fs::read_symlink("/proc/self/exe").parent_path();
    for (const fs::path& image : {folder / "image", folder.parent_path() / "image"}) {
        if (fs::is_directory(image / "var/mxr"))
            return image;
    }
    throw std::runtime_error("no factory image in " + (folder / "image").string());
}

} // namespace

RootFolder::RootFolder(const std::string& folder)
{
    fs::create_directories(folder);
    m_path = fs::canonical(folder);
    if (m_path == "/")
        throw std::runtime_error("the root folder must not be this machine's own");

    m_new = !fs::exists(HostPath("/var/mxr"));
    if (m_new)
        LayDownFactoryImage();

    // These stand for memory and kernel file systems, which every start has. /tmp is in memory: the keeper of the
    // start before has emptied it at that start's end.
    for (const char* volatileFolder : {"/tmp", "/proc"})
        fs::create_directories(HostPath(volatileFolder));
}

void RootFolder::LayDownFactoryImage() const
{
    const fs::path image = FindFactoryImage();
    CopyHostFolder(image / "mnt", HostPath("/mnt"));
    fs::create_directories(HostPath("/etc/network"));
    if (!fs::exists(HostPath("/etc/hostname")))
        WriteHostFile(HostPath("/etc/hostname"), "MXR\n");

    // The home folder appears last and in one step, so a start that is killed here leaves a unit that is still new.
    const std::string staging = HostPath("/var/mxr.new");
    fs::remove_all(staging);
    CopyHostFolder(image / "var/mxr", staging);
    WriteFirmwareFiles(staging + "/bin");
    fs::rename(staging, HostPath("/var/mxr"));
}

std::string RootFolder::HostPath(const std::string& unitPath) const
{
    // The unit's working folder is its "/".
    return m_path + ("/" / fs::path(unitPath).relative_path()).lexically_normal().string();
}

std::string RootFolder::StatePath(const std::string& name) const
{
    fs::create_directories(m_path + "/bench");
    return m_path + "/bench/" + name;
}

void RootFolder::EmptyUnitFolder(const std::string& unitPath) const
{
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(HostPath(unitPath), ignored))
        fs::remove_all(entry.path(), ignored);
}

NonVolatileMemory::NonVolatileMemory(const std::string& hostPath, size_t size, uint8_t blank)
{
    std::error_code missing;
    if (fs::file_size(hostPath, missing) != size)
        WriteHostFile(hostPath, std::string(size, static_cast<char>(blank)));

    const Descriptor file(open(hostPath.c_str(), O_RDWR | O_CLOEXEC));
    void* const memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, file.Get(), 0);
    if (memory == MAP_FAILED)
        throw std::system_error(errno, std::generic_category(), hostPath);
    m_bytes = {static_cast<uint8_t*>(memory), size};
}

NonVolatileMemory::~NonVolatileMemory()
{
    munmap(m_bytes.data(), m_bytes.size());
}

std::string ReadHostFile(const std::string& hostPath)
{
    std::ostringstream content;
    content << std::ifstream(hostPath, std::ios::binary).rdbuf();
    return content.str();
}

void WriteHostFile(const std::string& hostPath, std::string_view content)
{
    fs::create_directories(fs::path(hostPath).parent_path());
    const std::string staging = hostPath + ".new";
    if (!(std::ofstream(staging, std::ios::binary) << content << std::flush))
        throw std::runtime_error("cannot write " + hostPath);
    fs::rename(staging, hostPath);
}

void CopyHostFolder(const std::string& from, const std::string& to)
{
    fs::create_directories(to);
    for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
        const fs::path copy = to / entry.path().filename();
        if (entry.is_directory()) {
            CopyHostFolder(entry.path(), copy);
        } else {
            fs::copy_file(entry.path(), copy, fs::copy_options::overwrite_existing);
            fs::permissions(copy, fs::perms::owner_write, fs::perm_options::add);
        }
    }
}

} // namespace sim
