// The input ports and their picture controls.

#include "devices/GF9450.h"

#include "common/SysErrors.h"
#include "platform/Clock.h"
#include "util/Truncate.h"

#include <algorithm>

namespace {

constexpr VXPTriple kBlackOfRGB{0, 0, 0};
constexpr VXPTriple kBlackOfYCbCr{64, 512, 512};
constexpr VXPTriple kFullRange{1023, 1023, 1023};

struct PortSetup {
    VXPInputPort port;
    tag_eCSCMatrixSelect matrix;
    VXPTriple black;
};

PortSetup SetupOf(tag_e_9450_PORT_TYPE type)
{
    using Format = eSampleFormat;
    using Sync = tag_eInputPortSyncMode;
    using Map = tag_eInputPortMap;
    using Matrix = tag_eCSCMatrixSelect;
    constexpr uint8_t kLive = 0b01100; // for every source but the frame store

    switch (type) {
    case tag_e_9450_PORT_TYPE::Decoder:
        return {{kLive, Format::Multiplexed, 0, false, Sync::Embedded, Map::Decoder}, Matrix::Decoder, kBlackOfYCbCr};
    case tag_e_9450_PORT_TYPE::SDI:
        return {{kLive, Format::Multiplexed, 0, false, Sync::Embedded, Map::SDI}, Matrix::Video, kBlackOfYCbCr};
    case tag_e_9450_PORT_TYPE::DviRGB:
        return {{kLive, Format::RGB, 0, false, Sync::Digital, Map::Parallel}, Matrix::RGB, kBlackOfRGB};
    case tag_e_9450_PORT_TYPE::DviSMPTE:
        return {{kLive, Format::Component, 0, true, Sync::Digital, Map::Parallel}, Matrix::Video, kBlackOfYCbCr};
    case tag_e_9450_PORT_TYPE::AnalogRGB:
        return {{kLive, Format::RGB, 0, false, Sync::Analog, Map::Parallel}, Matrix::RGB, kBlackOfRGB};
    case tag_e_9450_PORT_TYPE::AnalogSMPTE:
        return {{kLive, Format::Component, 0, true, Sync::Analog, Map::Parallel}, Matrix::Video, kBlackOfYCbCr};
    default:
        return {{0, Format::RGB, 0, false, Sync::Digital, Map::Parallel}, Matrix::RGB, kBlackOfRGB};
    }
}

/// What turns YCbCr into RGB.
struct Colorimetry {
    float neutralGain; ///< in 1024ths; makes up for the luma coefficient
    uint16_t luma;
    double greenFromCb, greenFromCr, blueFromCb, redFromCr;
};
constexpr Colorimetry kSD{1271, 0x3B1C, -0.310749, -0.644853, 1.600088, 1.265983};
constexpr Colorimetry kHD{1332, 0x3871, -0.161514, -0.403624, 1.599926, 1.357816};

constexpr double kUnityLevel = 1024;
constexpr double kUnityCoefficient = 16384;
constexpr uint32_t kMaxSMPTEGain = 2047;

// What the picture-level words hold. Bit 15 of the first gain word carries the port, so no gain may reach it.
constexpr double kMinLift = -1;
constexpr double kMaxLift = 1023 / kUnityLevel;
constexpr uint32_t kMaxGain = INT16_MAX;

/// A brightness as the lift that the offset words can hold: any brightness still moves the picture its way, at most
/// to black or to white.
double Lift(double brightness)
{
    return std::clamp(brightness, kMinLift, kMaxLift);
}

/// A lift, from -1 to 1, as a signed offset of 11 bits.
uint16_t OffsetWord(double lift)
{
    return Truncate<int32_t>(Lift(lift) * kUnityLevel) & 0x7FF;
}

/// A gain in 1024ths, none below 0 and none above what its word holds.
uint16_t GainWord(double gain, uint32_t max)
{
    return static_cast<uint16_t>(std::min(Truncate<uint32_t>(gain), max));
}

/// A coefficient that must not turn negative by growing into the sign bit.
uint16_t PositiveCoefficient(double value)
{
    return GainWord(value, INT16_MAX);
}

uint16_t SignedCoefficient(double value)
{
    return static_cast<uint16_t>(Truncate<int16_t>(value));
}

} // namespace

int GF9450::SetupInputPort(int port, tag_e_9450_PORT_TYPE type)
{
    if (!IsVXPPort(port))
        return eERR_MISSING_OBJECT;
    PortSetup setup = SetupOf(type);
    setup.port.bits7to6 = static_cast<uint8_t>(port);

    Sleep(kSettleTime);
    FirstFailure result;
    result.Note(m_driver.SetInputPort(port, setup.port));
    result.Note(m_driver.SetInputColorMatrix(port, setup.matrix, {}));
    result.Note(m_driver.SetInputBlackRemoval(port, setup.black));
    return result.Status();
}

int GF9450::SetNoiseReductionLevel(int port, uint16_t level)
{
    if (const int status = IsInitDone(); status < 0)
        return status;
    if (IsVXPPort(port) && m_ports[port].noiseReduction == level)
        return eSUCCESS;
    const int status = m_driver.SetNoiseReductionLevel(port, level);
    if (status >= 0)
        m_ports.at(port).noiseReduction = level;
    return status;
}

int GF9450::SetDetailEnhancementAndNoiseThreshold(int port, uint16_t detail, uint16_t threshold)
{
    if (const int status = IsInitDone(); status < 0)
        return status;
    const Detail wanted{detail, threshold};
    if (IsVXPPort(port) && m_ports[port].detail == wanted)
        return eSUCCESS;
    const int status = m_driver.SetDetailEnhancementAndNoiseThreshold(port, detail, threshold);
    if (status >= 0)
        m_ports.at(port).detail = wanted;
    return status;
}

uint16_t GF9450::GetNoiseReductionLevel(int port) const
{
    return IsVXPPort(port) ? m_ports[port].noiseReduction.value_or(0) : 0;
}

uint16_t GF9450::GetDetailEnhancementLevel(int port) const
{
    return IsVXPPort(port) ? m_ports[port].detail.value_or(Detail{}).level : 0;
}

uint16_t GF9450::GetNoiseThresholdLevel(int port) const
{
    return IsVXPPort(port) ? m_ports[port].detail.value_or(Detail{}).noiseThreshold : 0;
}

// In both of the following the gain rises with the brightness. At neutral brightness it is kept a hair above the
// contrast, so that truncating it does not lose a step.

int GF9450::SetRGBBrightnessContrast(int port, const RGBPicture& picture)
{
    const float channelBrightness[] = {picture.brightnessRed, picture.brightnessGreen, picture.brightnessBlue};
    const float channelContrast[] = {picture.contrastRed, picture.contrastGreen, picture.contrastBlue};

    VXPTriple gains{};
    VXPTriple offsets{};
    for (size_t i = 0; i < gains.size(); ++i) {
        const double lift = Lift(((picture.brightness + channelBrightness[i]) - 100.0) / 100.0);
        const double contrast = (picture.contrast / 100.0) * ((channelContrast[i] + 100.0F) / 100.0F);
        const double gain = contrast / (lift == 0 ? 0.99999 : 1.0 - lift);
        gains[i] = GainWord(gain * kUnityLevel, kMaxGain);
        offsets[i] = OffsetWord(lift);
    }
    return m_driver.SetInputPictureLevel(port, gains, offsets, kFullRange);
}

int GF9450::SetSMPTEBrightnessContrast(int port, float brightness, float contrast, bool sd)
{
    const auto lift = static_cast<float>(Lift((brightness - 100.0) / 100.0));
    const auto gain = static_cast<float>((contrast / 100.0F) / (lift == 0 ? 0.999999 : 1.0 - lift));
    const uint16_t level = GainWord((sd ? kSD : kHD).neutralGain * gain, kMaxSMPTEGain);
    const uint16_t offset = OffsetWord(lift);
    return m_driver.SetInputPictureLevel(port, {level, level, level}, {offset, offset, offset}, kFullRange);
}

int GF9450::SetSaturation(int port, int saturation, bool sd)
{
    m_driver.SetInputBlackRemoval(port, kBlackOfYCbCr);

    // Below 0 there is no less colour to give.
    const Colorimetry& colors = sd ? kSD : kHD;
    const auto scaled = [saturation = std::max(saturation, 0)](double coefficient) {
        return coefficient * (saturation / 100.0) * kUnityCoefficient;
    };
    // The rows give green, blue and red; the columns take Y, Cb and Cr.
    // clang-format off
    const VXPColorMatrix matrix{
        colors.luma, SignedCoefficient(scaled(colors.greenFromCb)), SignedCoefficient(scaled(colors.greenFromCr)),
        colors.luma, PositiveCoefficient(scaled(colors.blueFromCb)), 0,
        colors.luma, 0, PositiveCoefficient(scaled(colors.redFromCr)),
    };
    // clang-format on
    return m_driver.SetInputColorMatrix(port, tag_eCSCMatrixSelect::Custom, matrix);
}

int GF9450::SetCleanAperture(int port, int hpos, int vpos, int hsize, int vsize)
{
    return m_driver.SetCleanAperture(port, VXPWindow::Of(hpos, vpos, hsize, vsize));
}

int GF9450::SetMemoryBitDepth(tag_eMemoryBitDepth depth)
{
    const int status = m_driver.SetMemoryBitDepth(depth);
    if (status >= 0)
        m_memoryBitDepth = depth;
    return status;
}

eSampleFormat GF9450::TranslateColorspaceToSampleFormat(tag_eColorspaceName colorspace, const VideoFormat& format)
{
    if (colorspace == tag_eColorspaceName::RGB)
        return eSampleFormat::RGB;
    return IsHDType(format.FormatGetType()) ? eSampleFormat::Component : eSampleFormat::Multiplexed;
}
