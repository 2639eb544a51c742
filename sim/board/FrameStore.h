#pragma once

#include "sim/Faults.h"
#include "sim/board/Routing.h"

#include <span>
#include <string>

namespace sim {

/// The logo memory: three banks that really hold data, the port through which the controller moves one chunk at a time,
/// and the capture of the program picture.
class FrameStore : public RegisterBlock {
public:
    static constexpr uint16_t kDataPort = 0x0B06;
    static constexpr size_t kChunkSize = 1024;

    FrameStore(Registers& registers, const Routing& routing, const Faults& faults);

    // The data of a block transfer to the port.
    void ReadPort(std::span<uint8_t> data) const;
    void WritePort(std::span<const uint8_t> data);

    static constexpr size_t kBankCount = 3;

    /// How many chunks of a bank hold anything but zeros, and a hash of all its bytes: "chunks N hash H".
    std::string DescribeBank(size_t bank) const;

    uint16_t Read(uint16_t address, uint16_t stored) override;
    void Write(uint16_t address, uint16_t value) override;

private:
    using Chunk = std::array<uint8_t, kChunkSize>;

    std::vector<Chunk>& Bank(size_t bank);
    void Transfer();
    void Capture();
    uint8_t& NextPortByte() { return m_port[m_portPosition++ % kChunkSize]; }

    const Registers& m_registers;
    const Routing& m_routing;
    const Faults& m_faults;
    std::array<std::vector<Chunk>, kBankCount> m_banks; ///< allocated on first use
    Chunk m_port{};
    size_t m_portPosition = 0;
    bool m_captureArmed = false;
};

} // namespace sim
