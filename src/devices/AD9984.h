#pragma once

#include "devices/AD9984Driver.h"
#include "video/VideoTiming.h"

#include <cstdint>

/// The analog-to-digital converter of one analog path, in the unit's terms. Callers hold the command lock.
class AD9984 {
public:
    // The 8-bit bus addresses.
    static constexpr uint8_t kAddressPathA = 0x98;
    static constexpr uint8_t kAddressPathB = 0x9A;

    /// The sync types, as the input commands and the settings number them.
    enum SyncType { SyncAuto = 0, SyncSeparate = 1, SyncComposite = 2, SyncOnGreen = 3 };

    explicit AD9984(uint8_t address);

    /// Sets the converter up as its construction does, when the bus kept that from it. True once it has been.
    bool FinishInit(int& status);

    /// Sets the PLL for so many samples in a line, or as many as 170 MHz allow. Frequencies are in Hz.
    int SetClockGeneration(uint32_t lineFrequency, uint16_t totalPixels);
    int CalcAndSetVcoChargePump(uint32_t pixelClock);

    /// -16 to 15, in 32nds of a sample.
    int SetPhaseOffset(int offset);

    /// The sync-on-green slicing level: 8 to 256, in steps of 8.
    int SetSyncSlice(int level);

    /// Takes a SyncType; any other number counts as SyncAuto.
    int SetSyncType(int type);

    /// The SyncType that the signal has; eERR_FAILED, with `type` untouched, when it has no sync.
    int GetInputSyncType(int& type);
    int SetHSyncDuration(int pixels) { return m_driver.SetHSyncDuration(static_cast<uint8_t>(pixels)); }
    int SetSyncSeparatorThresh(uint8_t threshold) { return m_driver.SetSyncSeparatorThresh(threshold); }

    int SetRGBColorSpace();
    int SetSMPTEColorSpace();

    /// Also gives the two values that it sets, in samples, for the FPGA's black reference.
    int SetClampPosAndWidth(eFormatType type, float sampleRatio, int& placement, int& duration);

    // Channels are 0 (red or Pr), 1 (green or Y) and 2 (blue or Pb). The Get forms do not report a failed read.
    int SetOffset(uint16_t value, int channel) { return m_driver.SetDcOffset(value, channel); }
    int SetGain(uint16_t value, int channel) { return m_driver.SetGain(value, channel); }
    int ReadOffset(int channel, uint16_t& value) { return m_driver.ReadDcOffset(channel, value); }
    int ReadGain(int channel, uint16_t& value) { return m_driver.ReadGain(channel, value); }
    uint16_t GetOffset(int channel) { return m_driver.GetDcOffset(channel); }
    uint16_t GetGain(int channel) { return m_driver.GetGain(channel); }
    int EnableAutoOffset() { return m_driver.EnableAutoOffset(); }
    int DisableAutoOffset() { return m_driver.DisableAutoOffset(); }

    // The board has a different filter before each of the chip's two inputs.
    int SelectFilterPath(bool second) { return m_driver.SetInputChannelSelect(second ? 1 : 0); }
    bool GetFilterPath() { return m_driver.GetInputChannelSelect() == 1; }

    /// The converter shares its path's data bus with the decoder.
    int SetOutputEnable(bool on) { return m_driver.SetOutputEnable(on); }
    int TestI2C() { return m_driver.TestI2C(); }

private:
    int m_initStatus = 0;
    AD9984Driver m_driver;
};
