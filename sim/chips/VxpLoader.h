#pragma once

#include "sim/Machine.h"
#include "sim/chips/VxpMessage.h"

#include <array>
#include <optional>

namespace sim {

/// A video processor's flash, which outlasts a power cut, and the boot code that loads it in ISP mode.
class VxpLoader {
public:
    struct Date {
        int month, day, hour, minute, second;
    };

    /// A new flash holds the factory firmware. `name` is that of its file.
    VxpLoader(const Machine& machine, const std::string& name);

    /// Of the firmware in the flash; nothing when there is no valid one.
    std::optional<Date> FirmwareDate() const;

    /// Forgets the flash driver.
    void Reset() { m_state = {}; }
    VxpMessage Run(const VxpMessage& command);

private:
    enum class Access { None, Program, ReadBack };

    struct State {
        std::array<uint16_t, 0x2000> sram{};
        bool driverLoaded = false;
        bool driverRunning = false;
        Access access = Access::None;
        uint32_t address = 0; ///< of the next block
        uint32_t end = 0;
    };

    bool LoadSram(const VxpMessage& command);
    VxpMessage ReadSram(const VxpMessage& command) const;
    bool StartDriver(const VxpMessage& command);
    bool SetUpAccess(const VxpMessage& command);
    std::span<uint8_t> NextBlock(Access access);
    bool WriteFlash(const VxpMessage& command);
    VxpMessage ReadFlash(const VxpMessage& command);

    const Faults& m_faults;
    NonVolatileMemory m_flash;
    State m_state;
};

} // namespace sim
