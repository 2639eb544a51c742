#include "devices/Decoder.h"

#include "common/SysErrors.h"
#include "util/SysPrint.h"
#include "util/Truncate.h"
#include "video/VideoFormat.h"
#include "video/VideoFormatsStd.h"

#include <algorithm>
#include <cstdio>

namespace {

using Standard = Decoder::Standard;

/// By the chip's autodetection result.
constexpr Standard kStandards[] = {Standard::NTSC, Standard::NTSC,  Standard::PAL, Standard::PAL,
                                   Standard::PAL,  Standard::SECAM, Standard::PAL, Standard::SECAM};

// The input control register: the pins of each kind of signal, and whether NTSC has a pedestal.
constexpr uint8_t kCompositePins = 0;
constexpr uint8_t kYCPins = 6;
constexpr uint8_t kComponentPins = 9;
constexpr uint8_t kAutoDetect = 0;
constexpr uint8_t kAutoDetectWithPedestal = 1;

constexpr int kMaxHue = 90; // degrees

} // namespace

Decoder::Decoder(uint8_t address) : m_driver(address, m_initStatus)
{
    if (m_initStatus < 0)
        ErrorPrintf("Error creating ADV7188 in Decoder\n");
}

bool Decoder::FinishInit(int& status)
{
    if (m_initStatus >= 0)
        return false;
    m_initStatus = status = m_driver.Init();
    return status >= 0;
}

uint8_t Decoder::CalcHue(int hue)
{
    // The register is signed, and holds a quarter turn each way.
    hue = std::clamp(hue, -kMaxHue, kMaxHue);
    const float steps = static_cast<float>(hue) / 90.0F * 127.0F;
    return static_cast<uint8_t>(Truncate<int>(hue >= 0 ? steps + 0.5 : steps - 0.5 + 256));
}

uint8_t Decoder::CalcSaturation(int saturation)
{
    return Truncate<uint8_t>(static_cast<float>(saturation) / 150.0F * 192.0F);
}

int Decoder::SetHue(int hue)
{
    return m_driver.SetHue(CalcHue(hue));
}

int Decoder::SetSaturation(int saturation)
{
    const uint8_t gain = CalcSaturation(saturation);
    return m_driver.SetSDSaturation(gain, gain);
}

int Decoder::SetUpInput(uint8_t inputSelect, uint8_t videoSelect, RegisterSet ntsc)
{
    int status = m_driver.SetADCSwitches(false, 0, 0, 0);
    if (status >= 0)
        status = m_driver.SetInputControl(inputSelect, videoSelect);
    return status < 0 ? status : (m_driver.*ntsc)();
}

int Decoder::SetforYPbPrInputVideo()
{
    return SetUpInput(kComponentPins, kAutoDetect, &ADV7188Driver::SetYPbPrNTSC);
}

int Decoder::SetforYCInputVideo()
{
    return SetUpInput(kYCPins, kAutoDetect, &ADV7188Driver::SetYCNTSC);
}

int Decoder::SetforCVBSInputVideo()
{
    return SetUpInput(kCompositePins, kAutoDetectWithPedestal, &ADV7188Driver::SetCVBSNTSC);
}

int Decoder::SetIRes(const VideoFormat* format, RegisterSet ntsc, RegisterSet pal)
{
    if (format && format->FormatGetNameString() == kNtscName)
        return (m_driver.*ntsc)();
    if (format && format->FormatGetNameString() == kPalName)
        return (m_driver.*pal)();
    return eSUCCESS;
}

int Decoder::SetYPbPrIRes(const VideoFormat* format)
{
    return SetIRes(format, &ADV7188Driver::SetYPbPrNTSC, &ADV7188Driver::SetYPbPrPAL);
}

int Decoder::SetYCIRes(const VideoFormat* format)
{
    return SetIRes(format, &ADV7188Driver::SetYCNTSC, &ADV7188Driver::SetYCPAL);
}

int Decoder::SetCVBSIRes(const VideoFormat* format)
{
    return SetIRes(format, &ADV7188Driver::SetCVBSNTSC, &ADV7188Driver::SetCVBSPAL);
}

int Decoder::ReadStandard(Standard& standard)
{
    int code = 0;
    const int status = m_driver.GetAutoDetectFormat(code);
    if (status >= 0)
        standard = kStandards[code];
    return status;
}

int Decoder::GetDetectedFormat(Standard& standard)
{
    bool locked = false;
    if (InputandFSCLocked(locked) < 0 || !locked) {
        printf("No FSC lock\n");
        standard = Standard::None;
        return eERR_FAILED;
    }
    return ReadStandard(standard);
}

int Decoder::GetDetectedFormat(std::string& name)
{
    Standard standard = Standard::None;
    if (const int status = ReadStandard(standard); status < 0)
        return status;
    if (standard == Standard::SECAM) {
        name.clear();
        return eERR_FAILED;
    }
    name = standard == Standard::PAL ? kPalName : kNtscName;
    return eSUCCESS;
}

int Decoder::YPBPRLockedAndDetected(Standard& standard)
{
    bool locked = false;
    if (const int status = InputLocked(locked); status < 0 || !locked) {
        standard = Standard::None;
        return status;
    }
    return ReadStandard(standard);
}
