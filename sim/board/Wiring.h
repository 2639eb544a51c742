#pragma once

// How the chip models are wired to the board. The board owns the buses and the routing; a chip plugs into a bus and
// asks the board what reaches its pins. One lock, the board's, covers all of them: it is held for every call here.

#include "video/VideoFormatsStd.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sim {

enum class SignalKind { Rgb, Yuv, Cvbs, Yc, Ypbpr, Dvi, DviHdcp, Sdi };

/// A source that is plugged into an input.
struct Source {
    SignalKind kind = SignalKind::Rgb;
    const tag_vidf* format = nullptr;
};

/// A block of FPGA registers that does more than store. Every write is stored by the board first, and a block that has
/// nothing to add to a read returns what is stored.
class RegisterBlock {
public:
    virtual ~RegisterBlock() = default;
    virtual uint16_t Read(uint16_t /*address*/, uint16_t stored) { return stored; }
    virtual void Write(uint16_t /*address*/, uint16_t /*value*/) {}
};

/// A chip on the I2C bus. As it stands, a file of 256 registers.
class I2cChip {
public:
    virtual ~I2cChip() = default;
    virtual uint8_t Read(uint8_t reg) { return m_registers[reg]; }
    virtual void Write(uint8_t reg, uint8_t value) { m_registers[reg] = value; }

    /// What the chip holds, as lines "REG VALUE" in hex, for the registers that are not 0.
    virtual std::vector<std::string> Describe() const;

protected:
    /// Lines "PREFIXREG VALUE" for the registers of `file` that are not 0.
    static void DescribeFile(const std::array<uint8_t, 256>& file, const char* prefix, std::vector<std::string>& lines);

    std::array<uint8_t, 256> m_registers{};
};

/// What the FPGA sees of an analog path's converter.
class ConverterPins {
public:
    virtual ~ConverterPins() = default;

    /// Samples in a line.
    virtual int PllDivider() const = 0;
};

/// What the FPGA sees of a video processor's output.
class ProcessorPins {
public:
    virtual ~ProcessorPins() = default;

    /// The raster of the last output timing that the processor acknowledged; a clock of 0 before the first.
    virtual tag_vidf OutputTiming() const = 0;
};

} // namespace sim
