/*
 * Sets up the SDI receiver over GSPI and turns its status registers into raster, rate and format
 * answers. Construction opens the channel and then runs Init(); both results are kept, so that
 * FinishInit() can later repeat only what has not yet succeeded. The field getters go through
 * ReadField(), which does not look at those kept results.
 */
#include "devices/GS2961.h"

#include "board/FPGA.h"

#include <cstdio>

namespace {

constexpr uint16_t kProcessingRegister = 1;
constexpr uint16_t kDisabledAtReset = 1 << 8;

constexpr uint16_t kStandardRegister = 6;
constexpr uint16_t kPayloadLowRegister = 25;
constexpr uint16_t kPayloadHighRegister = 26;
constexpr uint16_t kActiveWordsRegister = 31;

constexpr uint16_t kRasterRegister = 34;
constexpr unsigned kInterlacedBit = 11;
constexpr unsigned kMultiplierBit = 13;
constexpr unsigned kRateShift = 14;

/// Some of the chip's standard codes also stand for rasters that the unit cannot take; the line length tells them
/// apart.
bool IsSupported(int standard, int wordsPerLine)
{
    // Codes such as 0 or 43 would otherwise pass with no line length at all.
    if (wordsPerLine == 0)
        return false;
    switch (standard) {
    case 0:
    case 1:
    case 4:
    case 5:
        return true;
    case 29:
        return wordsPerLine == 2048;
    case 43:
    case 45:
        return wordsPerLine != 3840;
    case 60:
        return wordsPerLine == 1920 || wordsPerLine == 2048;
    default:
        return standard >= 10 && standard <= 27;
    }
}

} // namespace

GS2961* GetGS2961()
{
    static auto* const instance = new GS2961(*GetFPGA());
    return instance;
}

// m_openStatus is declared before m_gspi, so its initialiser runs first and does not wipe the
// status that the GSPI constructor stores in it.
GS2961::GS2961(FPGA& fpga) : m_gspi(GSPI::Device::GS2961, false, fpga, m_openStatus, false)
{
    m_initStatus = m_openStatus < 0 ? m_openStatus : Init();
}

int GS2961::FinishInit()
{
    if (m_initStatus >= 0)
        return m_initStatus;
    if (m_openStatus < 0)
        m_openStatus = m_gspi.Open();
    m_initStatus = m_openStatus < 0 ? m_openStatus : Init();
    return m_initStatus;
}

// Clears bit 8 and writes the other bits back as read; if the read fails, nothing is written.
int GS2961::Init()
{
    uint16_t word = 0;
    const int status = Read(kProcessingRegister, word);
    return status < 0 ? status : Write(kProcessingRegister, word & ~kDisabledAtReset);
}

int GS2961::ReadField(uint16_t reg, unsigned shift, uint16_t mask, uint16_t& value)
{
    uint16_t word = 0;
    const int status = Read(reg, word);
    if (status >= 0)
        value = (word >> shift) & mask;
    return status;
}

int GS2961::GetDetectedVideoStandard(uint16_t& standard)
{
    return ReadField(kStandardRegister, 8, 0x3F, standard);
}

int GS2961::GetWords_Per_Actline(uint16_t& words, bool print)
{
    const int status = ReadField(kActiveWordsRegister, 0, 0x3FFF, words);
    if (status >= 0 && print)
        printf("Words Per Active Lines %d\n", words);
    return status;
}

int GS2961::GetInterlaced(bool& interlaced)
{
    uint16_t bit = 0;
    const int status = ReadField(kRasterRegister, kInterlacedBit, 1, bit);
    if (status >= 0)
        interlaced = bit != 0;
    return status;
}

// With bit 13 set, a nominal rate of 60 means 60 / 1.001, about 59.94.
int GS2961::GetMultiplierValue(float& multiplier)
{
    uint16_t bit = 0;
    const int status = ReadField(kRasterRegister, kMultiplierBit, 1, bit);
    if (status >= 0)
        multiplier = bit != 0 ? 1.001F : 1.0F;
    return status;
}

// Bits 14 and 15 pick the type: a register of 0x8800 gives index 2, thus 3G. The two-bit mask
// keeps the index within the four entries.
int GS2961::GetSDIType(int& type)
{
    enum Type { SD = 0, HD = 1, ThreeG = 2 };
    constexpr Type kTypeOfRate[] = {HD, SD, ThreeG, SD};

    uint16_t rate = 0;
    const int status = ReadField(kRasterRegister, kRateShift, 3, rate);
    if (status >= 0)
        type = kTypeOfRate[rate];
    return status;
}

// `standard` is filled in as soon as its own read succeeds, even when the answer is false.
bool GS2961::IsValidSDIFormatDetected(uint16_t& standard)
{
    uint16_t words = 0;
    return GetDetectedVideoStandard(standard) >= 0 && GetWords_Per_Actline(words) >= 0 && IsSupported(standard, words);
}

int GS2961::GetVPID()
{
    uint16_t low = 0;
    uint16_t high = 0;
    Read(kPayloadLowRegister, low);
    Read(kPayloadHighRegister, high);
    return high << 8 | low;
}
