#pragma once

#include "common/VideoTypes.h"
#include "video/VideoFormat.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The two formats that go through a video decoder.
constexpr const char* kNtscName = "NTSC (480i)";
constexpr const char* kPalName = "PAL (576i)";

constexpr int kStandardFormatCount = 141;
constexpr const char* kDefaultFormatName = "1024x768 @60";

/// Every format that the unit knows. Row 0, "Invalid Signal", is a placeholder. The order is behaviour: commands select
/// formats by their index, and of several rows that fit a measurement the first wins.
extern const std::array<tag_vidf, kStandardFormatCount> vidfDefaults;

/// What can be measured of a signal.
struct MeasuredTiming {
    int hTotal = 0; ///< 0 where unknown
    int vTotal = 0;
    uint32_t hFreq = 0; ///< Hz
    char scan = kScanProgressive;

    /// What measuring a signal of this format would give.
    static MeasuredTiming Of(const VideoFormat& format);
};

struct FormatListEntry {
    int index;
    std::string name;
};

struct FormatGuess {
    std::string name;
    bool exact; ///< equal total lines, and the line frequency within 0.5 %
};

/// The standard formats and the searches among them. Never changes once built. Reached through VideoFormatsMgr.
class VideoFormatsStd {
public:
    explicit VideoFormatsStd(int* status);

    int GetTableSize() const { return static_cast<int>(m_formats.size()); }

    // These copy the whole record. 0, or eERR_NOT_FOUND with `out` unchanged.
    int GetVideoFormatByName(std::string_view name, VideoFormat& out) const;
    int GetVideoFormatByIndex(int index, VideoFormat& out) const;
    int GetVideoFormatByFormatNumber(eVidFNumber number, VideoFormat& out) const;

    bool StdFormatNameIsInFormatTable(std::string_view name) const { return IsNameInStdFormatTable(name, nullptr); }
    bool IsNameInStdFormatTable(std::string_view name, int* index) const;
    int MatchToFormatWithName(std::string_view name) const;

    // The first row of that active size and scan whose rate is within 0.03 Hz. 0 or eERR_NOT_FOUND.
    int GetFormatIndexWithH_V_FRate(int hActive, int vActive, float rate, char scan, int& index) const;
    int MatchToFormatWithH_V_FRate(int hActive, int vActive, float rate, char scan, std::string& name) const;
    int MatchToFormatWithH_V_FRate(int hActive, int vActive, float rate, char scan, eVidFNumber& number) const;

    std::vector<FormatListEntry> GetNameList(uint16_t mask) const;
    std::optional<FormatGuess> BestGuessToFormatTolerance(tag_eConnectorType connector,
                                                          const MeasuredTiming& measured) const;

private:
    std::vector<VideoFormat> m_formats;
};
