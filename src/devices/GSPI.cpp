/*
 * Carries register reads and writes to a chip as frames through the FPGA's GSPI master. Write()
 * and Read() build a Frame and TxData() takes a finished one; all three end in Transfer(), which
 * selects the chip, fills the FIFO, starts the master and polls until it is idle. Only then does
 * Read() fetch its words from the data port. The steps rely on state held in the master, so two
 * transfers must not overlap.
 */
#include "devices/GSPI.h"

#include "board/FPGA.h"
#include "common/SysErrors.h"
#include "util/psp_util.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

// The command word
constexpr uint16_t kRead = 1 << 15;
constexpr uint16_t kExtendedAddress = 1 << 13;
constexpr uint16_t kAutoIncrement = 1 << 12;
constexpr unsigned kAddressBits = 12;
constexpr uint16_t kAddressMask = (1 << kAddressBits) - 1;
constexpr uint16_t kExtendedAddressMask = 0xFF;

constexpr uint16_t kMasterIdle = 0;

// Polls of the busy bit, a millisecond apart
constexpr int kWritePolls = 4;
constexpr int kReadPolls = 101;

/// A frame that begins with its command word and, in extended mode, its address word.
class Frame {
public:
    // In extended mode the address is split: 0x12345 puts 0x345 in the command word and 0x12 in
    // the next one. Otherwise the bits above the twelfth are dropped without an error.
    Frame(uint16_t direction, uint32_t address, size_t dataCount, bool extended)
    {
        m_words[m_size++] = direction | (extended ? kExtendedAddress : 0) | (dataCount > 1 ? kAutoIncrement : 0) |
                            (address & kAddressMask);
        if (extended)
            m_words[m_size++] = (address >> kAddressBits) & kExtendedAddressMask;
    }

    // Does no bounds check of its own. Write() limits the data to 30 words first, so that with two
    // leading words the frame just fills its 32.
    void Append(std::span<const uint16_t> data)
    {
        std::copy(data.begin(), data.end(), m_words.begin() + m_size);
        m_size += data.size();
    }

    std::span<const uint16_t> Words() const { return {m_words.data(), m_size}; }

private:
    std::array<uint16_t, GSPI::kMaxFrameWords> m_words{};
    size_t m_size = 0;
};

const char* DeviceName(GSPI::Device device, bool mezz)
{
    switch (device) {
    case GSPI::Device::GS2961:
        return "GS2961";
    case GSPI::Device::GS2962:
        return "GS2962";
    default:
        return mezz ? "Mezzanine VXP" : "Main Board VXP";
    }
}

} // namespace

GSPI::GSPI(Device device, bool extAddressMode, FPGA& fpga, int& status, bool mezz)
    : m_fpga(fpga), m_device(device), m_extAddressMode(extAddressMode), m_mezz(mezz)
{
    printf("GSPI opened for %s\n", DeviceName(device, mezz));
    status = Open();
}

int GSPI::Open()
{
    const int status = m_fpga.GSPI_WriteCtrlXfer(static_cast<uint16_t>(m_device), m_mezz);
    return status < 0 ? status : m_fpga.GSPI_WriteCmdRegs(kMasterIdle, m_mezz);
}

int GSPI::Write(uint32_t address, std::span<const uint16_t> data)
{
    if (data.empty() || data.size() > kMaxWriteWords)
        return eERR_OUT_OF_RANGE;
    Frame frame(0, address, data.size(), m_extAddressMode);
    frame.Append(data);
    return Transfer(frame.Words(), 0);
}

int GSPI::Read(uint32_t address, std::span<uint16_t> data)
{
    if (data.empty())
        return eERR_OUT_OF_RANGE;
    // The temporary Frame lives until Transfer() has returned, so the span into it stays valid.
    int status = Transfer(Frame(kRead, address, data.size(), m_extAddressMode).Words(), data.size());
    for (size_t i = 0; i < data.size() && status >= 0; ++i)
        status = m_fpga.GSPI_ReadDataPort(&data[i], m_mezz);
    return status;
}

int GSPI::TxData(std::span<const uint16_t> words)
{
    if (words.empty() || words.size() > kMaxFrameWords)
        return eERR_OUT_OF_RANGE;
    return Transfer(words, 0);
}

// A failure at one step skips all later ones, so a partly filled FIFO is not started. The next
// transfer clears the FIFO before it adds its own words.
int GSPI::Transfer(std::span<const uint16_t> frame, size_t readCount)
{
    // Another chip may have had the master since the last transfer.
    int status = m_fpga.GSPI_WriteCtrlXfer(static_cast<uint16_t>(m_device), m_mezz);
    if (status >= 0)
        status = m_fpga.GSPI_ClearFIFO(m_mezz);
    for (size_t i = 0; i < frame.size() && status >= 0; ++i)
        status = m_fpga.GSPI_WriteDataPort(frame[i], m_mezz);
    if (status >= 0)
        status = m_fpga.GSPI_WriteXferWriteCount(static_cast<uint16_t>(frame.size()), m_mezz);
    if (status >= 0)
        status = m_fpga.GSPI_WriteXferReadCount(static_cast<uint16_t>(readCount), m_mezz);
    if (status >= 0)
        status = m_fpga.GSPI_StartTransfer(m_mezz);
    if (status < 0)
        return status;

    TimeDelay_us(10);
    return WaitUntilIdle(readCount > 0);
}

// Gives up after about 4 ms for a write and 101 ms for a read, plus the time of the accesses. A
// failed poll ends the wait at once with its own status.
int GSPI::WaitUntilIdle(bool reading)
{
    for (int poll = 0; poll < (reading ? kReadPolls : kWritePolls); ++poll) {
        bool busy = true;
        const int status = m_fpga.GSPI_IsTransferInProgress(&busy, m_mezz);
        if (status < 0 || !busy)
            return status;
        TimeDelay_ms(1);
    }
    printf("%s() : Timeout waiting for busy pin\r\n", reading ? "GSPI_NewRead" : "GSPI_NewWrite");
    return eERR_TIMEOUT;
}
