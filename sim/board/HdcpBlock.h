#pragma once

#include "sim/board/Connectors.h"
#include "sim/board/Registers.h"

namespace sim {

/// The HDCP status word, which follows the connectors alone, and the link test of the receivers and transmitters.
class HdcpBlock : public RegisterBlock {
public:
    HdcpBlock(const Machine& machine, Registers& registers, const Connectors& connectors);

    uint16_t Read(uint16_t address, uint16_t stored) override;
    void Write(uint16_t address, uint16_t value) override;

private:
    uint16_t Status() const;
    void RunLinkTest();

    const Machine& m_machine;
    Registers& m_registers;
    const Connectors& m_connectors;
};

} // namespace sim
