#include "system/VFileFinder.h"

#include "common/SysErrors.h"
#include "platform/File.h"
#include "platform/Platform.h"
#include "system/KernelTables.h"
#include "system/MountedDevice.h"
#include "util/Restart.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr Duration kFirstDelay = 15s;
constexpr Duration kPollPeriod = 6s;

/// A damaged file system can hold a folder that contains itself.
constexpr int kMaxSearchDepth = 16;

bool EndsInDigit(const std::string& name)
{
    return !name.empty() && name.back() >= '0' && name.back() <= '9';
}

int Report(const char* prefix, int status)
{
    std::perror(prefix);
    return status;
}

} // namespace

VFileFinder_c::VFileFinder_c(std::string devicePrefix) : m_devicePrefix(std::move(devicePrefix))
{
    if (!GetPlatform().IsRoot()) {
        printf("Error: VFileFinder requires that the user be root\n");
        throw eERR_FAILED;
    }
    if (!m_notifier) {
        std::perror("FileFinder: pipe failed: ");
        throw eERR_FAILED;
    }

    // The first pass then mounts such a stick again, and reports it.
    MountedDevice_c::umountAll();

    m_thread = std::make_unique<VThread>("usb", [this] { monitorFunction(); });
}

VFileFinder_c::~VFileFinder_c() = default;

void VFileFinder_c::registerCallback(Callback callback)
{
    const VLock lock(m_callbackMutex);
    m_callback = std::move(callback);
}

std::string VFileFinder_c::GetMountPath()
{
    return MountedDevice_c::GetMountPoint(0);
}

void VFileFinder_c::monitorFunction()
{
    VThread::SleepFor(kFirstDelay);
    while (VThread::SleepFor(kPollPeriod)) {
        if (RestartPromised())
            continue;
        const std::optional<std::vector<std::string>> partitions = ReadPartitionNames();
        if (!partitions) {
            printf("Can't open /proc/partitions\n");
            continue;
        }
        UnmountRemovedSticks(*partitions);
        MountNewSticks(*partitions);

        // A stick that came before the owner was ready is reported as soon as there is a callback.
        if (m_mountUnreported)
            m_mountUnreported = !Notify(eFileFinderState::Mounted);
    }
}

void VFileFinder_c::UnmountRemovedSticks(const std::vector<std::string>& partitions)
{
    for (auto stick = m_sticks.begin(); stick != m_sticks.end();) {
        if (std::ranges::find(partitions, (*stick)->getDeviceName()) != partitions.end()) {
            ++stick;
            continue;
        }
        const std::string mountPoint = (*stick)->getMountPointName();
        std::erase_if(m_foundFiles, [&](const std::string& path) { return path.starts_with(mountPoint); });
        stick = m_sticks.erase(stick);
        m_mountUnreported = false;
        Notify(eFileFinderState::Removed);
    }
}

void VFileFinder_c::MountNewSticks(const std::vector<std::string>& partitions)
{
    for (size_t i = 0; i < partitions.size(); ++i) {
        std::string name = partitions[i];
        if (name.empty() || !name.starts_with(m_devicePrefix))
            continue;

        // A whole disk is mounted only when no partition of it follows.
        if (!EndsInDigit(name) && ++i < partitions.size() && partitions[i].starts_with(name) &&
            EndsInDigit(partitions[i]))
            name = partitions[i];

        if (isDeviceMounted(name))
            continue;

        std::unique_ptr<MountedDevice_c> stick = MountedDevice_c::Claim(name);
        if (!stick) {
            printf("Exception:  No mount-points available\n");
            return;
        }
        if (!stick->PrepareMountPoint())
            return;
        if (stick->Mount()) {
            m_sticks.push_back(std::move(stick));
            m_mountUnreported = true;
        }
    }
}

bool VFileFinder_c::Notify(eFileFinderState state)
{
    Callback callback;
    {
        const VLock lock(m_callbackMutex);
        callback = m_callback;
    }
    if (!callback)
        return false;
    callback(state);
    return true;
}

int VFileFinder_c::SearchForFiles(const std::string& folder, const std::vector<std::string>& patterns,
                                  std::vector<std::string>* list)
{
    int count = 0;
    for (const std::string& pattern : patterns)
        count += findAllFiles(GetMountPath() + folder, pattern, list ? *list : m_foundFiles, 0);
    Rewind();
    return count;
}

const char* VFileFinder_c::nextFileName()
{
    return m_readPosition < m_foundFiles.size() ? m_foundFiles[m_readPosition++].c_str() : nullptr;
}

int VFileFinder_c::findAllFiles(const std::string& folder, const std::string& pattern, std::vector<std::string>& list,
                                int depth)
{
    const std::optional<FileInfo> info = GetFileInfo(folder);
    if (!info) {
        printf("Error: Can't stat '%s\n", folder.c_str());
        return 0;
    }
    if (!info->isFolder) {
        printf("Error: '%s' is not a directory\n", folder.c_str());
        return 0;
    }
    const std::optional<std::vector<std::string>> names = ListFolder(folder);
    if (!names) {
        printf("Error: Can't read directory '%s'\n", folder.c_str());
        return 0;
    }

    const std::string prefix = folder.ends_with('/') ? folder : folder + '/';
    int count = 0;
    for (const std::string& name : *names) {
        const std::string path = prefix + name;
        if (GetFileInfo(path).value_or(FileInfo()).isFolder) {
            if (depth < kMaxSearchDepth)
                count += findAllFiles(path, pattern, list, depth + 1);
        } else if (filenameMatches(pattern, name)) {
            if (std::ranges::none_of(list, [&](const std::string& known) { return known.starts_with(path); }))
                list.push_back(path);
            ++count;
        }
    }
    return count;
}

bool VFileFinder_c::filenameMatches(std::string_view pattern, std::string_view name)
{
    if (pattern.empty())
        return name.empty();
    if (pattern.front() == '*')
        return filenameMatches(pattern.substr(1), name) || (!name.empty() && filenameMatches(pattern, name.substr(1)));
    return !name.empty() && (pattern.front() == '?' || pattern.front() == name.front()) &&
           filenameMatches(pattern.substr(1), name.substr(1));
}

int VFileFinder_c::readFromFile(const std::string& path, std::span<char> buffer)
{
    File file(path, File::Mode::Read);
    if (!file)
        return Report("readFromFile: unable to open file: ", eERR_NOT_FOUND);
    if (file.Read(buffer.data(), buffer.size()) < 0)
        return Report("readFromFile: unable to read from file: ", eERR_FAILED);
    return file.Close() ? eSUCCESS : Report("readFromFile: Close failed: ", eERR_FAILED);
}

int VFileFinder_c::writeToFile(const std::string& path, std::string_view data)
{
    File file(path, File::Mode::Overwrite);
    if (!file)
        return Report("writeToFile: unable to open file ", eERR_NOT_FOUND);
    if (!file.Write(data))
        return Report("writeToFile: unable to write to file ", eERR_FAILED);
    return file.Close() ? eSUCCESS : Report("writeToFile: Close failed ", eERR_FAILED);
}
