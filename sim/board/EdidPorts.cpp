/*
 * Serves eight 128-byte memories through one control register and a data register per memory. The
 * controller puts an address and a byte in a data register, then sets a request bit in the control
 * register; the access is done within that write. The control word then reads 0 as the sign of
 * completion.
 */
#include "sim/board/EdidPorts.h"

#include "util/Text.h"

namespace sim {

namespace {

struct Channel {
    uint16_t data; ///< the register that holds the byte's address above the byte
    uint16_t writeRequest;
    uint16_t readRequest;
};

constexpr uint16_t kControl = 0x0340;
// The row number is the memory number, and input N uses row N - 1, so the rows must not be sorted
// by address.
constexpr Channel kChannels[] = {
    {0x0346, 0x0010, 0x0040}, {0x0348, 0x0020, 0x0080}, {0x034A, 0x0100, 0x0400}, {0x034C, 0x0200, 0x0800},
    {0x0342, 0x0001, 0x0004}, {0x0344, 0x0002, 0x0008}, {0x034E, 0x1000, 0x4000}, {0x0350, 0x2000, 0x8000},
};
constexpr size_t kMemorySize = 128;

} // namespace

EdidPorts::EdidPorts(Machine& machine, Registers& registers, VMutex& boardMutex)
    : m_registers(registers), m_faults(machine.faults),
      m_memories(machine.root.StatePath("edid"), std::size(kChannels) * kMemorySize, 0xFF)
{
    registers.Attach(kControl, kControl, *this);

    machine.bench.Add("edid", [this, &boardMutex](BenchRequest& request) {
        const int input = request.Integer(kFirstInput, kLastDviInput);
        request.End();

        const VLock lock(boardMutex);
        std::string hex;
        for (const uint8_t byte : Memory(input - 1))
            hex += StringPrintf("%02x", byte);
        return Lines{hex};
    });
}

std::span<uint8_t> EdidPorts::Memory(size_t channel) const
{
    return m_memories.Bytes().subspan(channel * kMemorySize, kMemorySize);
}

uint16_t EdidPorts::Read(uint16_t, uint16_t stored)
{
    // With the fault on, Write() does nothing and the stored word shows through instead of the 0
    // that reports completion.
    return m_faults.IsOn(Fault::Edid) ? stored : 0;
}

void EdidPorts::Write(uint16_t, uint16_t requests)
{
    if (m_faults.IsOn(Fault::Edid))
        return;

    for (size_t n = 0; n < std::size(kChannels); ++n) {
        const Channel& channel = kChannels[n];
        const uint16_t word = m_registers.Stored(channel.data);
        // With 0x1A5C in the data register, a write request puts 0x5C at byte 26. Addresses wrap
        // at 128, so 0x85 means byte 5.
        uint8_t& byte = Memory(n)[(word >> 8) % kMemorySize];
        if (requests & channel.writeRequest)
            byte = static_cast<uint8_t>(word);
        // Runs after the write, so a word with both bits set reads back the new byte. The address
        // half is kept.
        if (requests & channel.readRequest)
            m_registers.Store(channel.data, (word & 0xFF00) | byte);
    }
    m_registers.Store(kControl, 0);
}

} // namespace sim
