#pragma once

#include "board/I2CRegisters.h"

#include <cstdint>

/// The registers of an AD9984 analog-to-digital converter, one operation for each field.
/// Channels are 0 (red or Pr), 1 (green or Y) and 2 (blue or Pb).
class AD9984Driver : public I2CRegisters {
public:
    static constexpr int kChannelCount = 3;

    /// `status` is that of Init().
    AD9984Driver(uint8_t address, int& status);

    /// Makes all its settings whatever happens, and returns the first failure.
    int Init();
    int TestI2C();

    // The sample clock
    int SetPLL(uint16_t divider);
    int SetVcoChargePump(uint8_t vcoRange, uint8_t chargePump, bool externalClock);
    int SetClockPhase(int step);

    // Levels, of 10 bits. The Read forms report a failure; the Get forms do not.
    int SetGain(uint16_t value, int channel);
    int SetDcOffset(uint16_t value, int channel);
    int ReadGain(int channel, uint16_t& value);
    int ReadDcOffset(int channel, uint16_t& value);
    uint16_t GetGain(int channel);
    uint16_t GetDcOffset(int channel);
    int EnableAutoOffset();
    int DisableAutoOffset();

    /// True clamps the channel to midscale, false to ground.
    int SetRGBClamp(bool red, bool green, bool blue);
    int SetClampPlacement(uint8_t pixels);
    int SetClampDuration(uint8_t pixels);

    // Sync
    int SetSyncSeparatorThresh(uint8_t threshold);
    int SetSOGThreshold(uint8_t threshold);
    int SetActiveHSync(bool override, bool fromGreen);
    int SetHSyncDuration(uint8_t pixels);
    int SetVSyncControl(bool override, bool fromSeparator, bool filter);
    int SetVSyncDuration(bool enable, uint8_t duration);
    int SetCoastValues(uint8_t pre, uint8_t post);
    int SetSyncProcessingInputSelect(bool fromGreen);
    int GetHSyncDetect0(bool& detected);
    int GetHSyncDetect1(bool& detected);
    int GetVSyncDetect0(bool& detected);
    int GetVSyncDetect1(bool& detected);
    int GetSOGDetect0(bool& detected);
    int GetSOGDetect1(bool& detected);

    // The two sets of input pins. The getter gives 0 when the read fails.
    int SetInputChannelSelect(int input);
    int GetInputChannelSelect();

    // The outputs
    int SetOutputMode(uint8_t mode);
    int SetOutputEnable(bool on);
    int SetDriveStrength(uint8_t strength);
    int SetOutClockInvert(bool invert);
    int SetOutputClockSelect(uint8_t clock);

private:
    void LogFailedRead(uint8_t reg) const override;
    void LogFailedWrite(uint8_t reg, uint8_t value) const override;

    int SetLevel(uint8_t firstPair, uint16_t value, int channel);
    int ReadLevel(uint8_t firstPair, int channel, uint16_t& value);
    int SetAutoOffset(bool on);
};
