#pragma once

#include "sim/Faults.h"
#include "sim/board/Routing.h"

namespace sim {

/// The 3G board's Si5324 clock multiplier behind its bridge, and the clock manager that it feeds.
class SdiReclocker : public RegisterBlock {
public:
    SdiReclocker(Registers& registers, const Routing& routing, const Faults& faults);

    uint16_t Read(uint16_t address, uint16_t stored) override;
    void Write(uint16_t address, uint16_t value) override;

private:
    enum class ClockSet { None, Mhz27, Mhz74, Mhz148 };

    ClockSet ProgrammedSet() const;
    uint16_t ClockBits() const;
    uint16_t Status() const;

    const Registers& m_registers;
    const Routing& m_routing;
    const Faults& m_faults;
    std::array<uint8_t, 256> m_chip{};
    bool m_calibrated = false; ///< the last register written started the calibration
};

} // namespace sim
