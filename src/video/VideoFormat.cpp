#include "video/VideoFormat.h"

#include "common/SysErrors.h"
#include "util/SysPrint.h"
#include "util/Text.h"
#include "util/Truncate.h"
#include "video/VideoFormatsMgr.h"
#include "video/VideoMisc.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

static_assert(sizeof(tag_sVideoStruct) == 84);

namespace {

constexpr int kMaxTotal = 16383;
constexpr float kClockToleranceMHz = 0.2f;
constexpr int kLineFrequencyToleranceHz = 1000;

/// How a value out of range is reported. The message takes the value and the two limits.
struct Refusal {
    int code;
    const char* message;
};

/// What differs between the horizontal and the vertical timing.
struct Axis {
    char letter;
    uint16_t tag_vidf::*sync;
    uint16_t tag_vidf::*active;
    uint16_t tag_vidf::*frontPorch;
    uint16_t tag_vidf::*total;
    Refusal badSync;
    Refusal badActive;
    Refusal badTotal;
    Refusal badPosition;
    Refusal badSum; ///< this message takes no arguments
};

constexpr Axis kHorizontal = {
    .letter = 'H',
    .sync = &tag_vidf::usiHorSyncPixels,
    .active = &tag_vidf::usiHorActivePixels,
    .frontPorch = &tag_vidf::usiHorFrPorchPixels,
    .total = &tag_vidf::usiHorTotalPixels,
    .badSync = {eERR_VIDFMT_HSYNC_CALC, "VideoFormat: %d out of range. HSYNC pixels[%d...%d]\r\n"},
    .badActive = {eERR_VIDFMT_HACTIVE_CALC, "VideoFormat: %d out of range. HActive pixels[%d...%d]\r\n"},
    .badTotal = {eERR_VIDFMT_HTOTAL_CALC, "VideoFormat: %d out of range. HTOTAL pixels[%d...%d]\r\n"},
    .badPosition = {eERR_VIDFMT_HPOSITION_CALC, "VideoFormat: %d out of range. HPOS pixels[%d...%d]\r\n"},
    .badSum = {eERR_VIDFMT_INITIAL_H_VALUES,
               "VideoFormat: Horizontal Total less than hact + hfp + hsync Check Failed...\r\n"},
};

constexpr Axis kVertical = {
    .letter = 'V',
    .sync = &tag_vidf::usiVertSyncLines,
    .active = &tag_vidf::usiVertActiveLines,
    .frontPorch = &tag_vidf::usiVertFrPorchLines,
    .total = &tag_vidf::usiVertTotalLines,
    .badSync = {eERR_VIDFMT_VSYNC_CALC, "VideoFormat: %d out of range. VSync pixels[%d...%d]\r\n"},
    .badActive = {eERR_VIDFMT_VACTIVE_CALC, "VideoFormat: %d out of range.\r\nVActive Lines[%d...%d]\r\n"},
    .badTotal = {eERR_VIDFMT_VTOTAL_CALC, "VideoFormat: %d out of range. VTOTAL pixels[%d...%d]\r\n"},
    .badPosition = {eERR_VIDFMT_VPOSITION_CALC, "VideoFormat: %d out of range. Vertical Position lines[%d...%d]\r\n"},
    .badSum = {eERR_VIDFMT_INITIAL_V_VALUES,
               "VideoFormat: Vertical Total less than vact + vfp + vsync Check Failed...\r\n"},
};

int Position(const tag_vidf& row, const Axis& axis)
{
    return CalcPos(row.*axis.total, row.*axis.active, row.*axis.frontPorch);
}

FormatRange<int> SyncRange(const tag_vidf& row, const Axis& axis)
{
    return {1, Position(row, axis)};
}

FormatRange<int> ActiveRange(const tag_vidf& row, const Axis& axis)
{
    return {1, std::clamp(row.*axis.active + row.*axis.frontPorch, 1, kMaxActiveCount)};
}

FormatRange<int> TotalRange(const tag_vidf& row, const Axis& axis)
{
    return {row.*axis.active + Position(row, axis), kMaxTotal};
}

FormatRange<int> PositionRange(const tag_vidf& row, const Axis& axis)
{
    return {row.*axis.sync, row.*axis.total - row.*axis.active};
}

int Validate(int value, FormatRange<int> range, const Refusal& refusal)
{
    if (range.Contains(value))
        return eSUCCESS;
    ErrorPrintf(refusal.message, value, range.min, range.max);
    return refusal.code;
}

/// Gives the front porch what total and active leave beside that position.
void PlaceAt(tag_vidf& row, const Axis& axis, int position)
{
    row.*axis.frontPorch = std::max(row.*axis.total - row.*axis.active - position, 0);
}

int SetSync(tag_vidf& row, const Axis& axis, int sync)
{
    if (const int status = Validate(sync, SyncRange(row, axis), axis.badSync))
        return status;
    row.*axis.sync = sync;
    return eSUCCESS;
}

int SetActive(tag_vidf& row, const Axis& axis, int active)
{
    if (const int status = Validate(active, ActiveRange(row, axis), axis.badActive))
        return status;
    const int position = Position(row, axis);
    row.*axis.active = active;
    PlaceAt(row, axis, position);
    return eSUCCESS;
}

void RecomputeClocks(tag_vidf& row)
{
    row.fPixelClock =
        CalcPClkFromHtotVtotVFreq(row.cInterlaced, row.usiHorTotalPixels, row.usiVertTotalLines, row.uliVertFreq);
    row.uliHorFreq = CalcHorizontalFreq(row.usiHorTotalPixels, row.fPixelClock);
}

int SetTotal(tag_vidf& row, const Axis& axis, int total)
{
    if (const int status = Validate(total, TotalRange(row, axis), axis.badTotal))
        return status;
    const int position = Position(row, axis);
    row.*axis.total = total;
    PlaceAt(row, axis, position);
    RecomputeClocks(row);
    return eSUCCESS;
}

int SetPosition(tag_vidf& row, const Axis& axis, int position)
{
    if (const int status = Validate(position, PositionRange(row, axis), axis.badPosition))
        return status;
    PlaceAt(row, axis, position);
    return eSUCCESS;
}

/// Each failing check replaces `status`.
void CheckCounts(const tag_vidf& row, const Axis& axis, int& status)
{
    const auto check = [&](const char* quantity, int value, FormatRange<int> range, const Refusal& refusal) {
        if (range.Contains(value))
            return;
        ErrorPrintf("VideoFormat: %c%s check Failed... %d\r\n", axis.letter, quantity, value);
        status = refusal.code;
    };
    check("Total", row.*axis.total, TotalRange(row, axis), axis.badTotal);
    check("Active", row.*axis.active, ActiveRange(row, axis), axis.badActive);
    check("Sync", row.*axis.sync, SyncRange(row, axis), axis.badSync);
}

void CheckSum(const tag_vidf& row, const Axis& axis, int& status)
{
    const int sum = row.*axis.active + row.*axis.frontPorch + row.*axis.sync;
    if (row.*axis.total >= sum)
        return;
    const char letter = axis.letter;
    ErrorPrintf("%s", axis.badSum.message);
    ErrorPrintf("%cTotal is %d  %cAct(%d)+%cFP(%d)+%cSync(%d) is %d\r\n", letter, row.*axis.total, letter,
                row.*axis.active, letter, row.*axis.frontPorch, letter, row.*axis.sync, sum);
    status = axis.badSum.code;
}

bool IsPolarity(char letter)
{
    return letter == kPolarityNegative || letter == kPolarityPositive;
}

bool IsScanType(char letter)
{
    return letter == kScanProgressive || letter == kScanInterlaced || letter == kScanSegmented;
}

/// `message` takes the name, its length and the two limits.
int ValidateName(std::string_view name, const char* message)
{
    constexpr FormatRange<int> range = VideoFormat::FormatGetNameMinMax();
    const int length = static_cast<int>(name.size());
    if (range.Contains(length))
        return eSUCCESS;
    ErrorPrintf(message, std::string(name).c_str(), length, range.min, range.max);
    return eERR_VIDFMT_NAME_SIZE;
}

void Report(int* destination, int status)
{
    if (destination)
        *destination = status;
}

int EvenBelow(int count)
{
    return count & ~1;
}

} // namespace

VideoFormat::VideoFormat()
{
    InitData();
}

VideoFormat::VideoFormat(const tag_vidf& row, int* status) : m_row(row)
{
    const std::string_view name(row.szName, strnlen(row.szName, sizeof row.szName));
    m_row.szName[kMaxFormatNameLength] = '\0';
    const int result = ValidateName(name, "VideoFormat: Name %s out of range (%d). [%d...%d]\r\n");
    Report(status, result != eSUCCESS ? result : CheckMinMaxAll());
}

VideoFormat::VideoFormat(std::string_view name, int* status) : VideoFormat()
{
    int result = ValidateName(name, "VideoFormat: Name %s out of range (%d). Range [%d...%d]\r\n");
    if (result == eSUCCESS)
        result = GetVideoFormatMgr()->GetVideoDataByName(name, *this);
    if (result < 0)
        ErrorPrintf("VideoFormat: Constructor for %s (%d).\r\n", std::string(name).c_str(), result);
    Report(status, result);
}

VideoFormat::VideoFormat(int index, int* status) : VideoFormat()
{
    int result = Validate(index, {0, kStandardFormatCount},
                          {eERR_OUT_OF_RANGE, "VideoFormat: Index out of range (%d). Range [%d...%d]\r\n"});
    if (result == eSUCCESS)
        result = GetVideoFormatMgr()->GetVideoDataByIndex(index, *this);
    if (result < 0)
        ErrorPrintf("VideoFormat: Constructor for Index %d (%d).\r\n", index, result);
    Report(status, result);
}

VideoFormat::VideoFormat(const ticpp::Node& parent, int* status) : VideoFormat()
{
    Report(status, LoadData(parent));
}

void VideoFormat::InitData()
{
    m_row = {};
    FormatSetName("Empty");
    for (const Axis* axis : {&kHorizontal, &kVertical})
        m_row.*axis->sync = m_row.*axis->active = m_row.*axis->total = 1;
    m_row.uliVertFreq = FormatGetVertFreqMinMax().min;
    m_row.cHSyncPolarity = m_row.cVSyncPolarity = kPolarityPositive;
    m_row.cInterlaced = kScanProgressive;
    CalcPixelClk();
}

int VideoFormat::InitDataToDefaultFormat()
{
    VideoFormat standard;
    const int status = GetVideoFormatMgr()->GetVideoDataByFormatNumber(eVidFNumber::XGA60, standard);
    if (status < 0) {
        ErrorPrintf("InitDataToDefaultFormat failed\n");
        return status;
    }
    return FormatSetAllData(standard);
}

int VideoFormat::FormatSetAllData(const VideoFormat& source)
{
    tag_vidf row = source.m_row;
    if (FormatSetName(row.szName) < 0) {
        ErrorPrintf("VideoFormat: FormatSetAllData FormatSetName() failed\n");
        std::memcpy(row.szName, m_row.szName, sizeof row.szName);
    }
    row.usiValidMask = m_row.usiValidMask;
    m_row = row;
    return eSUCCESS;
}

int VideoFormat::CheckMinMaxAll() const
{
    int status = eSUCCESS;
    CheckCounts(m_row, kHorizontal, status);
    CheckCounts(m_row, kVertical, status);
    if (status == eSUCCESS)
        status = CheckClkFrequencies();

    const auto check = [&status](bool good, int code, const char* message, auto value) {
        if (good)
            return;
        ErrorPrintf(message, value);
        status = code;
    };
    check(IsPolarity(m_row.cHSyncPolarity), eERR_VIDFMT_HPOLARITY, "VideoFormat: HSyncPolarity Check Failed... %c\r\n",
          m_row.cHSyncPolarity);
    check(IsPolarity(m_row.cVSyncPolarity), eERR_VIDFMT_VPOLARITY, "VideoFormat: VSyncPolarity Check Failed... %c\r\n",
          m_row.cVSyncPolarity);
    check(FormatGetAspectRatioMinMax().Contains(m_row.fAspectRatio), eERR_VIDFMT_ASPECT_RATIO,
          "VideoFormat: Aspect Ratio check Failed... %0.6f\r\n", m_row.fAspectRatio);
    check(m_row.eType <= eFormatType::Computer, eERR_VIDFMT_TYPE, "VideoFormat: Type check Failed... 0x%02X\r\n",
          ToInt(m_row.eType));
    check(IsScanType(m_row.cInterlaced), eERR_VIDFMT_INTERLACED, "VideoFormat: Interlaced Check Failed... %c\r\n",
          m_row.cInterlaced);

    CheckSum(m_row, kHorizontal, status);
    CheckSum(m_row, kVertical, status);
    return status;
}

int VideoFormat::CheckClkFrequencies() const
{
    const auto isFarFrom = [this](float clock) {
        return m_row.fPixelClock < clock - kClockToleranceMHz || m_row.fPixelClock > clock + kClockToleranceMHz;
    };
    const float fromRate = CalcPClkFromHtotVtotVFreq(m_row.cInterlaced, m_row.usiHorTotalPixels,
                                                     m_row.usiVertTotalLines, m_row.uliVertFreq);
    const float fromLines = static_cast<float>(m_row.uliHorFreq) * m_row.usiHorTotalPixels / 1e6f;
    if (isFarFrom(fromRate) && isFarFrom(fromLines))
        printf("WARNING: %s, Pixel Clock Check: vidf=%0.4f, calc=%0.4f\r\n", m_row.szName, m_row.fPixelClock,
               fromLines);

    const uint32_t lineFrequency = CalcHorizontalFreq(m_row.usiHorTotalPixels, m_row.fPixelClock);
    if (std::abs(int64_t{m_row.uliHorFreq} - lineFrequency) > kLineFrequencyToleranceHz) {
        ErrorPrintf("VideoFormat: HFreq Check:  vidf %u, calc %u\r\n", m_row.uliHorFreq, lineFrequency);
        return eERR_VIDFMT_VFREQ_CALC;
    }
    return eSUCCESS;
}

bool VideoFormat::IsSDFormat() const
{
    return m_row.eType == eFormatType::SDInterlaced || m_row.eType == eFormatType::SDProgressive;
}

int VideoFormat::FormatGetHorPositionPixels() const
{
    return Position(m_row, kHorizontal);
}

FormatRange<int> VideoFormat::FormatGetHorSyncPixelsMinMax() const
{
    return SyncRange(m_row, kHorizontal);
}

FormatRange<int> VideoFormat::FormatGetHorActivePixelsMinMax() const
{
    return ActiveRange(m_row, kHorizontal);
}

FormatRange<int> VideoFormat::FormatGetHorTotalPixelsMinMax() const
{
    return TotalRange(m_row, kHorizontal);
}

FormatRange<int> VideoFormat::FormatGetHPosMinMax() const
{
    return PositionRange(m_row, kHorizontal);
}

int VideoFormat::FormatSetHorSyncPixels(int pixels)
{
    return SetSync(m_row, kHorizontal, pixels);
}

int VideoFormat::FormatSetHorActivePixels(int pixels)
{
    return SetActive(m_row, kHorizontal, pixels);
}

int VideoFormat::FormatSetHorTotalPixels(int pixels)
{
    return SetTotal(m_row, kHorizontal, pixels);
}

int VideoFormat::FormatSetHorPositionPixels(int pixels)
{
    return SetPosition(m_row, kHorizontal, pixels);
}

int VideoFormat::FormatGetVertPositionLines() const
{
    return Position(m_row, kVertical);
}

FormatRange<int> VideoFormat::FormatGetVertSyncLinesMinMax() const
{
    return SyncRange(m_row, kVertical);
}

FormatRange<int> VideoFormat::FormatGetVertActiveLinesMinMax() const
{
    return ActiveRange(m_row, kVertical);
}

FormatRange<int> VideoFormat::FormatGetVertTotalLinesMinMax() const
{
    return TotalRange(m_row, kVertical);
}

FormatRange<int> VideoFormat::FormatGetVPosMinMax() const
{
    return PositionRange(m_row, kVertical);
}

int VideoFormat::FormatSetVertSyncLines(int lines)
{
    return SetSync(m_row, kVertical, lines);
}

int VideoFormat::FormatSetVertActiveLines(int lines)
{
    return SetActive(m_row, kVertical, lines);
}

int VideoFormat::FormatSetVertTotalLines(int lines)
{
    return SetTotal(m_row, kVertical, lines);
}

int VideoFormat::FormatSetVertPositionLines(int lines)
{
    return SetPosition(m_row, kVertical, lines);
}

int VideoFormat::FormatSetName(std::string_view text)
{
    if (const int status = ValidateName(text, "VideoFormat: %s len out of range(%d). Range[%d...%d]\r\n"))
        return status;
    // A stored configuration's file may hold any name, and the replies quote it.
    const std::string name = Printable(std::string(text));
    std::memmove(m_row.szName, name.data(), name.size());
    std::fill(m_row.szName + name.size(), std::end(m_row.szName), '\0');
    return eSUCCESS;
}

int VideoFormat::FormatSetVertFreq(float hertz)
{
    constexpr FormatRange<float> range = FormatGetVertFreqMinMax();
    if (!range.Contains(hertz)) {
        ErrorPrintf("VideoFormat: %0.2f out of range.\r\n VertFreq[%0.2f...%0.2f]\r\n", hertz, range.min, range.max);
        return eERR_VIDFMT_VFREQ_CALC;
    }
    m_row.uliVertFreq = hertz;
    CalcPixelClk();
    return eSUCCESS;
}

int VideoFormat::FormatSetHSyncPolarity(char polarity)
{
    if (!IsPolarity(polarity)) {
        ErrorPrintf("VideoFormat: %c out of range. Horizontal Polarity [N or P]\r\n", polarity);
        return eERR_VIDFMT_HPOLARITY;
    }
    m_row.cHSyncPolarity = polarity;
    return eSUCCESS;
}

int VideoFormat::FormatSetVSyncPolarity(char polarity)
{
    if (!IsPolarity(polarity)) {
        ErrorPrintf("VideoFormat: %c out of range. Vertical Polarity [N or P]\r\n", polarity);
        return eERR_VIDFMT_VPOLARITY;
    }
    m_row.cVSyncPolarity = polarity;
    return eSUCCESS;
}

int VideoFormat::FormatSetAspectRatio(float ratio)
{
    constexpr FormatRange<float> range = FormatGetAspectRatioMinMax();
    if (!range.Contains(ratio)) {
        ErrorPrintf("VideoFormat: %0.2f out of range. AspectRatio [%02f...%02f]\r\n", ratio, range.min, range.max);
        return eERR_VIDFMT_ASPECT_RATIO;
    }
    m_row.fAspectRatio = ratio;
    return eSUCCESS;
}

int VideoFormat::FormatSetInterlaced(char scan)
{
    if (!IsScanType(scan)) {
        ErrorPrintf("VideoFormat: Interlaced flag %c out of range. [I/P/S]\r\n", scan);
        return eERR_VIDFMT_INTERLACED;
    }
    m_row.cInterlaced = scan;
    CalcPixelClk();
    return eSUCCESS;
}

int VideoFormat::FormatSetHorFrPorchPixels(uint16_t pixels)
{
    m_row.usiHorFrPorchPixels = pixels;
    return eSUCCESS;
}

int VideoFormat::FormatSetVertFrPorchLines(uint16_t lines)
{
    m_row.usiVertFrPorchLines = lines;
    return eSUCCESS;
}

void VideoFormat::CalcPixelClk()
{
    RecomputeClocks(m_row);
}

float VideoFormat::SetToMaxSampleClock(int maxTotal, int maxClockHz)
{
    if (m_row.uliHorFreq == 0 || m_row.usiHorTotalPixels == 0 || m_row.usiHorActivePixels == 0)
        return 1;

    const float oldTotal = m_row.usiHorTotalPixels;
    int total = std::min(EvenBelow(static_cast<int>(maxClockHz / m_row.uliHorFreq)), maxTotal);
    float ratio = static_cast<float>(total) / oldTotal;

    const float maxRatio = static_cast<float>(kMaxActiveCount) / m_row.usiHorActivePixels;
    if (ratio > maxRatio) {
        printf("Sample rate ratio %f > max ratio %f, reduce to max\n", ratio, maxRatio);
        ratio = maxRatio;
        total = EvenBelow(Truncate<int>(oldTotal * ratio));
    }

    const int pathLimit = GetHorTotalPixelsMinMax(*this).max;
    if (total > pathLimit) {
        total = pathLimit;
        ratio = static_cast<float>(total) / oldTotal;
        printf("HTotal was greater than max %d. Reduced ratio to %f\n", pathLimit, ratio);
    }

    m_row.usiHorTotalPixels = total;
    for (const auto count : {kHorizontal.frontPorch, kHorizontal.sync, kHorizontal.active})
        m_row.*count = Truncate<uint16_t>(m_row.*count * ratio);
    m_row.fPixelClock *= ratio;
    return ratio;
}
