#include "board/Si5324Driver.h"

#include "board/FPGA.h"
#include "util/SysPrint.h"

#include <cstdio>

namespace {

// Numbers and values are decimal, as in the data sheet.
struct Setting {
    uint8_t reg, value;
};

constexpr uint8_t kBandwidthRegister = 2;
constexpr uint8_t kLowBandwidth = 162;
constexpr uint8_t kHighBandwidth = 66;

constexpr uint8_t kControlRegister = 136;
constexpr uint8_t kSoftwareReset = 0x80;
constexpr uint8_t kStartCalibration = 0x40;

constexpr uint8_t kNvmRevisionRegister = 185;

/// Clock selection, loop and output drivers.
constexpr std::array<Setting, 12> LoopSettings(uint8_t bandwidth)
{
    return {{{0, 20},
             {1, 224},
             {kBandwidthRegister, bandwidth},
             {3, 21},
             {4, 18},
             {5, 237},
             {6, 2},
             {7, 42},
             {8, 0},
             {9, 192},
             {10, 8},
             {11, 66}}};
}

/// Alarms, and the upper bytes of the dividers, which no rate needs.
constexpr Setting kFixedSettings[] = {
    {19, 44}, {20, 62}, {21, 254}, {22, 223}, {23, 31},  {24, 63}, {31, 0},  {32, 0},   {34, 0},    {35, 0},  {43, 0},
    {44, 0},  {46, 0},  {47, 0},   {55, 0},   {131, 31}, {132, 2}, {137, 1}, {138, 13}, {139, 223}, {142, 0}, {143, 0},
};

// The dividers make the output clock equal to the reference, so a 1000/1001 rate shares the set of its integer rate.
using Dividers = std::array<Setting, 8>;
constexpr Dividers k27MHz{{{25, 96}, {33, 27}, {36, 27}, {40, 0}, {41, 2}, {42, 173}, {45, 13}, {48, 13}}};
constexpr Dividers k74MHz{{{25, 64}, {33, 11}, {36, 11}, {40, 128}, {41, 1}, {42, 85}, {45, 37}, {48, 37}}};
constexpr Dividers k148MHz{{{25, 64}, {33, 5}, {36, 5}, {40, 160}, {41, 1}, {42, 43}, {45, 74}, {48, 74}}};

int WriteSettings(std::span<const Setting> settings)
{
    FirstFailure result;
    for (const Setting& setting : settings)
        result.Note(GetFPGA()->WriteS200SPI(setting.reg, setting.value));
    return result.Status();
}

} // namespace

Si5324Driver::Si5324Driver()
{
    DebugPrintf("Si5324Driver Constructor called.\n\r");
}

int Si5324Driver::SetSwReset()
{
    return GetFPGA()->WriteS200SPI(kControlRegister, kSoftwareReset);
}

int Si5324Driver::ClearSwReset()
{
    return GetFPGA()->WriteS200SPI(kControlRegister, 0);
}

int Si5324Driver::SetICalBit()
{
    return GetFPGA()->WriteS200SPI(kControlRegister, kStartCalibration);
}

int Si5324Driver::SetCommonRegisterValues(eBandwidth bandwidth)
{
    FirstFailure result;
    result.Note(WriteSettings(LoopSettings(bandwidth == eBandwidth::Low ? kLowBandwidth : kHighBandwidth)));
    GetNvmRevision();
    result.Note(WriteSettings(kFixedSettings));
    return result.Status();
}

int Si5324Driver::SetPixelClockRateRegisters(float pixelClockMHz)
{
    const eSDIClock clock = FPGA::determineSDIOutputPixelClock(pixelClockMHz);
    switch (clock) {
    case eSDIClock::MHz27:
        return WriteSettings(k27MHz);
    case eSDIClock::MHz74_176:
    case eSDIClock::MHz74_25:
        return WriteSettings(k74MHz);
    case eSDIClock::MHz148_35:
    case eSDIClock::MHz148_5:
        return WriteSettings(k148MHz);
    }
    DebugPrintf("%d didn't match a SDI format\n", ToInt(clock));
    return eERR_FAILED;
}

uint8_t Si5324Driver::GetNvmRevision()
{
    uint8_t revision = 0;
    FPGA::ReadS200SPI(kNvmRevisionRegister, &revision);
    printf("Si5324 NVM Revision: 0x%X\n", revision);
    return revision;
}
