#pragma once

#include "board/I2CRegisters.h"

#include <cstdint>

/// The kind of signal that the decoder is to expect.
enum class tag_eInputSyncType { Composite = 0, YC = 1, Component = 2 };

/// The registers of an ADV7188 video decoder. A sequence stops at its first failure, and a getter leaves its result
/// alone when the read fails.
class ADV7188Driver : public I2CRegisters {
public:
    /// `status` is that of Init().
    ADV7188Driver(uint8_t address, int& status);

    int Init();
    int TestI2C();

    int GetInputLockStatus(bool& locked);
    int LostLock(bool& lost);

    /// Locked to the colour subcarrier too.
    int GetInputandFSCLockStatus(bool& locked);

    /// The chip's three-bit code for the colour standard.
    int GetAutoDetectFormat(int& code);

    /// The two halves of the input control register.
    int SetInputControl(uint8_t inputSelect, uint8_t videoSelect);

    /// With `manual`, the pins that feed the chip's three converters.
    int SetADCSwitches(bool manual, uint8_t adc0, uint8_t adc1, uint8_t adc2);

    /// Selects the pins for that signal on the chip's first or second set of inputs (`connector` 1 or 2).
    int ForceInputSyncType(tag_eInputSyncType type, int connector);

    int SetHue(uint8_t hue);
    int SetSDSaturation(uint8_t cb, uint8_t cr);

    // The register sets of each kind of signal and standard.
    int SetYPbPrPAL() { return LoadRegisterSet(tag_eInputSyncType::Component, true); }
    int SetYPbPrNTSC() { return LoadRegisterSet(tag_eInputSyncType::Component, false); }
    int SetYCPAL() { return LoadRegisterSet(tag_eInputSyncType::YC, true); }
    int SetYCNTSC() { return LoadRegisterSet(tag_eInputSyncType::YC, false); }
    int SetCVBSPAL() { return LoadRegisterSet(tag_eInputSyncType::Composite, true); }
    int SetCVBSNTSC() { return LoadRegisterSet(tag_eInputSyncType::Composite, false); }

private:
    void LogFailedRead(uint8_t reg) const override;
    void LogFailedWrite(uint8_t reg, uint8_t value) const override;

    int HasStatusBits(uint8_t bits, bool& allSet);
    int LoadRegisterSet(tag_eInputSyncType type, bool pal);
};
