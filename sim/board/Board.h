#pragma once

#include "platform/VThread.h"
#include "sim/Machine.h"
#include "sim/board/Wiring.h"

#include <optional>

namespace sim {

/// The main board with its options: the FPGAs on /dev/spi0, the I2C bus, the identity lines and the connectors.
/// Paths are numbered 0 (A) and 1 (B), destinations 0 (A), 1 (B) and 2 (mezzanine), processors 0 (main) and 1.
class Board {
public:
    explicit Board(Machine& machine);

    /// Bus transfers take it, and so must a bench request before it looks at the board or a chip.
    VMutex& Mutex();

    /// The block hears of every access to first..last. Where blocks overlap, each hears of it.
    void Attach(uint16_t first, uint16_t last, RegisterBlock& block);

    /// `address` is the 8-bit bus address.
    void AttachI2c(uint8_t address, I2cChip& chip);
    void AttachConverter(int path, const ConverterPins& converter);
    void AttachProcessor(int processor, const ProcessorPins& pins);

    /// What was last written to an FPGA register.
    uint16_t Stored(uint16_t address) const;

    std::optional<Source> SourceOnInput(int input) const;

    /// The input that the analog multiplexer gives a path.
    int InputOnPath(int path) const;

    /// The crosspoint's setting for a destination.
    int Crosspoint(int destination) const;

    /// The input whose connector is behind the crosspoint (10: the logo store), whether or not it carries a signal.
    int InputOnDestination(int destination) const;
};

} // namespace sim
