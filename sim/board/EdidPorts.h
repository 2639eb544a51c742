#pragma once

#include "sim/Machine.h"
#include "sim/board/Registers.h"

namespace sim {

/// The eight EDID memories and the port to them (`edid`). The memories outlast a power cut.
class EdidPorts : public RegisterBlock {
public:
    EdidPorts(Machine& machine, Registers& registers, VMutex& boardMutex);

    uint16_t Read(uint16_t address, uint16_t stored) override;
    void Write(uint16_t address, uint16_t value) override;

private:
    std::span<uint8_t> Memory(size_t channel) const;

    Registers& m_registers;
    const Faults& m_faults;
    NonVolatileMemory m_memories;
};

} // namespace sim
