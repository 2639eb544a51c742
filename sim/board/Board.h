#pragma once

#include "sim/Machine.h"
#include "sim/board/Buses.h"
#include "sim/board/EdidPorts.h"
#include "sim/board/HdcpBlock.h"
#include "sim/board/Measurement.h"
#include "sim/board/OutputStages.h"
#include "sim/board/SdiReclocker.h"

namespace sim {

/// The main board with its options: the FPGAs on /dev/spi0, the I2C bus, the identity lines and the connectors.
/// Paths are numbered 0 (A) and 1 (B), destinations 0 (A), 1 (B) and 2 (mezzanine), processors 0 (main) and 1.
class Board {
public:
    explicit Board(Machine& machine);

    /// Bus transfers take it, and so must a bench request before it looks at the board or a chip.
    VMutex& Mutex() { return m_mutex; }

    /// The block hears of every access to first..last. Where blocks overlap, each hears of it.
    void Attach(uint16_t first, uint16_t last, RegisterBlock& block) { m_registers.Attach(first, last, block); }

    /// `address` is the 8-bit bus address.
    void AttachI2c(uint8_t address, I2cChip& chip) { m_i2cChips[address] = &chip; }
    void AttachConverter(int path, const ConverterPins& converter) { m_routing.AttachConverter(path, converter); }
    void AttachProcessor(int processor, const ProcessorPins& pins) { m_routing.AttachProcessor(processor, pins); }

    /// What was last written to an FPGA register. The fade and mixer status registers hold their present state.
    uint16_t Stored(uint16_t address) const { return m_registers.Stored(address); }

    std::optional<Source> SourceOnInput(int input) const { return m_connectors.SourceOnInput(input); }

    /// The input that the analog multiplexer gives a path.
    int InputOnPath(int path) const { return m_routing.InputOnPath(path); }

    /// The crosspoint's setting for a destination; -1 for a mezzanine that is fed from the program output.
    int Crosspoint(int destination) const { return m_routing.Crosspoint(destination); }

    /// The input whose connector is behind the crosspoint (10: the logo store; 0: none), whether or not it carries a
    /// signal.
    int InputOnDestination(int destination) const { return m_routing.InputOnDestination(destination); }

    /// Whether a signal really arrives: there is a source, and the route can carry it.
    bool HasSignal(int destination) const { return m_routing.SignalOnDestination(destination).has_value(); }

    const OutputStages& Outputs() const { return m_outputs; }

    /// The fitted FPGA registers that are not 0, as lines "ADDRESS VALUE" in hex.
    std::vector<std::string> DescribeRegisters() const { return m_registers.Describe(); }

    /// Each I2C chip's registers that are not 0, as lines "CHIP REG VALUE" in hex, CHIP its 8-bit address.
    std::vector<std::string> DescribeI2cChips() const;

private:
    VMutex m_mutex;
    Registers m_registers;
    Connectors m_connectors;
    Routing m_routing;
    Measurement m_measurement;
    OutputStages m_outputs;
    FrameStore m_frameStore;
    EdidPorts m_edids;
    HdcpBlock m_hdcp;
    SdiReclocker m_reclocker;
    I2cChip m_clockSynthesiser;
    I2cChips m_i2cChips;
};

} // namespace sim
