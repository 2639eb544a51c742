/*
 * Simulates two bus devices as platform nodes: one decodes transfers into register and frame-store
 * accesses, the other passes bytes to the I2C chip that a request last selected. Both hold the
 * shared board mutex around the access, so the register and chip handlers they call run with it
 * already taken. A bus fault makes a transfer return 0 before the mutex is locked or anything is
 * touched.
 */
#include "sim/board/Buses.h"

#include <algorithm>

namespace sim {

namespace {

/// A transfer begins with the flags and the address, and two bytes for the FPGA to turn round; then comes the value.
class FpgaBus : public DeviceNode {
public:
    FpgaBus(const Faults& faults, VMutex& boardMutex, Registers& registers, FrameStore& frameStore)
        : m_faults(faults), m_boardMutex(boardMutex), m_registers(registers), m_frameStore(frameStore)
    {
    }

    int Read(std::span<uint8_t> buffer) override { return Transfer(buffer, buffer); }
    int Write(std::span<const uint8_t> data) override { return Transfer(data, {}); }
    int Request(unsigned, unsigned) override { return 0; }

private:
    static constexpr uint16_t kWriteFlag = 1 << 15;
    static constexpr uint16_t kBlockFlag = 1 << 14;
    static constexpr size_t kValueOffset = 4;
    static constexpr size_t kBlockReadOffset = 6;
    // Room for the header and for a word at kValueOffset; Transfer() indexes up to byte 5 without
    // further checks.
    static constexpr size_t kShortest = 6;

    static uint16_t Word(std::span<const uint8_t> bytes, size_t at) { return bytes[at] << 8 | bytes[at + 1]; }

    /// `received` is the same buffer as `sent`, or empty when nobody listens.
    int Transfer(std::span<const uint8_t> sent, std::span<uint8_t> received)
    {
        if (m_faults.IsOn(Fault::Spi) || sent.size() < kShortest)
            return 0;

        // The header must be decoded before the fill below, because for a read both spans are the
        // same buffer. 0x8340 writes register 0x0340, and 0x4B06 streams from the data port. The
        // block flag with another address is ignored and one register is accessed.
        const uint16_t header = Word(sent, 0);
        const uint16_t address = header & ~(kWriteFlag | kBlockFlag);
        const bool streams = (header & kBlockFlag) && address == FrameStore::kDataPort;

        const VLock lock(m_boardMutex);
        if (header & kWriteFlag) {
            if (streams)
                m_frameStore.WritePort(sent.subspan(kValueOffset));
            else
                m_registers.Write(address, Word(sent, kValueOffset));
        }

        // Bytes of the reply that carry no value read as zero. A read header sent through Write()
        // has no receiver, so the register is left alone; that matters at the data port, where a
        // read moves the position on.
        std::ranges::fill(received, 0);
        if (!(header & kWriteFlag) && !received.empty()) {
            if (streams) {
                m_frameStore.ReadPort(received.subspan(kBlockReadOffset));
            } else {
                const uint16_t value = m_registers.Read(address);
                received[kValueOffset] = static_cast<uint8_t>(value >> 8);
                received[kValueOffset + 1] = static_cast<uint8_t>(value);
            }
        }
        return static_cast<int>(sent.size());
    }

    const Faults& m_faults;
    VMutex& m_boardMutex;
    Registers& m_registers;
    FrameStore& m_frameStore;
};

/// The first byte of a transfer selects the register, also for a read.
class I2cBus : public DeviceNode {
public:
    I2cBus(const Faults& faults, VMutex& boardMutex, const I2cChips& chips)
        : m_faults(faults), m_boardMutex(boardMutex), m_chips(chips)
    {
    }

    int Read(std::span<uint8_t> buffer) override
    {
        // Transfer() hands over the first byte by value, so the loop may overwrite it with the
        // first reply. The 8-bit register number wraps from 255 to 0.
        return Transfer(buffer, [buffer](I2cChip& chip, uint8_t reg) {
            for (uint8_t& byte : buffer)
                byte = chip.Read(reg++);
        });
    }

    int Write(std::span<const uint8_t> data) override
    {
        // A single byte names a register but writes nothing, as subspan(1) is then empty.
        return Transfer(data, [data](I2cChip& chip, uint8_t reg) {
            for (const uint8_t byte : data.subspan(1))
                chip.Write(reg++, byte);
        });
    }

    int Request(unsigned request, unsigned argument) override
    {
        // The request carries a 7-bit address, while the map is keyed by 8-bit ones: 0x50 becomes
        // 0xA0.
        if (request == kSelectChip)
            m_address = static_cast<uint8_t>(argument << 1);
        return 0;
    }

private:
    static constexpr unsigned kSelectChip = 0x703;

    template <typename Access>
    int Transfer(std::span<const uint8_t> bytes, Access access)
    {
        if (m_faults.IsOn(Fault::I2c) || bytes.empty())
            return 0;

        const VLock lock(m_boardMutex);
        const auto chip = m_chips.find(m_address);
        // An address without a chip gives -1, which differs from the 0 of a fault or an empty
        // buffer.
        if (chip == m_chips.end())
            return -1;
        access(*chip->second, bytes.front());
        return static_cast<int>(bytes.size());
    }

    const Faults& m_faults;
    VMutex& m_boardMutex;
    const I2cChips& m_chips;
    uint8_t m_address = 0;
};

} // namespace

void AddFpgaBus(Machine& machine, VMutex& boardMutex, Registers& registers, FrameStore& frameStore)
{
    // The factory and the nodes it makes hold references, so these objects must outlive both.
    machine.platform.AddDevice(
        "/dev/spi0", [&] { return std::make_unique<FpgaBus>(machine.faults, boardMutex, registers, frameStore); });
}

void AddI2cBus(Machine& machine, VMutex& boardMutex, const I2cChips& chips)
{
    machine.platform.AddDevice("/dev/i2c0",
                               [&] { return std::make_unique<I2cBus>(machine.faults, boardMutex, chips); });
}

} // namespace sim
