#pragma once

#include "sim/Machine.h"

namespace sim {

/// The USB socket, the kernel's tables of partitions and mounts, and the programs mount and umount. A stick holds a
/// copy of the folder that it was made from, and stays inserted over reboots and power cuts.
class UsbPort {
public:
    explicit UsbPort(Machine& machine);

private:
    void Insert(const std::string& hostFolder);
    int Mount(const Program& program);
    int Umount(const Program& program);

    // The caller holds m_mutex.
    void Pull();
    bool Inserted() const;
    void PublishTables() const;

    const RootFolder& m_root;
    const std::string m_stick; ///< where the content lies; missing without a stick
    VMutex m_mutex;
    bool m_mounted = false;
};

} // namespace sim
