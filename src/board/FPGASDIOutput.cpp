// The 3G board's reclocker, and the framing of its SDI output.

#include "board/FPGA.h"

#include "util/SysPrint.h"

namespace {

constexpr int kBridgeRegister = 0x1840;
constexpr int kBridgeValue = 0x1842;
constexpr int kBridgeStart = 0x1844;
constexpr int kBridgeStatus = 0x1846;
constexpr int kReclockerStatus = 0x1848;
constexpr int kFifoOverflowCheck = 0x184A;
constexpr int kSi5324Run = 0x184C;
constexpr int kDcmReset = 0x184E;
constexpr int kHStart = 0x1880;
constexpr int kVStart = 0x1882;
constexpr int kActivePixels = 0x1884;
constexpr int kActiveLines = 0x1886;
constexpr int kHBlanking = 0x1888;
constexpr int kModeWord = 0x18A0;
constexpr int kGS2962Run = 0x18A2;
constexpr int kColorSpace = 0x18A8;

// kBridgeStatus
constexpr int kBridgeBusy = 1 << 0;

// kReclockerStatus
constexpr int kLostLock = 1 << 0;
constexpr int kDcmLocked = 1 << 1;

struct ClockBit {
    int bit;
    eSDIClock clock;
};

/// None of them stands for 148.5 MHz.
constexpr ClockBit kClockBits[] = {
    {1 << 3, eSDIClock::MHz27},
    {1 << 4, eSDIClock::MHz74_176},
    {1 << 5, eSDIClock::MHz74_25},
    {1 << 6, eSDIClock::MHz148_35},
};

// kModeWord, above the mode
constexpr int kDeinterlace = 1 << 4;
constexpr int kFieldPositioning = 1 << 5;

constexpr int kBridgeRetries = 100;

// The lower bound belongs to the range and the upper one does not, so the two ranges that meet at
// 74.2 do not overlap.
struct ClockRange {
    double from, below; ///< MHz
    eSDIClock clock;
};
constexpr ClockRange kClockRanges[] = {
    {26.9, 27.1, eSDIClock::MHz27},       {74.1, 74.2, eSDIClock::MHz74_176},  {74.2, 74.3, eSDIClock::MHz74_25},
    {148.3, 148.4, eSDIClock::MHz148_35}, {148.4, 148.6, eSDIClock::MHz148_5},
};

/// The framing counters have 12 bits, and count up to 0.
constexpr int CountUpFrom(int length)
{
    // Gives the start value from which the counter reaches 0 after length steps: 148 becomes 4096
    // - 148 = 3948, or 0xF6C. A length of 0 stays 0.
    return -length & 0x0FFF;
}

} // namespace

// Waits for the bridge to finish the previous transfer, then starts a new one. Success means that
// the transfer was started; the next call does the waiting for its end.
int FPGA::WriteS200SPI(uint8_t reg, uint8_t value)
{
    for (int retries = 0;; ++retries) {
        bool busy = true;
        if (const int status = ReadFlag(kBridgeStatus, kBridgeBusy, &busy); status != eSUCCESS)
            return status;
        if (!busy)
            break;
        // Allows 101 reads of the busy flag with 100 sleeps between them, so the bridge has at
        // least 100 ms.
        if (retries == kBridgeRetries) {
            ErrorPrintf("S200 SPI write to reg %d failed\n", reg);
            return eERR_FAILED;
        }
        Sleep(1ms);
    }

    const int status = WriteAll({{kBridgeRegister, reg}, {kBridgeValue, value}});
    // The start goes out once both registers hold the new values; after a failed write it would
    // send a stale register number or value.
    return status == eSUCCESS ? Write(kBridgeStart, 1) : status;
}

int FPGA::ReadS200SPI(uint8_t /*reg*/, uint8_t* /*value*/)
{
    return eSUCCESS;
}

bool FPGA::SI5324LostLock()
{
    // Preset to true so that a failed read counts as a lost lock.
    bool lost = true;
    ReadFlag(kReclockerStatus, kLostLock, &lost);
    return lost;
}

bool FPGA::DCMLocked()
{
    return IsBitSet(kReclockerStatus, kDcmLocked);
}

// An empty result means the register could not be read. That has to stay apart from a word with no
// clock bit set, which stands for 148.5 MHz.
std::optional<eSDIClock> FPGA::GetOutputSDIPixelClock()
{
    uint16_t status = 0;
    if (Read(kReclockerStatus, &status) != eSUCCESS)
        return std::nullopt;

    for (const ClockBit& entry : kClockBits) {
        if (status & entry.bit)
            return entry.clock;
    }
    return eSDIClock::MHz148_5;
}

eSDIClock FPGA::determineSDIOutputPixelClock(float pixelClockMHz)
{
    for (const ClockRange& range : kClockRanges) {
        if (pixelClockMHz >= range.from && pixelClockMHz < range.below)
            return range.clock;
    }
    DebugPrintf("%f didn't match a SDI format. Returning default of 74.25\n", pixelClockMHz);
    return eSDIClock::MHz74_25;
}

int FPGA::EnableFifoOverFlowCheck(bool on)
{
    return Write(kFifoOverflowCheck, on);
}

// This register takes 1 for run, so held is inverted; SetReclockerDCMReset writes held as it is,
// because its register takes 1 for reset.
int FPGA::Setsi5324Reset(bool held)
{
    return Write(kSi5324Run, !held);
}

int FPGA::SetReclockerDCMReset(bool held)
{
    return Write(kDcmReset, held);
}

int FPGA::SetGS2962Reset(bool held)
{
    return Write(kGS2962Run, !held);
}

// Writes the whole mode word, which clears the field positioning bit, so SetOutSDIFieldPositioning
// has to come after it. SetOutSDIDeint changes its bit alone and keeps the mode.
int FPGA::SetOutputSDIMode(tag_eSDIMode mode, bool deinterlace)
{
    if (mode < tag_eSDIMode::HD || mode > tag_eSDIMode::HighRate)
        return eERR_FAILED;
    return Write(kModeWord, static_cast<uint16_t>(ToInt(mode) | (deinterlace ? kDeinterlace : 0)));
}

int FPGA::SetOutSDIDeint(bool on)
{
    return SetBits(kModeWord, kDeinterlace, on);
}

int FPGA::SetOutSDIFieldPositioning(bool on)
{
    return SetBits(kModeWord, kFieldPositioning, on);
}

int FPGA::SetOutSDIColorspaceSelect(tag_eSDIColorSpace colorSpace)
{
    if (colorSpace != tag_eSDIColorSpace::SD && colorSpace != tag_eSDIColorSpace::HD)
        return eERR_FAILED;
    return Write(kColorSpace, static_cast<uint16_t>(colorSpace));
}

// For 2200 total, 1920 active and 148 back porch pixels, the registers get 0xF6C, 1920 and, for
// 280 blanking pixels, 4096 - 280 = 0xEE8.
int FPGA::SetOutSDIHorizontalRegs(int totalPixels, int activePixels, int backPorchPixels)
{
    return WriteAll({{kHStart, CountUpFrom(backPorchPixels)},
                     {kActivePixels, activePixels},
                     {kHBlanking, CountUpFrom(totalPixels - activePixels)}});
}

int FPGA::SetOutSDIVerticalRegs(int activeLines, int backPorchLines)
{
    return WriteAll({{kVStart, CountUpFrom(backPorchLines)}, {kActiveLines, activeLines}});
}
