#include "devices/AD9984.h"

#include "common/SysErrors.h"
#include "util/Truncate.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

constexpr uint32_t kMaxPixelClock = 170'000'000;

struct ClockBand {
    uint32_t below; ///< Hz
    uint8_t vcoRange;
    uint8_t chargePump;
};

constexpr ClockBand kClockBands[] = {
    {31'000'000, 0, 4}, {32'000'000, 0, 5},  {41'000'000, 1, 4},  {51'000'000, 1, 5}, {66'000'000, 1, 6},
    {81'000'000, 2, 5}, {122'000'000, 2, 6}, {163'000'000, 3, 6}, {UINT32_MAX, 3, 4},
};

// A setting beyond what the registers hold goes as far as they do.
constexpr int kMiddlePhase = 16;
constexpr int kFirstPhaseOffset = -kMiddlePhase;
constexpr int kLastPhaseOffset = kMiddlePhase - 1;
constexpr int kSyncSliceStep = 8;
constexpr int kHighestSyncSlice = 32 * kSyncSliceStep;
constexpr uint16_t kLongestLine = 4095; ///< in pixels, the PLL divider's 12 bits
constexpr uint8_t kOutputMode444 = 4;

// In pixels of the source. High-definition video has a tri-level sync, which the clamp must stay clear of.
constexpr double kClampPlacementHD = 52;
constexpr double kClampPlacement = 8;
constexpr double kClampDuration = 32;

} // namespace

AD9984::AD9984(uint8_t address) : m_driver(address, m_initStatus)
{
    if (m_initStatus < 0)
        printf("Error creating AD9984Driver in AD9984\n");
}

bool AD9984::FinishInit(int& status)
{
    if (m_initStatus >= 0)
        return false;
    m_initStatus = status = m_driver.Init();
    return status >= 0;
}

int AD9984::SetClockGeneration(uint32_t lineFrequency, uint16_t totalPixels)
{
    // A longer line than the divider holds, as a download or a file may bring, is sampled as far as it goes.
    totalPixels = std::min(totalPixels, kLongestLine);
    uint32_t pixelClock = totalPixels * lineFrequency;
    if (pixelClock > kMaxPixelClock) {
        totalPixels = Truncate<uint16_t>(static_cast<float>(kMaxPixelClock) / static_cast<float>(lineFrequency) + 0.5);
        pixelClock = kMaxPixelClock;
    }
    const int status = CalcAndSetVcoChargePump(pixelClock);
    const uint16_t evenDivider = totalPixels & ~1;
    return status < 0 ? status : m_driver.SetPLL(evenDivider);
}

int AD9984::CalcAndSetVcoChargePump(uint32_t pixelClock)
{
    const ClockBand* band = std::find_if(std::begin(kClockBands), std::end(kClockBands) - 1,
                                         [pixelClock](const ClockBand& each) { return pixelClock < each.below; });
    return m_driver.SetVcoChargePump(band->vcoRange, band->chargePump, false);
}

int AD9984::SetPhaseOffset(int offset)
{
    return m_driver.SetClockPhase(std::clamp(offset, kFirstPhaseOffset, kLastPhaseOffset) + kMiddlePhase);
}

int AD9984::SetSyncSlice(int level)
{
    const int limited = std::clamp(level, kSyncSliceStep, kHighestSyncSlice);
    return m_driver.SetSOGThreshold(static_cast<uint8_t>((limited - kSyncSliceStep) / kSyncSliceStep));
}

int AD9984::SetSyncType(int type)
{
    // Left to itself the chip picks its sync inputs, but it has to be told to process sync on green.
    const bool forced = type == SyncSeparate || type == SyncComposite || type == SyncOnGreen;
    int actual = type;
    if (!forced && GetInputSyncType(actual) < 0)
        actual = SyncSeparate;
    const bool onGreen = actual == SyncOnGreen;

    int status = m_driver.SetActiveHSync(forced, forced && onGreen);
    if (status >= 0)
        status = m_driver.SetVSyncControl(forced, forced && type != SyncSeparate, onGreen);
    if (status >= 0)
        status = m_driver.SetSyncProcessingInputSelect(onGreen);
    return status;
}

int AD9984::GetInputSyncType(int& type)
{
    bool vsync = false;
    bool hsync = false;
    bool onGreen = false;
    int status = m_driver.GetVSyncDetect0(vsync);
    if (status >= 0)
        status = m_driver.GetHSyncDetect0(hsync);
    if (status >= 0)
        status = m_driver.GetSOGDetect0(onGreen);
    if (status < 0)
        return status;

    if (hsync)
        type = vsync ? SyncSeparate : SyncComposite;
    else if (onGreen)
        type = SyncOnGreen;
    else
        return eERR_FAILED;
    return eSUCCESS;
}

int AD9984::SetRGBColorSpace()
{
    const int status = m_driver.SetRGBClamp(false, false, false);
    return status < 0 ? status : m_driver.SetOutputMode(kOutputMode444);
}

int AD9984::SetSMPTEColorSpace()
{
    // Pr and Pb swing around midscale.
    const int status = m_driver.SetRGBClamp(true, false, true);
    return status < 0 ? status : m_driver.SetOutputMode(kOutputMode444);
}

int AD9984::SetClampPosAndWidth(eFormatType type, float sampleRatio, int& placement, int& duration)
{
    placement = Truncate<int>(sampleRatio * (IsHDType(type) ? kClampPlacementHD : kClampPlacement));
    duration = Truncate<int>(sampleRatio * kClampDuration);
    const int status = m_driver.SetClampPlacement(static_cast<uint8_t>(placement));
    return status < 0 ? status : m_driver.SetClampDuration(static_cast<uint8_t>(duration));
}
