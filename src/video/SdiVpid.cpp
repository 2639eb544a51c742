#include "video/SDI.h"

#include "util/SysPrint.h"
#include "util/Text.h"

#include <algorithm>
#include <cstdio>

namespace {

// Byte 1: the payload.
constexpr uint8_t kDualLink = 0x87;
constexpr uint8_t kLevelA750 = 0x88;
constexpr uint8_t kLevelA1125 = 0x89;
constexpr uint8_t kLevelBDualLink = 0x8A;
constexpr uint8_t kSmpte292 = 0xB1;

/// From kDualLink upwards.
constexpr const char* kPayloadNames[] = {
    "Dual Link",
    "Level A : 750 line",
    "Level A : 1125 line",
    "Level B Dual Link",
    "Level B Dual Stream: 2x 750 line",
    "Level B Dual Stream : 2x 1125 line",
    "Level B Dual Stream : 2x 483/576 line",
};

// Byte 2: the scan and the picture rate.
constexpr uint8_t kProgressiveTransport = 1 << 7;
constexpr uint8_t kProgressivePicture = 1 << 6;
constexpr uint8_t kRateCodeMask = 0x0F;

struct PictureRate {
    uint8_t code;
    double nominal;
    double lowest;
    double highest;
};

constexpr PictureRate kPictureRates[] = {
    {2, 24 / 1.001, 23.96, 23.98},  {3, 24, 23.99, 24.01},  {4, 48 / 1.001, 47.94, 47.96}, {5, 25, 24.99, 25.01},
    {6, 30 / 1.001, 29.96, 29.98},  {7, 30, 29.99, 30.01},  {8, 48, 47.99, 48.01},         {9, 50, 49.99, 50.01},
    {10, 60 / 1.001, 59.93, 59.95}, {11, 60, 59.99, 60.01},
};

// Byte 3: the picture and its sampling.
constexpr uint8_t kAspect16x9 = 1 << 7;
constexpr uint8_t kWidth2048 = 1 << 6;
constexpr uint8_t kSamplingMask = 0x0F;
constexpr uint8_t kYCbCr422 = 0;
constexpr uint8_t kYCbCr444 = 1;
constexpr uint8_t kRGB444 = 2;
constexpr const char* kSamplingNames[] = {"4:2:2 YCbCr", "4:4:4 YCbCr", "4:4:4 RGB"};

// Byte 4.
constexpr uint8_t kSmpte292Flag = 1 << 6;
constexpr uint8_t kDepthMask = 0x03;
constexpr uint8_t kDepth10 = 1;
constexpr uint8_t kDepth12 = 2;
constexpr const char* kDepthNames[] = {"8 bit - Unsupported", "10 bit", "12 bit", "Invalid bit depth"};

uint8_t PayloadByte(const VideoFormat& format, eSdi3GType type, eSdiLinkType link)
{
    if (link == eSdiLinkType::Dual)
        return kDualLink;
    if (type == eSdi3GType::LevelA)
        return format.FormatGetVertTotalLines() == 750 ? kLevelA750 : kLevelA1125;
    return type == eSdi3GType::LevelB ? kLevelBDualLink : 0;
}

uint8_t ScanBits(const VideoFormat& format, eSdi3GType type, eSdiLinkType link)
{
    // Two streams share the lines of a high-rate picture, which makes each of them interlaced.
    const bool split = (link == eSdiLinkType::Dual || type == eSdi3GType::LevelB) && format.FormatGetVertFreq() > 31;
    const char scan = format.FormatGetInterlaced();
    return (scan == kScanProgressive && !split ? kProgressiveTransport : 0) |
           (scan != kScanInterlaced ? kProgressivePicture : 0);
}

const PictureRate* FindPictureRate(const VideoFormat& format)
{
    const double rate = format.FormatGetVertFreq() / (format.FormatGetInterlaced() == kScanProgressive ? 1 : 2);
    for (const PictureRate& entry : kPictureRates) {
        if (rate >= entry.lowest && rate <= entry.highest)
            return &entry;
    }
    return nullptr;
}

float NominalRate(uint8_t code)
{
    for (const PictureRate& entry : kPictureRates) {
        if (entry.code == code)
            return static_cast<float>(entry.nominal);
    }
    return 0;
}

uint8_t PictureByte(const VideoFormat& format, eColorSpace space, eColorSampleMode sampling)
{
    const uint8_t width = format.FormatGetHorActivePixels() == 2048 ? kWidth2048 : 0;
    if (space == eColorSpace::RGB)
        return width | kRGB444;
    return width | (sampling == eColorSampleMode::Sample444 ? kYCbCr444 : kYCbCr422);
}

const char* ScanName(bool interlaced)
{
    return interlaced ? "Interlaced" : "Progressive";
}

} // namespace

SdiVpid::SdiVpid(const VideoFormat& format, eColorBitDepth depth, eColorSpace space, eColorSampleMode sampling,
                 eSdi3GType type, eSdiLinkType link, bool print)
{
    if (!Is3G(format.FormatGetVidFNumber(), sampling, depth, space))
        return;
    const PictureRate* rate = FindPictureRate(format);
    if (!rate) {
        ErrorPrintf("%s SDI Output with V freq = %f not handled\r\n", "SdiVpid", format.FormatGetVertFreq());
        return;
    }

    const uint32_t byte1 = PayloadByte(format, type, link);
    const uint32_t byte2 = ScanBits(format, type, link) | rate->code;
    const uint32_t byte3 = PictureByte(format, space, sampling);
    const uint32_t byte4 = depth == eColorBitDepth::Bits10 ? kDepth10 : kDepth12;
    m_identifier = byte1 | byte2 << 8 | byte3 << 16 | byte4 << 24;
    ParseVpid(print);
}

SdiVpid::SdiVpid(uint32_t identifier, bool print) : m_identifier(identifier)
{
    ParseVpid(print);
}

void SdiVpid::ParseVpid(bool print)
{
    if (m_identifier == 0)
        return;
    const auto say = [print](const std::string& line) {
        if (print)
            puts(line.c_str());
    };

    const uint8_t payload = Byte(1);
    if (payload >= kDualLink && payload < kDualLink + std::size(kPayloadNames)) {
        m_link = payload == kDualLink ? eSdiLinkType::Dual : eSdiLinkType::Single;
        say(kPayloadNames[payload - kDualLink]);
    } else if (payload != kSmpte292) {
        say(StringPrintf("Unsupported ID %02x", payload));
        return;
    }

    const uint8_t sampling = Byte(3) & kSamplingMask;
    if (sampling < std::size(kSamplingNames)) {
        m_space = sampling == kRGB444 ? eColorSpace::RGB : eColorSpace::YCbCr;
        m_sampling = sampling == kYCbCr422 ? eColorSampleMode::Sample422 : eColorSampleMode::Sample444;
        say(kSamplingNames[sampling]);
    } else {
        say(StringPrintf("Unsupported color space and color sampling combination h%02x", Byte(3)));
    }

    const uint8_t depth = Byte(4) & kDepthMask;
    if (depth == kDepth10 || depth == kDepth12)
        m_depth = depth == kDepth10 ? eColorBitDepth::Bits10 : eColorBitDepth::Bits12;
    say(kDepthNames[depth]);

    m_pictureRate = NominalRate(Byte(2) & kRateCodeMask);
    m_interlacedPicture = !(Byte(2) & kProgressivePicture);
    m_interlacedTransport = !(Byte(2) & kProgressiveTransport);
    say(StringPrintf("%s picture", ScanName(m_interlacedPicture)));
    say(StringPrintf("%s transport", ScanName(m_interlacedTransport)));
    say(StringPrintf("%s aspect ratio", Byte(3) & kAspect16x9 ? "16:9" : "Unknown"));
    say(StringPrintf("%s hactive", Byte(3) & kWidth2048 ? "2048" : "1920"));
    say(StringPrintf("%f picture rate\n", m_pictureRate));
}

bool SdiVpid::IsSMPTE292(bool& flag) const
{
    flag = Byte(4) & kSmpte292Flag;
    return Byte(1) == kSmpte292;
}
