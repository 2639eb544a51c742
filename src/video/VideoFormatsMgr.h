#pragma once

#include "common/SysErrors.h"
#include "video/VideoFormatsStd.h"

/// The entry point to the format table; usable from any thread. Names match exactly.
/// A lookup returns 0, or eERR_NOT_FOUND with its result argument unchanged.
class VideoFormatsMgr {
public:
    VideoFormatsMgr();

    int GetStandardFormatsSize() const { return m_standard.GetTableSize(); }

    /// Also true for the placeholder in row 0. `index` receives the row, or 0.
    bool IsNameInStdFormatTable(std::string_view name, int* index = nullptr) const;

    /// True for the name of a real format, which is any row but the placeholder: the test for a name from outside.
    bool IsSelectableFormat(std::string_view name) const;

    int GetVideoDataByName(std::string_view name, VideoFormat& out) const;
    int GetVideoDataByIndex(int index, VideoFormat& out) const; ///< from 1
    int GetVideoDataByFormatNumber(eVidFNumber number, VideoFormat& out) const;

    /// The rows that are in any of the lists of `mask` (kList... bits), in table order.
    std::vector<FormatListEntry> GetStdFormatsList(uint16_t mask) const { return m_standard.GetNameList(mask); }

    int MatchToFormatWithName(std::string_view name) const { return m_standard.MatchToFormatWithName(name); }

    /// Takes the scan letter in either case.
    int MatchToFormatWithH_V_FRate(int hActive, int vActive, float rate, char scan, std::string& name) const;

    /// eVidFNumber::NoMatch when no row matches.
    eVidFNumber GetVidFNumberWithH_V_FRate(int hActive, int vActive, float rate, char scan) const;

    /// The row that fits a measurement best, if any comes near.
    std::optional<FormatGuess> BestGuessToFormatTolerance(tag_eConnectorType connector,
                                                          const MeasuredTiming& measured) const;

    // This unit keeps no formats of the user's own.
    int GetCustomFormatsList() const { return eERR_MISSING_OBJECT; }
    int GetCustomFormatsSize() const { return eERR_MISSING_OBJECT; }
    int SaveCustomVideoFormat(const VideoFormat&) const { return eERR_MISSING_OBJECT; }
    int DeleteCustomVideoFormat(std::string_view) const { return eERR_MISSING_OBJECT; }
    int DeleteAllCustomVideoFormats() const { return eERR_MISSING_OBJECT; }
    int BestGuessToCustomFormatTolerance(const MeasuredTiming&) const { return eERR_MISSING_OBJECT; }
    int PrintCustomFormatsTable() const { return eERR_MISSING_OBJECT; }
    bool IsNameInCustomFormatsTable(std::string_view) const { return false; }

private:
    int m_buildStatus = eSUCCESS;
    VideoFormatsStd m_standard{&m_buildStatus};
};

VideoFormatsMgr* GetVideoFormatMgr();
