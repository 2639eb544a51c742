#pragma once

#include "devices/ADV7188Driver.h"

#include <cstdint>
#include <string>

class VideoFormat;

/// The standard-definition video decoder of one analog path, in the unit's terms. Callers hold the command lock.
class Decoder {
public:
    // The 8-bit bus addresses.
    static constexpr uint8_t kAddressPathA = 0x40;
    static constexpr uint8_t kAddressPathB = 0x42;

    enum class Standard { None = 0, NTSC = 1, PAL = 2, SECAM = 3 };

    explicit Decoder(uint8_t address);

    /// Sets the decoder up as its construction does, when the bus kept that from it. True once it has been.
    bool FinishInit(int& status);

    /// -90 to 90 degrees; a hue beyond goes as far as the register does.
    int SetHue(int hue);

    /// 0 to 150 percent, and as far beyond as the register goes.
    int SetSaturation(int saturation);
    static uint8_t CalcHue(int hue);
    static uint8_t CalcSaturation(int saturation);

    // Select the pins of that kind of signal, and expect NTSC.
    int SetforYPbPrInputVideo();
    int SetforYCInputVideo();
    int SetforCVBSInputVideo();

    // Switch to NTSC or PAL by the format's name. Any other format changes nothing.
    int SetYPbPrIRes(const VideoFormat* format);
    int SetYCIRes(const VideoFormat* format);
    int SetCVBSIRes(const VideoFormat* format);

    // These leave their result alone when the read fails.
    int InputLocked(bool& locked) { return m_driver.GetInputLockStatus(locked); }
    int LostLock(bool& lost) { return m_driver.LostLock(lost); }
    int InputandFSCLocked(bool& locked) { return m_driver.GetInputandFSCLockStatus(locked); }

    /// For composite and Y/C. Without subcarrier lock: None and eERR_FAILED.
    int GetDetectedFormat(Standard& standard);

    /// The name of the standard's format, locked or not. For SECAM: an empty name and eERR_FAILED.
    int GetDetectedFormat(std::string& name);

    /// For component video, which has no subcarrier. Without lock: None, which is no failure.
    int YPBPRLockedAndDetected(Standard& standard);

    int TestI2C() { return m_driver.TestI2C(); }

private:
    using RegisterSet = int (ADV7188Driver::*)();

    int SetUpInput(uint8_t inputSelect, uint8_t videoSelect, RegisterSet ntsc);
    int SetIRes(const VideoFormat* format, RegisterSet ntsc, RegisterSet pal);
    int ReadStandard(Standard& standard);

    int m_initStatus = 0;
    ADV7188Driver m_driver;
};
