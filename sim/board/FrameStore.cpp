/*
 * Models picture memory that is reached through a one-chunk port buffer. Data enters or leaves the
 * port as a block or word by word, and a write to the start register copies the whole chunk
 * between port and bank, as the access-control and chunk registers direct. Those must therefore be
 * set first. A capture fills a bank with a repeatable sequence derived from the routing.
 */
#include "sim/board/FrameStore.h"

#include "util/Text.h"

#include <algorithm>

namespace sim {

namespace {

constexpr uint16_t kAccessControl = 0x0B00;
constexpr uint16_t kBankField = 0x000F;
constexpr uint16_t kToMemory = 1 << 4;
constexpr uint16_t kAccessEnabled = 1 << 6;

constexpr uint16_t kStatus = 0x0B02;
constexpr uint16_t kIdleAndReady = 1 << 0 | 1 << 4;

constexpr uint16_t kChunkNumber = 0x0B04;
constexpr uint16_t kStartTransfer = 0x0B0A;
constexpr uint16_t kArmCapture = 0x0B60;
constexpr uint16_t kCaptureBank = 0x0B64;
constexpr uint16_t kDdrControl = 0x0B78;
constexpr uint16_t kCapturing = 1 << 2;

constexpr uint16_t kTestPatternControl = 0x0C00;
constexpr uint16_t kPatternField = 0x000F;

constexpr size_t kChunksInBank = 10240;

} // namespace

FrameStore::FrameStore(Registers& registers, const Routing& routing, const Faults& faults)
    : m_registers(registers), m_routing(routing), m_faults(faults)
{
    registers.Attach(kAccessControl, kDdrControl, *this);
}

void FrameStore::ReadPort(std::span<uint8_t> data) const
{
    // Copies from the start of the port whatever the word position is, and does not move it. Bytes
    // beyond one chunk stay as the caller left them.
    std::copy_n(m_port.begin(), std::min(data.size(), kChunkSize), data.begin());
}

void FrameStore::WritePort(std::span<const uint8_t> data)
{
    std::copy_n(data.begin(), std::min(data.size(), kChunkSize), m_port.begin());
}

uint16_t FrameStore::Read(uint16_t address, uint16_t stored)
{
    // Transfers and captures finish inside Write(), so there is no busy state to report.
    if (address == kStatus)
        return kIdleAndReady;
    if (address != kDataPort)
        return stored;
    // Two statements, because the operands of | have no fixed order of evaluation and the high
    // byte must be taken first.
    const uint8_t high = NextPortByte();
    return static_cast<uint16_t>(high << 8 | NextPortByte());
}

void FrameStore::Write(uint16_t address, uint16_t value)
{
    if (address == kDataPort) {
        NextPortByte() = static_cast<uint8_t>(value >> 8);
        NextPortByte() = static_cast<uint8_t>(value);
    } else if (address == kStartTransfer) {
        Transfer();
    } else if (address == kArmCapture) {
        m_captureArmed = value & 1;
    }

    // Tested after every write to the block, so arming and the capture bit may come in either
    // order.
    if (m_captureArmed && (m_registers.Stored(kDdrControl) & kCapturing))
        Capture();
}

std::vector<FrameStore::Chunk>& FrameStore::Bank(size_t bank)
{
    // The first use allocates 10240 zeroed chunks, 10 MiB; later calls change nothing.
    m_banks[bank].resize(kChunksInBank);
    return m_banks[bank];
}

std::string FrameStore::DescribeBank(size_t bank) const
{
    // FNV-1a over every byte; a bank that was never used counts as all zeros.
    uint64_t hash = 14695981039346656037ULL;
    size_t held = 0;
    const auto addByte = [&hash](uint8_t byte) { hash = (hash ^ byte) * 1099511628211ULL; };
    for (const Chunk& chunk : m_banks.at(bank)) {
        held += std::ranges::any_of(chunk, [](uint8_t byte) { return byte != 0; }) ? 1 : 0;
        std::ranges::for_each(chunk, addByte);
    }
    // The loop above had nothing to hash, so `hash` still has its starting value here. The lambda
    // hashes a bank of zeros once and later calls reuse the result, without allocating the bank.
    if (m_banks[bank].empty()) {
        static const uint64_t kEmpty = [&addByte, &hash] {
            for (size_t byte = 0; byte < kChunksInBank * kChunkSize; ++byte)
                addByte(0);
            return hash;
        }();
        hash = kEmpty;
    }
    return StringPrintf("chunks %zu hash %016llX", held, static_cast<unsigned long long>(hash));
}

void FrameStore::Transfer()
{
    // Rewinds the word position even if the transfer is then refused, so the next word access
    // starts at byte 0.
    m_portPosition = 0;
    const uint16_t control = m_registers.Stored(kAccessControl);
    const size_t bank = control & kBankField;
    const size_t chunk = m_registers.Stored(kChunkNumber);
    if (!(control & kAccessEnabled) || bank >= m_banks.size() || chunk >= kChunksInBank)
        return;

    if (control & kToMemory) {
        Bank(bank)[chunk] = m_port;
    } else {
        m_port = Bank(bank)[chunk];
        // The fault alters the copy in the port on reads from the last bank; the bank itself stays
        // intact.
        if (m_faults.IsOn(Fault::Ddr) && bank == m_banks.size() - 1)
            m_port[0] |= 1; // the same bit in every chunk, so that any test pattern meets it
    }
}

void FrameStore::Capture()
{
    // Disarmed first, so one arming gives at most one capture, and a bad bank number uses it up
    // too.
    m_captureArmed = false;
    const size_t bank = m_registers.Stored(kCaptureBank);
    if (bank >= m_banks.size())
        return;

    // No real picture: a sequence that is the same whenever the same things are routed.
    uint32_t state = m_registers.Stored(kTestPatternControl) & kPatternField;
    // Pattern 3, crosspoints 2 and 4 and inputs 5 and 6 give 0x325 and then the seed 0x32546.
    for (const int destination : {0, 1})
        state = state << 8 | (m_routing.Crosspoint(destination) & 0xF) << 4 | m_routing.InputOnDestination(destination);
    for (Chunk& chunk : Bank(bank)) {
        for (uint8_t& byte : chunk) {
            // The unsigned arithmetic wraps at 32 bits. The top byte is used because the low bits
            // of such a generator repeat quickly.
            state = state * 1664525 + 1013904223;
            byte = static_cast<uint8_t>(state >> 24);
        }
    }
}

} // namespace sim
