/*
 * Models a serial bus master with a FIFO in each direction and up to three chips behind it.
 * Software queues words at the write port, sets the counts and the chip select, and then writes
 * the start bit; Transfer runs the whole frame within that write. Words read from a chip wait in
 * the receive FIFO until the read port takes them out one by one. Counts and select are looked up
 * in the stored registers when the transfer starts, so they must be set before it.
 */
#include "sim/chips/GspiMaster.h"

#include "util/Text.h"

#include <algorithm>

namespace sim {

namespace {

constexpr uint16_t kCommand = 0x0110;
constexpr uint16_t kStart = 1 << 0;
constexpr uint16_t kClearFifos = 1 << 1;

constexpr uint16_t kControl = 0x0112; ///< written: the chip select; read: the status
constexpr uint16_t kInterruptPending = 1 << 1;

constexpr uint16_t kWriteCount = 0x0114;
constexpr uint16_t kReadCount = 0x0116;
constexpr uint16_t kWritePort = 0x0118;
constexpr uint16_t kReadPort = 0x011A;
constexpr size_t kFifoSize = 32;

// The first word of a frame
constexpr uint16_t kRead = 1 << 15;
constexpr uint16_t kExtendedAddress = 1 << 13;
constexpr uint16_t kAutoIncrement = 1 << 12;
constexpr uint16_t kAddressMask = 0x0FFF;

} // namespace

GspiMaster::GspiMaster(Board& board, uint16_t window, const Chips& chips)
    : m_board(board), m_window(window), m_chips(chips)
{
    board.Attach(window + kCommand, window + kReadPort, *this);
}

uint16_t GspiMaster::Read(uint16_t address, uint16_t stored)
{
    // This address reads as the status, so software cannot read back the chip select; Transfer
    // gets that through Stored.
    if (address == m_window + kControl) {
        const auto interrupts = [](const GspiChip* chip) { return chip && chip->ReplyReady(); };
        return std::any_of(m_chips.begin(), m_chips.end(), interrupts) ? kInterruptPending : 0;
    }
    if (address != m_window + kReadPort)
        return stored;
    if (m_received.empty())
        return 0;
    // Reading the port consumes the word, so a second read returns the next one, or 0 once the
    // FIFO is empty.
    const uint16_t word = m_received.front();
    m_received.pop_front();
    return word;
}

void GspiMaster::Write(uint16_t address, uint16_t value)
{
    if (address == m_window + kWritePort && m_toSend.size() < kFifoSize)
        m_toSend.push_back(value);
    if (address != m_window + kCommand)
        return;
    // Clearing comes before starting: a command with both bits set finds an empty queue and
    // transfers nothing.
    if (value & kClearFifos) {
        m_toSend.clear();
        m_received.clear();
    }
    if (value & kStart)
        Transfer();
}

void GspiMaster::Transfer()
{
    // A count above what is queued is cut down to it; words beyond the count stay for the next
    // transfer.
    const size_t count = std::min<size_t>(m_board.Stored(m_window + kWriteCount), m_toSend.size());
    const std::vector<uint16_t> frame(m_toSend.begin(), m_toSend.begin() + count);
    // The words leave the queue before the chip is looked up, so a frame to an absent chip is lost
    // rather than sent later.
    m_toSend.erase(m_toSend.begin(), m_toSend.begin() + count);

    const size_t select = m_board.Stored(m_window + kControl);
    GspiChip* const chip = select < m_chips.size() ? m_chips[select] : nullptr;
    const size_t headWords = !frame.empty() && (frame[0] & kExtendedAddress) ? 2 : 1;
    if (!chip || frame.size() < headWords)
        return;

    // The second head word adds bits 12 to 19: 0x2123 followed by 0x0004 addresses 0x4123.
    uint32_t address = (frame[0] & kAddressMask) | (headWords == 2 ? (frame[1] & 0xFF) << 12 : 0);
    // Without the increment bit, all data words go to or come from the same address.
    const uint32_t step = frame[0] & kAutoIncrement ? 1 : 0;
    if (frame[0] & kRead) {
        const size_t wanted = m_board.Stored(m_window + kReadCount);
        // Unread words of an earlier transfer take up room too, and reading stops once the FIFO
        // holds 32.
        for (size_t i = 0; i < wanted && m_received.size() < kFifoSize; ++i, address += step)
            m_received.push_back(chip->ReadWord(address));
    } else {
        for (size_t i = headWords; i < frame.size(); ++i, address += step)
            chip->WriteWord(address, frame[i]);
    }
}

std::vector<std::string> GspiChip::Describe() const
{
    std::vector<std::string> lines;
    for (const auto& [address, value] : m_words) {
        if (value != 0)
            lines.push_back(StringPrintf("%05X %04X", address, value));
    }
    return lines;
}

} // namespace sim
