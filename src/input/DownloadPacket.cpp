#include "input/DownloadPacket.h"

#include "inputvideo/Measurement.h"
#include "util/ByteOrder.h"
#include "util/SysPrint.h"
#include "video/VideoFormatsMgr.h"
#include "video/VideoMisc.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <initializer_list>

namespace {

constexpr size_t kHeaderSize = 5; // the start byte and the length
constexpr size_t kFrameSize = kHeaderSize + 2;
constexpr size_t kPayloadSize = kDownloadPacketSize - kFrameSize;
constexpr uint8_t kInputConfigDataType = 6;
constexpr int kRecordVersion = 3;

/// The controller's kinds of source. Any other number is taken as DVI.
enum class Source : uint8_t {
    Rgb = 0,
    RgbAlternate = 1,
    Component = 2,
    Sdi = 3,
    SdiAlternate = 4,
    Decoder = 5,
    DviDigital = 6,
    DviAnalog = 7,
};

enum class DecoderSource : uint8_t { Cvbs = 0, Yc = 1 };

/// Offsets in the record, with the type of what lies there.
template <typename T>
struct Field {
    size_t offset;
};

constexpr Field<uint8_t> kVersion{2};
constexpr Field<uint8_t> kChannel{4};
constexpr Field<Source> kSource{5};
constexpr Field<DecoderSource> kDecoderSource{6};
constexpr Field<uint8_t> kSampleMode{8};
constexpr Field<uint8_t> kColorSpace{9};
constexpr Field<float> kInputAspect{18};
constexpr size_t kFormatNameOffset = 22;

constexpr Field<uint16_t> kHSync{46};
constexpr Field<uint16_t> kHActive{48};
constexpr Field<uint16_t> kHFrontPorch{50};
constexpr Field<uint16_t> kHTotal{52};
constexpr Field<float> kFieldRate{54};
constexpr Field<uint16_t> kVSync{58};
constexpr Field<uint16_t> kVActive{60};
constexpr Field<uint16_t> kVFrontPorch{62};
constexpr Field<uint16_t> kVTotal{64};
constexpr Field<float> kClockOrRate{66};
constexpr Field<char> kHPolarity{70};
constexpr Field<char> kVPolarity{71};
constexpr Field<float> kFormatAspect{72};
constexpr Field<char> kScan{76};

constexpr Field<float> kContrastRed{91};
constexpr Field<float> kContrastGreen{95};
constexpr Field<float> kContrastBlue{99};
constexpr Field<float> kBrightnessRed{103};
constexpr Field<float> kBrightnessGreen{107};
constexpr Field<float> kBrightnessBlue{111};
constexpr Field<float> kRgbContrast{115};
constexpr Field<float> kRgbBrightness{119};
constexpr Field<float> kRgbSaturation{129};

constexpr Field<float> kDecoderContrast{134};
constexpr Field<float> kDecoderBrightness{138};
constexpr Field<float> kDecoderHue{142};
constexpr Field<float> kDecoderSaturation{146};

class Record {
public:
    explicit Record(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    template <typename T>
    T operator[](Field<T> field) const
    {
        const uint32_t bits = LittleEndian(m_bytes.subspan(field.offset, sizeof(T)));
        if constexpr (std::is_same_v<T, float>)
            return std::bit_cast<float>(bits);
        else
            return static_cast<T>(bits);
    }

    /// The sender need not end it with a zero.
    std::string FormatName() const
    {
        const auto text = m_bytes.subspan(kFormatNameOffset, kMaxFormatNameLength);
        return {text.begin(), std::find(text.begin(), text.end(), 0)};
    }

    bool AllFinite(std::initializer_list<Field<float>> fields) const
    {
        return std::all_of(fields.begin(), fields.end(), [this](auto field) { return std::isfinite((*this)[field]); });
    }

    bool FitsInt(Field<float> field) const
    {
        const double value = (*this)[field];
        return value >= INT32_MIN && value <= INT32_MAX;
    }

private:
    std::span<const uint8_t> m_bytes;
};

bool HasSdLines(const Record& record)
{
    return record[kVTotal] == 525 || record[kVTotal] == 625;
}

eInputTypes InputType(const Record& record)
{
    switch (record[kSource]) {
    case Source::Rgb:
    case Source::RgbAlternate:
    case Source::DviAnalog:
        return eInputTypes::RGB;
    case Source::Component:
        return HasSdLines(record) ? eInputTypes::YPbPr : eInputTypes::RGB;
    case Source::Sdi:
    case Source::SdiAlternate:
        return eInputTypes::SDI;
    case Source::Decoder:
        if (!HasSdLines(record))
            return eInputTypes::RGB;
        if (record[kDecoderSource] == DecoderSource::Cvbs)
            return eInputTypes::CVBS;
        return record[kDecoderSource] == DecoderSource::Yc ? eInputTypes::YC : eInputTypes::YPbPr;
    default:
        return eInputTypes::DVI;
    }
}

/// The decoder and the SDI receiver deliver standard rasters only. For them the record describes a part of that raster.
bool KeepsStandardTiming(const Record& record, eInputTypes type)
{
    if (IsDecoderType(type))
        return record[kScan] == kScanInterlaced;
    return type == eInputTypes::SDI && (HasSdLines(record) || record[kVTotal] == 750 || record[kVTotal] == 1125);
}

/// The standard format that gives the configuration its name and class.
int FindBaseFormat(const Record& record, bool timingFromRecord, VideoFormat& format)
{
    const VideoFormatsMgr* formats = GetVideoFormatMgr();
    if (formats->IsSelectableFormat(record.FormatName()))
        return formats->GetVideoDataByName(record.FormatName(), format);

    for (const Field<float> rate : {kFieldRate, kClockOrRate}) {
        std::string name;
        if (formats->MatchToFormatWithH_V_FRate(record[kHActive], record[kVActive], record[rate], record[kScan],
                                                name) == eSUCCESS &&
            formats->IsSelectableFormat(name))
            return formats->GetVideoDataByName(name, format);
    }
    return timingFromRecord ? format.InitDataToDefaultFormat() : eERR_NOT_FOUND;
}

/// All values at once: the format's setters would judge each one against what is left of the old timing.
int TakeTiming(const Record& record, VideoFormat& format)
{
    if (!record.AllFinite({kFieldRate}) || !IsShowableAspectRatio(record[kFormatAspect]))
        return eERR_OUT_OF_RANGE;
    if (!VideoFormat::FormatGetVertFreqMinMax().Contains(record[kFieldRate]))
        return eERR_VIDFMT_VFREQ_CALC;

    tag_vidf row = format.Row();
    row.usiHorSyncPixels = record[kHSync];
    row.usiHorActivePixels = record[kHActive];
    row.usiHorFrPorchPixels = record[kHFrontPorch];
    row.usiHorTotalPixels = record[kHTotal];
    row.uliVertFreq = record[kFieldRate];
    row.usiVertSyncLines = record[kVSync];
    row.usiVertActiveLines = record[kVActive];
    row.usiVertFrPorchLines = record[kVFrontPorch];
    row.usiVertTotalLines = record[kVTotal];
    row.cHSyncPolarity = record[kHPolarity];
    row.cVSyncPolarity = record[kVPolarity];
    row.fAspectRatio = record[kFormatAspect];
    row.cInterlaced = record[kScan];
    row.fPixelClock =
        CalcPClkFromHtotVtotVFreq(row.cInterlaced, row.usiHorTotalPixels, row.usiVertTotalLines, row.uliVertFreq);
    row.uliHorFreq = CalcHorizontalFreq(row.usiHorTotalPixels, row.fPixelClock);

    int status = eSUCCESS;
    format = VideoFormat(row, &status);
    return status;
}

/// The controller takes its differences in 16 bits.
int Difference(int a, int b)
{
    return static_cast<int16_t>(a - b);
}

int TakeCropAndPan(const Record& record, const VideoFormat& format, InputSettings& settings)
{
    const int hCrop = std::max(Difference(format.FormatGetHorActivePixels(), record[kHActive]), 0);
    const int vCrop = std::max(Difference(format.FormatGetVertActiveLines(), record[kVActive]), 0);
    if (hCrop >= format.FormatGetHorActivePixels() || vCrop >= format.FormatGetVertActiveLines())
        return eERR_OUT_OF_RANGE;

    // A pan counts from the centre, to the right and upwards.
    const int right = Difference(CalcPos(record[kHTotal], record[kHActive], record[kHFrontPorch]),
                                 format.FormatGetHorPositionPixels());
    const int up = Difference(format.FormatGetVertPositionLines(),
                              CalcPos(record[kVTotal], record[kVActive], record[kVFrontPorch]));
    settings.SetHCrop(static_cast<uint16_t>(hCrop));
    settings.SetVCrop(static_cast<uint16_t>(vCrop));
    settings.SetHPan(static_cast<int16_t>(std::clamp(right, 0, hCrop) - hCrop / 2));
    settings.SetVPan(static_cast<int16_t>(std::clamp(up, -vCrop, 0) + vCrop / 2));
    return eSUCCESS;
}

// The ranges of the adjustment commands do not apply to these two: the controller has its own. The hardware words
// that the values become are limited where they are made.

int TakeDecoderColors(const Record& record, InputSettings& settings)
{
    if (!record.AllFinite({kDecoderContrast, kDecoderBrightness}) || !record.FitsInt(kDecoderHue) ||
        !record.FitsInt(kDecoderSaturation))
        return eERR_OUT_OF_RANGE;

    settings.SetContrast(record[kDecoderContrast]);
    settings.SetBrightness(record[kDecoderBrightness]);
    settings.SetHue(static_cast<int>(record[kDecoderHue]));
    settings.SetSaturation(static_cast<int>(record[kDecoderSaturation]));
    return eSUCCESS;
}

int TakeRgbColors(const Record& record, InputSettings& settings)
{
    if (!record.AllFinite({kRgbContrast, kRgbBrightness, kContrastRed, kContrastGreen, kContrastBlue, kBrightnessRed,
                           kBrightnessGreen, kBrightnessBlue}) ||
        !record.FitsInt(kRgbSaturation))
        return eERR_OUT_OF_RANGE;

    settings.SetContrast(record[kRgbContrast]);
    settings.SetBrightness(record[kRgbBrightness]);
    settings.SetContrastRed(record[kContrastRed]);
    settings.SetContrastGreen(record[kContrastGreen]);
    settings.SetContrastBlue(record[kContrastBlue]);
    settings.SetBrightnessRed(record[kBrightnessRed]);
    settings.SetBrightnessGreen(record[kBrightnessGreen]);
    settings.SetBrightnessBlue(record[kBrightnessBlue]);
    settings.SetSaturation(static_cast<int>(record[kRgbSaturation]));
    return eSUCCESS;
}

int TakeAdjustments(const Record& record, InputSettings& settings)
{
    // The controller's own range is unknown, so the window arithmetic is the limit.
    if (!IsShowableAspectRatio(record[kInputAspect]))
        return eERR_OUT_OF_RANGE;

    const Source source = record[kSource];
    settings.SetEDIDType(source == Source::DviDigital ? tag_eEdidInputType::Digital : tag_eEdidInputType::Analog);
    settings.SetSampleMode(record[kSampleMode]);
    settings.SetAspectRatio(record[kInputAspect]);
    settings.SetColorSpace(record[kColorSpace] != 0 ? eColorSpace::YCbCr : eColorSpace::RGB);
    return source == Source::Component || source == Source::Decoder ? TakeDecoderColors(record, settings)
                                                                    : TakeRgbColors(record, settings);
}

void LogRecord(const Record& record)
{
    DebugPrintf("ICDL: version %d, channel %d, format \"%s\", source type %d\r\n", record[kVersion], record[kChannel],
                record.FormatName().c_str(), ToInt(record[kSource]));
    DebugPrintf("ICDL: active %dx%d, polarities %c %c, aspect %g, scan %c\r\n", record[kHActive], record[kVActive],
                record[kHPolarity], record[kVPolarity], record[kFormatAspect], record[kScan]);
    DebugPrintf("ICDL: contrast %g, decoder brightness %g, saturation %g\r\n", record[kRgbContrast],
                record[kDecoderBrightness], record[kRgbSaturation]);
}

int DecodeRecord(const Record& record, DownloadedConfig& config)
{
    LogRecord(record);
    if (record[kVersion] != kRecordVersion) {
        ErrorPrintf("Version mismatch! Expect version %d\r\n", kRecordVersion);
        return eERR_NOT_APPLICABLE;
    }

    const eInputTypes type = InputType(record);
    const bool timingFromRecord = !KeepsStandardTiming(record, type);
    int status = FindBaseFormat(record, timingFromRecord, config.format);
    if (status < 0) {
        ErrorPrintf("ICDL: Unable to figure out VideoFormat sent %s, %d", record.FormatName().c_str(), status);
        return status;
    }

    config.settings.SetType(type);
    status = TakeAdjustments(record, config.settings);
    if (status < 0)
        return status;
    return timingFromRecord ? TakeTiming(record, config.format)
                            : TakeCropAndPan(record, config.format, config.settings);
}

} // namespace

bool BinDataPacketFound(std::span<const uint8_t> received, std::span<const uint8_t>* payload)
{
    if (!received.empty() && received.front() != kDownloadStartByte) {
        ErrorPrintf("BinDataPacketFound: didnt see SOH on index %d (0x%x)\r\n", 0, received.front());
    } else if (received.size() > kFrameSize) {
        const uint32_t length = LittleEndian(received.subspan(1, sizeof(uint32_t)));
        if (length != 0 && length <= received.size() - kFrameSize) {
            *payload = received.subspan(kHeaderSize, length);
            return true;
        }
        printf("Bytes received %zu, expect %llu\r\n", received.size(),
               static_cast<unsigned long long>(length) + kFrameSize);
    }
    printf("Bytes received %zu\r\n", received.size());
    return false;
}

uint64_t DeclaredPacketLength(std::span<const uint8_t> received)
{
    if (received.size() < kHeaderSize || received.front() != kDownloadStartByte)
        return 0;
    return uint64_t{LittleEndian(received.subspan(1, sizeof(uint32_t)))} + kFrameSize;
}

size_t DownloadPacketLength(std::span<const uint8_t> received)
{
    // A packet carries at least one byte inside its frame.
    const uint64_t declared = DeclaredPacketLength(received);
    return declared > kFrameSize && declared <= received.size() ? static_cast<size_t>(declared) : 0;
}

int DecodeDownloadPacket(std::span<const uint8_t> received, DownloadedConfig& config)
{
    std::span<const uint8_t> payload;
    if (!BinDataPacketFound(received, &payload) || payload.size() < kPayloadSize) {
        ErrorPrintf("ICDL: Data Packet is invalid!\r\n");
        return eERR_INVALID_RESPONSE;
    }
    if (payload.front() != kInputConfigDataType) {
        ErrorPrintf("ICDL: Data Type ID mismatch!\r\n");
        return eERR_INVALID_RESPONSE;
    }
    return DecodeRecord(Record(payload.subspan(1)), config);
}
