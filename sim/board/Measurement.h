#pragma once

#include "sim/board/Routing.h"

#include <functional>

namespace sim {

/// Times the signal that arrives at one port of the main processor. Without a signal everything measures 0.
class MeasurementBlock : public RegisterBlock {
public:
    MeasurementBlock(Registers& registers, const Routing& routing, int destination);

    uint16_t Read(uint16_t address, uint16_t stored) override;

private:
    const Routing& m_routing;
    int m_destination;
};

/// A frequency counter: control, low word and status. Writing 1 and then 0 to the control register latches the count.
class ClockCounter : public RegisterBlock {
public:
    ClockCounter(Registers& registers, uint16_t control, std::function<uint32_t()> count);

    void Write(uint16_t address, uint16_t value) override;

private:
    Registers& m_registers;
    std::function<uint32_t()> m_count;
    bool m_armed = false;
};

/// Both measurement blocks and the four counters.
class Measurement {
public:
    Measurement(Registers& registers, const Routing& routing);

private:
    std::array<MeasurementBlock, 2> m_blocks;
    std::array<ClockCounter, 4> m_counters;
};

} // namespace sim
