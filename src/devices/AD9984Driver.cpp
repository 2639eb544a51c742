/*
 * Packs converter settings into the chip's registers and unpacks what is read back. A setting that
 * fills a register is written whole, while one that shares its register goes through SetField or
 * Modify with a mask, so that its neighbours keep their own setters. Values wider than a byte are
 * split over two registers. Each operation passes on a status that is negative on failure, except
 * for the Get forms that return a value directly. AD9984 sits on top and turns frequencies and
 * sync types into these fields.
 */
#include "devices/AD9984Driver.h"

#include "common/SysErrors.h"
#include "util/SysPrint.h"

namespace {

using Field = I2CRegisters::Field;

constexpr uint8_t kPLLHigh = 0x01;
constexpr uint8_t kPLLLow = 0x02;
constexpr uint8_t kVcoChargePump = 0x03;
constexpr uint8_t kClockPhase = 0x04;

// Three pairs each, one for each channel: bits 9-2, then bits 1-0 at the top of the second register.
constexpr uint8_t kGainPairs = 0x05;
// The gain pairs take 0x05 to 0x0A, two registers for each of three channels, so the offsets start
// right behind them.
constexpr uint8_t kOffsetPairs = 0x0B;

constexpr uint8_t kSyncSeparatorThreshold = 0x11;
constexpr uint8_t kHSyncControl = 0x12;
constexpr uint8_t kHSyncDuration = 0x13;
constexpr uint8_t kVSyncControl = 0x14;
constexpr uint8_t kSyncOverride = 1 << 7; // in both controls
constexpr uint8_t kSyncSelect = 1 << 6;
constexpr uint8_t kVSyncFilter = 1 << 2;
constexpr Field kVSyncDurationEnable{kVSyncControl, 1, 1};
constexpr uint8_t kVSyncDuration = 0x15;
constexpr uint8_t kPreCoast = 0x16;
constexpr uint8_t kPostCoast = 0x17;

constexpr Field kClampSelect{0x18, 1, 3}; // red, green, blue from the top
constexpr uint8_t kClampPlacement = 0x19;
constexpr uint8_t kClampDuration = 0x1A;
constexpr Field kAutoOffset{0x1B, 5, 1};
constexpr Field kSOGThreshold{0x1D, 3, 5};

constexpr uint8_t kInputControl = 0x1E;
constexpr uint8_t kInputOverride = 1 << 7;
constexpr Field kInputSelect{kInputControl, 6, 1};

constexpr Field kOutputMode{0x1F, 5, 3};
constexpr Field kOutputEnables{0x1F, 3, 2}; // the primary and the secondary output
constexpr Field kDriveStrength{0x1F, 1, 2};
constexpr Field kOutClockInvert{0x1F, 0, 1};

constexpr uint8_t kOutputSelect = 0x20;
constexpr Field kOutputClock{kOutputSelect, 6, 2};
constexpr Field kSyncProcessingInput{kOutputSelect, 1, 1};
constexpr uint8_t kOutputSelectAlwaysSet = 1 << 0;

constexpr uint8_t kSyncDetect = 0x24;
constexpr Field kHSync0{kSyncDetect, 7, 1};
constexpr Field kHSync1{kSyncDetect, 6, 1};
constexpr Field kVSync0{kSyncDetect, 5, 1};
constexpr Field kVSync1{kSyncDetect, 4, 1};
constexpr Field kSOG0{kSyncDetect, 3, 1};
constexpr Field kSOG1{kSyncDetect, 2, 1};

constexpr uint8_t Byte(int value)
{
    return static_cast<uint8_t>(value);
}

constexpr bool IsChannel(int channel)
{
    return channel >= 0 && channel < AD9984Driver::kChannelCount;
}

// The two sync control registers have the same two top bits, so one helper serves both. The select
// bit is set even without the override; a caller that leaves the choice to the chip passes false
// for both.
constexpr unsigned SyncSource(bool override, bool select)
{
    return (override ? kSyncOverride : 0) | (select ? kSyncSelect : 0);
}

} // namespace

// The status may be a member of the owner, as in AD9984. There it has to be declared before the
// driver, or its own initializer would run after this constructor and wipe the result.
AD9984Driver::AD9984Driver(uint8_t address, int& status) : I2CRegisters(address)
{
    status = Init();
}

void AD9984Driver::LogFailedRead(uint8_t reg) const
{
    ErrorPrintf("Failed AD9984 Read at %X\n", reg);
}

void AD9984Driver::LogFailedWrite(uint8_t reg, uint8_t value) const
{
    ErrorPrintf("Failed AD9984 Write of %X at %X\n", value, reg);
}

// Repeatable: AD9984::FinishInit calls it again when the first run, in the constructor, has
// failed.
int AD9984Driver::Init()
{
    constexpr uint8_t kHighestDrive = 3;
    constexpr uint8_t kCoastLines = 8;
    constexpr uint8_t kShiftedPixelClock = 1;

    FirstFailure result;
    result.Note(SetDriveStrength(kHighestDrive));
    result.Note(SetOutClockInvert(true));
    result.Note(SetCoastValues(kCoastLines, kCoastLines));
    result.Note(SetOutputClockSelect(kShiftedPixelClock));
    return result.Status();
}

int AD9984Driver::TestI2C()
{
    // The phase sits in the upper five bits, so this is step 31 with the lower three bits zero.
    constexpr uint8_t kLastPhase = 0xF8;
    return TestRegister(kClockPhase, kLastPhase);
}

int AD9984Driver::SetPLL(uint16_t divider)
{
    // The upper eight of the divider's 12 bits fill the first register, the lower four the top of
    // the second: 1650 is 0x672 and gives 0x67 and 0x20. Higher bits would be lost, so callers
    // keep to 4095, as AD9984::SetClockGeneration does.
    return Apply({{kPLLHigh, Byte(divider >> 4)}, {kPLLLow, Byte(divider << 4)}});
}

int AD9984Driver::SetVcoChargePump(uint8_t vcoRange, uint8_t chargePump, bool externalClock)
{
    // The range takes bits 7-6, the charge pump bits 5-3 and the external clock bit 2. For 74.25
    // MHz AD9984 chooses range 2 and pump 5, which gives 0xA8. The register is written whole, so
    // its two lowest bits become 0.
    return Write(kVcoChargePump, Byte((vcoRange & 3) << 6 | (chargePump & 7) << 3 | externalClock << 2));
}

int AD9984Driver::SetClockPhase(int step)
{
    // Just the low five bits of the step survive: 16 gives 0x80, and 32 would wrap to 0. The inner
    // cast keeps a negative number from being shifted; -1 ends up as 0xF8, the same as 31.
    return Write(kClockPhase, Byte(Byte(step) << 3));
}

int AD9984Driver::SetLevel(uint8_t firstPair, uint16_t value, int channel)
{
    // Without this check a wrong channel would reach other registers: gain channel 3 would land on
    // 0x0B, the first offset.
    if (!IsChannel(channel))
        return eERR_OUT_OF_RANGE;
    const int pair = firstPair + 2 * channel;
    // 306 is 0x132 and is stored as 0x4C and 0x80. Bits above the tenth are cut off, so 1024 would
    // be stored as 0.
    return Apply({{Byte(pair), Byte(value >> 2)}, {Byte(pair + 1), Byte(value << 6)}});
}

int AD9984Driver::ReadLevel(uint8_t firstPair, int channel, uint16_t& value)
{
    if (!IsChannel(channel))
        return eERR_OUT_OF_RANGE;
    const int pair = firstPair + 2 * channel;
    uint8_t high = 0;
    uint8_t low = 0;
    int status = Read(Byte(pair), high);
    if (status >= 0)
        status = Read(Byte(pair + 1), low);
    // The caller's value changes only when both halves have been read. 0x4C and 0x80 give 304 | 2,
    // which is 306 again.
    if (status >= 0)
        value = static_cast<uint16_t>(high << 2 | low >> 6);
    return status;
}

int AD9984Driver::SetGain(uint16_t value, int channel)
{
    return SetLevel(kGainPairs, value, channel);
}

int AD9984Driver::SetDcOffset(uint16_t value, int channel)
{
    return SetLevel(kOffsetPairs, value, channel);
}

int AD9984Driver::ReadGain(int channel, uint16_t& value)
{
    return ReadLevel(kGainPairs, channel, value);
}

int AD9984Driver::ReadDcOffset(int channel, uint16_t& value)
{
    return ReadLevel(kOffsetPairs, channel, value);
}

// A bad channel and a failed read both give 0, which is also a valid gain; use ReadGain where the
// difference matters.
uint16_t AD9984Driver::GetGain(int channel)
{
    uint16_t value = 0;
    ReadGain(channel, value);
    return value;
}

uint16_t AD9984Driver::GetDcOffset(int channel)
{
    uint16_t value = 0;
    const int status = ReadDcOffset(channel, value);
    // A bad channel comes back as the error code cut to 16 bits, unlike in GetGain, which gives 0
    // for it.
    return status == eERR_OUT_OF_RANGE ? static_cast<uint16_t>(status) : value;
}

int AD9984Driver::SetAutoOffset(bool on)
{
    // Whatever the bus reports is reduced to these two codes, so the cause of a failure does not
    // reach the caller.
    return SetField(kAutoOffset, on) < 0 ? eERR_FAILED : eSUCCESS;
}

int AD9984Driver::EnableAutoOffset()
{
    return SetAutoOffset(true);
}

int AD9984Driver::DisableAutoOffset()
{
    return SetAutoOffset(false);
}

int AD9984Driver::SetRGBClamp(bool red, bool green, bool blue)
{
    // Red is the top bit of the field. AD9984::SetSMPTEColorSpace clamps red and blue to midscale,
    // which makes 0b101.
    return SetField(kClampSelect, red << 2 | green << 1 | static_cast<int>(blue));
}

int AD9984Driver::SetClampPlacement(uint8_t pixels)
{
    return Write(kClampPlacement, pixels);
}

int AD9984Driver::SetClampDuration(uint8_t pixels)
{
    return Write(kClampDuration, pixels);
}

int AD9984Driver::SetSyncSeparatorThresh(uint8_t threshold)
{
    return Write(kSyncSeparatorThreshold, threshold);
}

int AD9984Driver::SetSOGThreshold(uint8_t threshold)
{
    return SetField(kSOGThreshold, threshold);
}

int AD9984Driver::SetActiveHSync(bool override, bool fromGreen)
{
    // Both bits are in the mask, so giving up the override also clears an earlier selection.
    return Modify(kHSyncControl, kSyncOverride | kSyncSelect, SyncSource(override, fromGreen));
}

int AD9984Driver::SetHSyncDuration(uint8_t pixels)
{
    return Write(kHSyncDuration, pixels);
}

int AD9984Driver::SetVSyncControl(bool override, bool fromSeparator, bool filter)
{
    // Forced sync on green sets all three bits, 0xC4; automatic sync on green sets the filter
    // alone, 0x04.
    return Modify(kVSyncControl, kSyncOverride | kSyncSelect | kVSyncFilter,
                  SyncSource(override, fromSeparator) | (filter ? kVSyncFilter : 0));
}

int AD9984Driver::SetVSyncDuration(bool enable, uint8_t duration)
{
    // The duration is written even when the enable bit is being cleared, but not when changing
    // that bit has failed.
    const int status = SetField(kVSyncDurationEnable, enable);
    return status < 0 ? status : Write(kVSyncDuration, duration);
}

int AD9984Driver::SetCoastValues(uint8_t pre, uint8_t post)
{
    return Apply({{kPreCoast, pre}, {kPostCoast, post}});
}

int AD9984Driver::SetSyncProcessingInputSelect(bool fromGreen)
{
    return SetField(kSyncProcessingInput, fromGreen);
}

int AD9984Driver::GetHSyncDetect0(bool& detected)
{
    return GetField(kHSync0, detected);
}

int AD9984Driver::GetHSyncDetect1(bool& detected)
{
    return GetField(kHSync1, detected);
}

int AD9984Driver::GetVSyncDetect0(bool& detected)
{
    return GetField(kVSync0, detected);
}

int AD9984Driver::GetVSyncDetect1(bool& detected)
{
    return GetField(kVSync1, detected);
}

int AD9984Driver::GetSOGDetect0(bool& detected)
{
    return GetField(kSOG0, detected);
}

int AD9984Driver::GetSOGDetect1(bool& detected)
{
    return GetField(kSOG1, detected);
}

int AD9984Driver::SetInputChannelSelect(int input)
{
    // The override goes in together with the choice, so input 1 sets 0xC0 and input 0 sets 0x80.
    // Only the lowest bit of the number counts.
    return Modify(kInputControl, kInputOverride | kInputSelect.Mask(),
                  kInputOverride | (input & 1) << kInputSelect.shift);
}

int AD9984Driver::GetInputChannelSelect()
{
    int input = 0;
    GetField(kInputSelect, input);
    return input;
}

int AD9984Driver::SetOutputMode(uint8_t mode)
{
    return SetField(kOutputMode, mode);
}

int AD9984Driver::SetOutputEnable(bool on)
{
    // Both outputs switch together. The output mode, drive strength and clock inversion share this
    // register and stay outside the field.
    return SetField(kOutputEnables, on ? 0b11 : 0);
}

int AD9984Driver::SetDriveStrength(uint8_t strength)
{
    return SetField(kDriveStrength, strength);
}

int AD9984Driver::SetOutClockInvert(bool invert)
{
    return SetField(kOutClockInvert, invert);
}

int AD9984Driver::SetOutputClockSelect(uint8_t clock)
{
    // Clock 1 makes 0x41 under the mask 0xC1. Bit 1, the sync processing input, is outside the
    // mask and belongs to SetSyncProcessingInputSelect.
    return Modify(kOutputSelect, kOutputClock.Mask() | kOutputSelectAlwaysSet,
                  clock << kOutputClock.shift | kOutputSelectAlwaysSet);
}
