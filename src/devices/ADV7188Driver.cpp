#include "devices/ADV7188Driver.h"

#include "common/SysErrors.h"
#include "util/SysPrint.h"

#include <algorithm>
#include <array>

namespace {

using Field = I2CRegisters::Field;

constexpr uint8_t kInputControl = 0x00;
constexpr Field kInputSelect{kInputControl, 0, 4};
constexpr uint8_t kHue = 0x0B;

constexpr uint8_t kStatus = 0x10;
constexpr uint8_t kInLock = 1 << 0;
constexpr uint8_t kFSCLock = 1 << 2;
constexpr Field kAutoDetectResult{kStatus, 4, 3};

constexpr uint8_t kShapingFilter = 0x19;
constexpr uint8_t kCrystalControl = 0x1D;
constexpr uint8_t kHSyncPosition = 0x35;
constexpr uint8_t kHSyncPositionPAL = 0x18;

constexpr uint8_t kADCSwitch1 = 0xC3;
constexpr uint8_t kADCSwitch2 = 0xC4;
constexpr uint8_t kManualSwitches = 1 << 7;

constexpr uint8_t kSaturationCb = 0xE3;
constexpr uint8_t kSaturationCr = 0xE4;

constexpr uint8_t kMapSelect = 0x0E;
constexpr uint8_t kAlternativeMap = 0x80;
constexpr uint8_t kMainMap = 0x00;

/// One write of the register sets, with its value for each kind of signal.
struct SetRow {
    uint8_t reg;
    int component;
    int yc;
    int composite;
};
constexpr int kSkip = -1;

constexpr SetRow All(uint8_t reg, int value)
{
    return {reg, value, value, value};
}

/// The chip maker's recommended settings for NTSC, in the order in which they are written.
constexpr std::array kRegisterSets{
    SetRow{0x8D, 0x83, kSkip, kSkip},
    All(kHSyncPosition, 0x10),
    All(0x03, 0x00),
    All(0x04, 0xD7),
    All(0x17, 0x01),
    All(kCrystalControl, 0x47),
    SetRow{kShapingFilter, 0xF1, 0xF1, 0xFA},
    SetRow{0x27, 0x18, kSkip, kSkip},
    All(0x31, 0x02),
    SetRow{0x3A, 0x11, 0x13, 0x17},
    All(0x3B, 0x71),
    All(0x3D, 0xA2),
    All(0x3E, 0x6A),
    All(0x3F, 0xA0),
    SetRow{0xB4, 0xF9, kSkip, kSkip},
    SetRow{0xB5, 0x00, kSkip, kSkip},
    SetRow{0xF3, 0x07, 0x03, 0x01},
    All(0xF9, 0x03),
    All(kMapSelect, kAlternativeMap),
    All(0x52, 0x46),
    All(0x54, 0x00),
    All(0x7F, 0xFF),
    All(0x81, 0x30),
    All(0x90, 0xC9),
    All(0x91, 0x40),
    All(0x92, 0x3C),
    All(0x93, 0xCA),
    All(0x94, 0xD5),
    SetRow{0x7E, 0x73, kSkip, kSkip},
    All(0xB1, 0xFF),
    All(0xB6, 0x08),
    All(0xC0, 0x9A),
    All(0xCF, 0x50),
    All(0xD0, 0x4E),
    All(0xD1, 0xB9),
    All(0xD6, 0xDD),
    SetRow{0xD7, kSkip, 0xE2, 0xE2},
    All(0xE5, 0x51),
    All(kMapSelect, kMainMap),
};

int ValueOf(const SetRow& row, tag_eInputSyncType type, bool pal)
{
    if (pal && row.reg == kHSyncPosition)
        return kHSyncPositionPAL;
    switch (type) {
    case tag_eInputSyncType::Component:
        return row.component;
    case tag_eInputSyncType::YC:
        return row.yc;
    default:
        return row.composite;
    }
}

constexpr unsigned Nibbles(uint8_t high, uint8_t low)
{
    return (high & 0x0F) << 4 | (low & 0x0F);
}

} // namespace

ADV7188Driver::ADV7188Driver(uint8_t address, int& status) : I2CRegisters(address)
{
    status = Init();
}

void ADV7188Driver::LogFailedRead(uint8_t reg) const
{
    ErrorPrintf("Failed ADV7188 Read : chip(%x) reg(%x)\n", Address(), reg);
}

void ADV7188Driver::LogFailedWrite(uint8_t reg, uint8_t value) const
{
    ErrorPrintf("Failed ADV7188 Write of %X at %X\n", value, reg);
}

int ADV7188Driver::Init()
{
    int status = Apply({
        {0x03, 0x00},
        {.reg = kCrystalControl, .value = 0x40, .mask = 0xC0},
        {0x8F, 0x00},
        {0xE5, 0x65},
        {kInputControl, 0x10},
        {.reg = kADCSwitch2, .value = 0, .mask = kManualSwitches},
    });
    if (status >= 0)
        status = Modify(kADCSwitch1, kWholeRegister, 0);
    if (status < 0)
        return status;

    // The timing of the sync outputs, and their drive strength.
    return Apply({
        {.reg = 0x27, .value = 0, .mask = 0x40},
        {0x31, 0x1A},
        {0x32, 0x41},
        {0x33, 0x84},
        {0x34, 0x00},
        {kHSyncPosition, 0x20},
        {0x36, 0x40},
        {0xF4, 0x19},
    });
}

int ADV7188Driver::TestI2C()
{
    constexpr uint8_t kPattern = 0x5A;
    return TestRegister(kHue, kPattern);
}

int ADV7188Driver::HasStatusBits(uint8_t bits, bool& allSet)
{
    uint8_t value = 0;
    const int status = Read(kStatus, value);
    if (status >= 0)
        allSet = (value & bits) == bits;
    return status;
}

int ADV7188Driver::GetInputLockStatus(bool& locked)
{
    return HasStatusBits(kInLock, locked);
}

int ADV7188Driver::LostLock(bool& lost)
{
    bool locked = false;
    const int status = GetInputLockStatus(locked);
    if (status >= 0)
        lost = !locked;
    return status;
}

int ADV7188Driver::GetInputandFSCLockStatus(bool& locked)
{
    return HasStatusBits(kInLock | kFSCLock, locked);
}

int ADV7188Driver::GetAutoDetectFormat(int& code)
{
    return GetField(kAutoDetectResult, code);
}

int ADV7188Driver::SetInputControl(uint8_t inputSelect, uint8_t videoSelect)
{
    return Modify(kInputControl, kWholeRegister, Nibbles(videoSelect, inputSelect));
}

int ADV7188Driver::SetADCSwitches(bool manual, uint8_t adc0, uint8_t adc1, uint8_t adc2)
{
    const int status = Modify(kADCSwitch1, kWholeRegister, Nibbles(adc1, adc0));
    if (status < 0)
        return status;
    return Modify(kADCSwitch2, kManualSwitches | Nibbles(0, 0xF), (manual ? kManualSwitches : 0) | Nibbles(0, adc2));
}

int ADV7188Driver::ForceInputSyncType(tag_eInputSyncType type, int connector)
{
    static constexpr struct {
        tag_eInputSyncType type;
        int connector;
        uint8_t inputSelect;
    } kPins[] = {
        {tag_eInputSyncType::Composite, 1, 1}, {tag_eInputSyncType::Composite, 2, 2},
        {tag_eInputSyncType::Component, 1, 9}, {tag_eInputSyncType::Component, 2, 10},
        {tag_eInputSyncType::YC, 1, 6},
    };
    for (const auto& pins : kPins) {
        if (pins.type == type && pins.connector == connector)
            return SetField(kInputSelect, pins.inputSelect);
    }
    return eERR_DECODER_SYNC_TYPE;
}

int ADV7188Driver::SetHue(uint8_t hue)
{
    return Write(kHue, hue);
}

int ADV7188Driver::SetSDSaturation(uint8_t cb, uint8_t cr)
{
    return Apply({{kSaturationCb, cb}, {kSaturationCr, cr}});
}

int ADV7188Driver::LoadRegisterSet(tag_eInputSyncType type, bool pal)
{
    auto rows = kRegisterSets;

    // One set has its shaping filter before the crystal control.
    if (type == tag_eInputSyncType::Composite && !pal) {
        const auto crystal =
            std::find_if(rows.begin(), rows.end(), [](const SetRow& row) { return row.reg == kCrystalControl; });
        std::iter_swap(crystal, crystal + 1);
    }

    for (const SetRow& row : rows) {
        const int value = ValueOf(row, type, pal);
        if (value == kSkip)
            continue;
        if (const int status = Write(row.reg, static_cast<uint8_t>(value)); status < 0)
            return status;
    }
    return eSUCCESS;
}
