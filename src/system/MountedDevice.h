#pragma once

#include <memory>
#include <string>

/// A stick's claim on a mount point. Giving it up unmounts the stick.
class MountedDevice_c {
public:
    /// Null when every mount point is taken.
    static std::unique_ptr<MountedDevice_c> Claim(std::string deviceName);

    MountedDevice_c(std::string deviceName, size_t mountPoint);
    ~MountedDevice_c();

    MountedDevice_c(const MountedDevice_c&) = delete;
    MountedDevice_c& operator=(const MountedDevice_c&) = delete;

    const std::string& getDeviceName() const { return m_deviceName; }
    std::string getMountPointName() const { return GetMountPoint(m_mountPoint); }

    /// Creates the mount point's folder if it is missing. False when there is none afterwards.
    bool PrepareMountPoint() const;
    bool Mount() const;

    /// The path ends in "/".
    static std::string GetMountPoint(size_t index);

    /// Unmounts whatever an earlier run left on the mount points.
    static void umountAll();

private:
    std::string m_deviceName;
    size_t m_mountPoint;
};
