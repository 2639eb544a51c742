#include "video/VideoFormatsStd.h"

#include "common/SysErrors.h"
#include "util/SysPrint.h"
#include "video/VideoMisc.h"

#include <algorithm>
#include <span>

namespace {

constexpr double kRateToleranceHz = 0.03;

// The best guess: what counts as a signal, and how its tolerances widen.
constexpr uint32_t kMinLineFrequencyHz = 15000;
constexpr int kMinTotalLines = 500;
constexpr int kTolerancePasses = 30;
constexpr double kLineCountToleranceStep = 0.004;
constexpr float kFirstFrequencyTolerance = 0.005f;
constexpr double kFrequencyToleranceStep = 0.006;

template <typename Predicate>
std::optional<int> FindRow(std::span<const VideoFormat> formats, Predicate matches)
{
    const auto found = std::find_if(formats.begin(), formats.end(), matches);
    if (found == formats.end())
        return std::nullopt;
    return static_cast<int>(found - formats.begin());
}

std::optional<int> FindFittingRow(std::span<const VideoFormat> formats, tag_eConnectorType connector,
                                  const MeasuredTiming& measured, float tolV, float tolH)
{
    const bool comparePixels = MeasuresTotalPixels(connector) && measured.hTotal != 0;
    return FindRow(formats, [&](const VideoFormat& format) {
        const MeasuredTiming row = MeasuredTiming::Of(format);
        return vidinMatchBestGuessTiming(measured, row, tolV, tolH) &&
               (!comparePixels || row.hTotal == measured.hTotal);
    });
}

/// The 59.94 and 60 Hz variants of a format are neighbours, and both within the first tolerance of either.
int NearerOfNeighbours(std::span<const VideoFormat> formats, int index, tag_eConnectorType connector,
                       const MeasuredTiming& measured)
{
    if (index + 1 == static_cast<int>(formats.size()))
        return index;
    const MeasuredTiming row = MeasuredTiming::Of(formats[index]);
    const MeasuredTiming next = MeasuredTiming::Of(formats[index + 1]);
    const bool nextWins = vidinMatchTiming(measured, next, connector, eMatchTolerance::Narrow) &&
                          LineFrequencyDistance(measured, next) <= LineFrequencyDistance(measured, row);
    return nextWins ? index + 1 : index;
}

} // namespace

MeasuredTiming MeasuredTiming::Of(const VideoFormat& format)
{
    return {format.FormatGetHorTotalPixels(), format.FormatGetVertTotalLines(), format.FormatGetHorFreq(),
            format.FormatGetInterlaced()};
}

VideoFormatsStd::VideoFormatsStd(int* status)
{
    *status = eSUCCESS;
    m_formats.reserve(vidfDefaults.size());
    for (const tag_vidf& row : vidfDefaults) {
        int rowStatus = eSUCCESS;
        m_formats.emplace_back(row, &rowStatus);
        if (rowStatus < 0) {
            ErrorPrintf("VideoFormatsStd: Error! Unable to create entry %d, %s\r\n", GetTableSize() - 1, row.szName);
            *status = eERR_VIDFMT_INITIALIAZTION_ERR;
        }
    }
}

int VideoFormatsStd::GetVideoFormatByName(std::string_view name, VideoFormat& out) const
{
    int index = 0;
    if (!IsNameInStdFormatTable(name, &index)) {
        DebugPrintf("ERROR: Name %s is not in STD Format Table\r\n", std::string(name).c_str());
        return eERR_NOT_FOUND;
    }
    out = m_formats[index];
    return eSUCCESS;
}

int VideoFormatsStd::GetVideoFormatByIndex(int index, VideoFormat& out) const
{
    if (index < 0 || index >= GetTableSize()) {
        DebugPrintf("ERROR: Index %d is not in STD Format Table\r\n", index);
        return eERR_NOT_FOUND;
    }
    out = m_formats[index];
    return eSUCCESS;
}

int VideoFormatsStd::GetVideoFormatByFormatNumber(eVidFNumber number, VideoFormat& out) const
{
    if (number <= eVidFNumber::LastInvalid)
        return eERR_NOT_FOUND;
    const std::optional<int> index =
        FindRow(m_formats, [number](const VideoFormat& format) { return format.FormatGetVidFNumber() == number; });
    if (!index) {
        DebugPrintf("Format Number %d not in STD Table\r\n", ToInt(number));
        return eERR_NOT_FOUND;
    }
    out = m_formats[*index];
    return eSUCCESS;
}

bool VideoFormatsStd::IsNameInStdFormatTable(std::string_view name, int* index) const
{
    const std::optional<int> found =
        FindRow(m_formats, [name](const VideoFormat& format) { return name == format.FormatGetName(); });
    if (index)
        *index = found.value_or(0);
    return found.has_value();
}

int VideoFormatsStd::MatchToFormatWithName(std::string_view name) const
{
    return StdFormatNameIsInFormatTable(name) ? eSUCCESS : eERR_NOT_FOUND;
}

int VideoFormatsStd::GetFormatIndexWithH_V_FRate(int hActive, int vActive, float rate, char scan, int& index) const
{
    const std::optional<int> found = FindRow(m_formats, [&](const VideoFormat& format) {
        const double rowRate = format.FormatGetVertFreq();
        return format.FormatGetHorActivePixels() == hActive && format.FormatGetVertActiveLines() == vActive &&
               rowRate + kRateToleranceHz >= rate && rowRate - kRateToleranceHz <= rate &&
               vidinMatchInterlacedFlag(scan, format.FormatGetInterlaced());
    });
    if (!found)
        return eERR_NOT_FOUND;
    index = *found;
    return eSUCCESS;
}

int VideoFormatsStd::MatchToFormatWithH_V_FRate(int hActive, int vActive, float rate, char scan,
                                                std::string& name) const
{
    int index = 0;
    const int status = GetFormatIndexWithH_V_FRate(hActive, vActive, rate, scan, index);
    if (status == eSUCCESS)
        name = m_formats[index].FormatGetName();
    return status;
}

int VideoFormatsStd::MatchToFormatWithH_V_FRate(int hActive, int vActive, float rate, char scan,
                                                eVidFNumber& number) const
{
    int index = 0;
    const int status = GetFormatIndexWithH_V_FRate(hActive, vActive, rate, scan, index);
    if (status == eSUCCESS)
        number = m_formats[index].FormatGetVidFNumber();
    return status;
}

std::vector<FormatListEntry> VideoFormatsStd::GetNameList(uint16_t mask) const
{
    std::vector<FormatListEntry> list;
    for (int index = 0; index < GetTableSize(); ++index) {
        if (m_formats[index].FormatGetValidMask() & mask)
            list.push_back({index, m_formats[index].FormatGetName()});
    }
    return list;
}

std::optional<FormatGuess> VideoFormatsStd::BestGuessToFormatTolerance(tag_eConnectorType connector,
                                                                       const MeasuredTiming& measured) const
{
    if (measured.hFreq < kMinLineFrequencyHz || measured.vTotal < kMinTotalLines)
        return std::nullopt;

    // The line count is the more reliable measurement, so its tolerance is the last to widen.
    float tolV = 0;
    for (int passV = 0; passV < kTolerancePasses; ++passV, tolV += kLineCountToleranceStep) {
        float tolH = kFirstFrequencyTolerance;
        for (int passH = 0; passH < kTolerancePasses; ++passH, tolH += kFrequencyToleranceStep) {
            const std::optional<int> found = FindFittingRow(m_formats, connector, measured, tolV, tolH);
            if (!found)
                continue;
            const bool exact = passV == 0 && passH == 0;
            const int index = exact ? NearerOfNeighbours(m_formats, *found, connector, measured) : *found;
            return FormatGuess{m_formats[index].FormatGetName(), exact};
        }
    }

    DebugPrintf("Failed Best Guess(0): HFreq %u, VTotal %d, Interlace %c\r\n", measured.hFreq, measured.vTotal,
                measured.scan);
    return std::nullopt;
}
