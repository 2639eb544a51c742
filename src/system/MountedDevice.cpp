#include "system/MountedDevice.h"

#include "platform/File.h"
#include "platform/Process.h"
#include "system/KernelTables.h"

#include <array>
#include <atomic>
#include <cstdio>

namespace {

constexpr std::array<const char*, 1> mountPointNames = {"/mnt/usb0/"};
std::array<std::atomic<bool>, mountPointNames.size()> mountPointUsed;

bool Unmount(const char* mountPoint)
{
    if (RunProgram({{"umount", mountPoint}}) != 0)
        return false;
    printf("'%s' has been unmounted\n", mountPoint);
    return true;
}

} // namespace

std::unique_ptr<MountedDevice_c> MountedDevice_c::Claim(std::string deviceName)
{
    for (size_t i = 0; i < mountPointUsed.size(); ++i) {
        if (!mountPointUsed[i].exchange(true))
            return std::make_unique<MountedDevice_c>(std::move(deviceName), i);
    }
    return nullptr;
}

MountedDevice_c::MountedDevice_c(std::string deviceName, size_t mountPoint)
    : m_deviceName(std::move(deviceName)), m_mountPoint(mountPoint)
{
}

MountedDevice_c::~MountedDevice_c()
{
    if (isMountPointUsed(mountPointNames[m_mountPoint]))
        Unmount(mountPointNames[m_mountPoint]);
    mountPointUsed[m_mountPoint] = false;
}

std::string MountedDevice_c::GetMountPoint(size_t index)
{
    return mountPointNames.at(index);
}

bool MountedDevice_c::PrepareMountPoint() const
{
    const char* mountPoint = mountPointNames[m_mountPoint];

    // With its closing slash the path would not name a file that is in the way.
    std::string path = mountPoint;
    path.pop_back();

    if (const std::optional<FileInfo> info = GetFileInfo(path)) {
        if (!info->isFolder)
            printf("Mount point '%s' exists and is not a directory!\n", mountPoint);
        return info->isFolder;
    }
    if (!CreateFolder(path)) {
        printf("Can't create mount point '%s'\n", mountPoint);
        return false;
    }
    printf("Created mount point '%s'\n", mountPoint);
    return true;
}

bool MountedDevice_c::Mount() const
{
    const char* mountPoint = mountPointNames[m_mountPoint];

    printf("mount /dev/%s %s -t vfat\n", m_deviceName.c_str(), mountPoint);
    if (RunProgram({{"mount", "/dev/" + m_deviceName, mountPoint, "-t", "vfat"}}) != 0) {
        printf("Failed to mount %s\n", m_deviceName.c_str());
        return false;
    }
    printf("Mounted '%s' on '%s'\n", m_deviceName.c_str(), mountPoint);
    return true;
}

void MountedDevice_c::umountAll()
{
    for (const char* mountPoint : mountPointNames) {
        if (!isMountPointUsed(mountPoint))
            continue;
        printf("Unmounting cmd = <'umount %s'>\n", mountPoint);
        if (!Unmount(mountPoint))
            return;
    }
}
