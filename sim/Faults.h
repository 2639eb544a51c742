#pragma once

#include "sim/Bench.h"
#include "sim/RootFolder.h"

#include <array>
#include <atomic>

namespace sim {

enum class Fault { Spi, I2c, Vxp, Edid, Panel, Ddr, Flash, Sdi, VxpMezz, Count };

/// The faults that the bench has switched on. Only Flash outlasts a restart, since it must be there while the unit
/// starts.
class Faults {
public:
    Faults(const RootFolder& root, Bench& bench);

    bool IsOn(Fault fault) const { return m_on[static_cast<size_t>(fault)]; }

private:
    NonVolatileMemory m_flashFault;
    std::array<std::atomic<bool>, static_cast<size_t>(Fault::Count)> m_on{};
};

} // namespace sim
