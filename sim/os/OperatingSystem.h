#pragma once

#include "sim/Machine.h"
#include "sim/os/Network.h"
#include "sim/os/UsbPort.h"

namespace sim {

/// What the application finds around it on the unit: the network, the USB socket and the programs that it runs.
class OperatingSystem {
public:
    explicit OperatingSystem(Machine& machine);

private:
    int Wget(const Program& program) const;

    const SimPlatform& m_platform;
    Network m_network;
    UsbPort m_usb;
};

} // namespace sim
