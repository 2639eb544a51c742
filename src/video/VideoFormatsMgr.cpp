#include "video/VideoFormatsMgr.h"

#include "util/SysPrint.h"

#include <cctype>

namespace {
constexpr int kFirstRealFormat = 1;
}

VideoFormatsMgr* GetVideoFormatMgr()
{
    static auto* const instance = new VideoFormatsMgr;
    return instance;
}

VideoFormatsMgr::VideoFormatsMgr()
{
    if (m_buildStatus < 0)
        ErrorPrintf("FormatsMgr: VideoFormatsStd failed creation.\r\n");
    else
        DebugPrintf("FormatsMgr: VideoFormatsStd created.\r\n");
}

bool VideoFormatsMgr::IsNameInStdFormatTable(std::string_view name, int* index) const
{
    return m_standard.IsNameInStdFormatTable(name, index);
}

bool VideoFormatsMgr::IsSelectableFormat(std::string_view name) const
{
    int index = 0;
    return IsNameInStdFormatTable(name, &index) && index >= kFirstRealFormat;
}

int VideoFormatsMgr::GetVideoDataByName(std::string_view name, VideoFormat& out) const
{
    VideoFormat found;
    const int status = m_standard.GetVideoFormatByName(name, found);
    return status < 0 ? status : out.FormatSetAllData(found);
}

int VideoFormatsMgr::GetVideoDataByIndex(int index, VideoFormat& out) const
{
    if (index < kFirstRealFormat || index >= GetStandardFormatsSize()) {
        ErrorPrintf("FormatsMgr: Retrieving index \"%d\" format data\r\n", index);
        return eERR_NOT_FOUND;
    }
    VideoFormat found;
    const int status = m_standard.GetVideoFormatByIndex(index, found);
    return status < 0 ? status : out.FormatSetAllData(found);
}

int VideoFormatsMgr::GetVideoDataByFormatNumber(eVidFNumber number, VideoFormat& out) const
{
    const int status = m_standard.GetVideoFormatByFormatNumber(number, out);
    if (status < 0 && number > eVidFNumber::LastInvalid)
        ErrorPrintf("Format %d not found in table\n", ToInt(number));
    return status;
}

int VideoFormatsMgr::MatchToFormatWithH_V_FRate(int hActive, int vActive, float rate, char scan,
                                                std::string& name) const
{
    const auto upperCase = static_cast<char>(std::toupper(static_cast<unsigned char>(scan)));
    return m_standard.MatchToFormatWithH_V_FRate(hActive, vActive, rate, upperCase, name);
}

eVidFNumber VideoFormatsMgr::GetVidFNumberWithH_V_FRate(int hActive, int vActive, float rate, char scan) const
{
    eVidFNumber number = eVidFNumber::NoMatch;
    m_standard.MatchToFormatWithH_V_FRate(hActive, vActive, rate, scan, number);
    return number;
}

std::optional<FormatGuess> VideoFormatsMgr::BestGuessToFormatTolerance(tag_eConnectorType connector,
                                                                       const MeasuredTiming& measured) const
{
    return m_standard.BestGuessToFormatTolerance(connector, measured);
}
