#pragma once

#include "sim/Options.h"
#include "sim/board/Wiring.h"

#include <string>
#include <vector>

namespace sim {

/// The FPGAs' register space. A register reads back the last value written unless a block has something to add; the
/// windows of boards that are not fitted read 0 and ignore writes.
class Registers {
public:
    explicit Registers(const Options& options);

    void Attach(uint16_t first, uint16_t last, RegisterBlock& block);

    // An access from the bus.
    uint16_t Read(uint16_t address);
    void Write(uint16_t address, uint16_t value);

    // An access from within the FPGA, of which no block hears.
    uint16_t Stored(uint16_t address) const { return IsFitted(address) ? m_values[address] : 0; }
    void Store(uint16_t address, uint16_t value) { m_values.at(address) = value; }

    /// The fitted registers that are not 0, as lines "ADDRESS VALUE" in hex.
    std::vector<std::string> Describe() const;

private:
    struct Attachment {
        uint16_t first;
        uint16_t last;
        RegisterBlock* block;
    };

    static constexpr int kWindowSize = 0x800;
    static constexpr int kWindowCount = 4;

    bool IsFitted(uint16_t address) const;

    std::array<bool, kWindowCount> m_fitted;
    std::array<uint16_t, kWindowCount * kWindowSize> m_values{};
    std::vector<Attachment> m_attachments;
};

} // namespace sim
