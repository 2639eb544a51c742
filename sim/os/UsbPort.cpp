/*
 * Simulates a USB stick with plain folders. The bench command "usb" copies a host folder to
 * m_stick, mount copies that on to the mount point, and umount empties the mount point again.
 * Whether a stick is inserted is read from the existence of m_stick, while m_mounted is kept
 * separately, and both are published in the unit's /proc tables after a change.
 */
#include "sim/os/UsbPort.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace sim {

namespace {

constexpr const char* kPartition = "/dev/sda1";
const std::string kMountPoint = "/mnt/usb0";

bool IsMountPoint(const std::string& path)
{
    return path == kMountPoint || path == kMountPoint + "/";
}

} // namespace

UsbPort::UsbPort(Machine& machine) : m_root(machine.root), m_stick(machine.root.StatePath("usb-stick"))
{
    // Clears what an earlier run left mounted. A folder at m_stick stays, and counts as an
    // inserted stick.
    m_root.EmptyUnitFolder(kMountPoint);
    PublishTables();

    machine.platform.AddProgram("mount", [this](const Program& program) { return Mount(program); });
    machine.platform.AddProgram("umount", [this](const Program& program) { return Umount(program); });

    machine.bench.Add("usb", [this](BenchRequest& request) {
        const std::string folder = request.Rest();
        if (folder != "none") {
            Insert(folder);
        } else {
            // Pull relies on its caller for the lock; Insert takes it itself.
            const VLock lock(m_mutex);
            Pull();
            PublishTables();
        }
        return Lines{};
    });
}

void UsbPort::Insert(const std::string& hostFolder)
{
    const VLock lock(m_mutex);
    // The copy is made beside the current stick, which is pulled only once the copy is complete. A
    // failed copy thus leaves the old stick in place.
    const std::string staging = m_stick + ".new";
    try {
        if (!fs::is_directory(hostFolder))
            throw BenchError(hostFolder + " is not a folder");
        // Such a folder would be copied into itself. The added "" ends the path in a slash, so
        // that /a/unit does not match /a/unit2/usb-stick.
        if (m_stick.starts_with((fs::canonical(hostFolder) / "").string()))
            throw BenchError(hostFolder + " holds the unit itself");

        fs::remove_all(staging);
        CopyHostFolder(hostFolder, staging);
        // Also removes the old m_stick, since a rename cannot replace a folder that has files in
        // it.
        Pull();
        fs::rename(staging, m_stick);
    } catch (const fs::filesystem_error& error) {
        throw BenchError("cannot copy " + hostFolder + ": " + error.code().message());
    }
    PublishTables();
}

void UsbPort::Pull()
{
    // The mount stays in the table until somebody unmounts it, but nothing can be read through it any more.
    m_root.EmptyUnitFolder(kMountPoint);
    fs::remove_all(m_stick);
}

bool UsbPort::Inserted() const
{
    return fs::exists(m_stick);
}

int UsbPort::Mount(const Program& program)
{
    const Lines& arguments = program.arguments;
    if (arguments.size() < 3 || arguments[1] != kPartition || !IsMountPoint(arguments[2]))
        return EXIT_FAILURE;

    const VLock lock(m_mutex);
    // After a stick is pulled while mounted, m_mounted is still true, so a new one can be mounted
    // only after an umount.
    if (m_mounted || !Inserted() || !fs::is_directory(m_root.HostPath(kMountPoint)))
        return EXIT_FAILURE;

    std::error_code error;
    fs::copy(m_stick, m_root.HostPath(kMountPoint), fs::copy_options::recursive | fs::copy_options::overwrite_existing,
             error);
    // A copy that fails halfway counts as not mounted; the next attempt overwrites the files it
    // left.
    m_mounted = !error;
    PublishTables();
    return m_mounted ? EXIT_SUCCESS : EXIT_FAILURE;
}

int UsbPort::Umount(const Program& program)
{
    const VLock lock(m_mutex);
    // Does not ask whether the stick is still there, so the mount of a pulled one can be ended.
    if (!m_mounted || !IsMountPoint(program.arguments.back()))
        return EXIT_FAILURE;

    m_root.EmptyUnitFolder(kMountPoint);
    m_mounted = false;
    PublishTables();
    return EXIT_SUCCESS;
}

void UsbPort::PublishTables() const
{
    std::string partitions = "major minor  #blocks  name\n\n  31        0     262144 mtdblock0\n";
    if (Inserted())
        partitions += "   8        0    3915776 sda\n   8        1    3914752 sda1\n";
    WriteHostFile(m_root.HostPath("/proc/partitions"), partitions);

    std::string mounts = "/dev/root / jffs2 rw 0 0\nproc /proc proc rw 0 0\ntmpfs /tmp tmpfs rw 0 0\n";
    if (m_mounted)
        mounts += kPartition + (" " + kMountPoint) + " vfat rw 0 0\n";
    WriteHostFile(m_root.HostPath("/proc/mounts"), mounts);
}

} // namespace sim
