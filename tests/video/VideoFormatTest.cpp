// The timing record, its XML element and the table of standard formats.

#include "settings/ticpp.h"
#include "support/BoardTest.h"
#include "support/Printed.h"
#include "video/VideoFormatsMgr.h"

#include <gmock/gmock.h>

#include <cstring>
#include <set>

using testing::HasSubstr;

namespace {

using FormatTable = BoardTest;
using FormatRecord = BoardTest;
using FormatXml = BoardTest;

std::string XmlOf(const VideoFormat& format)
{
    const ticpp::Document document;
    EXPECT_EQ(format.SaveData(document), eSUCCESS);
    return document.Print();
}

/// Gives an element another text, or without one takes the element out.
std::string Edited(std::string xml, const std::string& element, const char* text = nullptr)
{
    // The angle brackets keep VSync from matching VSyncPolarity. The element must be present:
    // otherwise start is npos and replace throws std::out_of_range.
    const std::string open = "<" + element + ">";
    const std::string close = "</" + element + ">";
    const size_t start = xml.find(open);
    return xml.replace(start, xml.find(close) + close.size() - start, text ? open + text + close : "");
}

} // namespace

TEST_F(FormatTable, EveryRowAgreesWithItselfAndHasItsOwnNameAndNumber)
{
    std::set<std::string> names;
    std::set<eVidFNumber> numbers;
    for (const tag_vidf& row : vidfDefaults) {
        SCOPED_TRACE(row.szName);
        int status = eERR_FAILED;
        EXPECT_EQ(Printed([&] { VideoFormat format(row, &status); }), "");
        EXPECT_EQ(status, eSUCCESS);
        EXPECT_TRUE(names.insert(row.szName).second);
        EXPECT_TRUE(numbers.insert(row.eFormatNumber).second);
        // The first row is excused from the frequency arithmetic only, so this skip must stay
        // below the name and number checks.
        if (&row == &vidfDefaults.front())
            continue;
        // Any scan but progressive counts two vertical periods per frame: 1920x1080i @59.94 gives
        // 33716 * 2 / 1125 = 59.9396, within 0.2 of its stored 59.94006.
        const int fields = row.cInterlaced == kScanProgressive ? 1 : 2;
        EXPECT_NEAR(double(row.uliHorFreq) * fields / row.usiVertTotalLines, row.uliVertFreq, 0.2);
        EXPECT_NEAR(double(row.uliHorFreq) * row.usiHorTotalPixels / 1e6, row.fPixelClock, 0.2);
    }
}

TEST_F(FormatTable, OffersEachListItsFormats)
{
    // Adding kListOutput3G raises the output count from 121 to 126, so one matching bit is enough
    // to list a row, and a mask of 0 lists none.
    const std::pair<uint16_t, size_t> lists[] = {
        {kListAnalogInput, 119},
        {kListDecoderInput, 2},
        {kListSdiInput, 39},
        {kListDviInput, 134},
        {kListEdid, 134},
        {kListOutput, 121},
        {kListOutput | kListOutput3G, 126},
        {0, 0},
    };
    for (const auto& [mask, count] : lists)
        EXPECT_EQ(GetVideoFormatMgr()->GetStdFormatsList(mask).size(), count) << mask;

    // The index is 4 in a list of two entries: it is not a position in the returned list.
    const FormatListEntry pal = GetVideoFormatMgr()->GetStdFormatsList(kListDecoderInput).back();
    EXPECT_EQ(pal.index, 4);
    EXPECT_EQ(pal.name, "PAL (576i)");
}

TEST_F(FormatTable, ThePlaceholderHasANameButCannotBeSelected)
{
    const VideoFormatsMgr* formats = GetVideoFormatMgr();
    EXPECT_TRUE(formats->IsNameInStdFormatTable("Invalid Signal"));
    EXPECT_FALSE(formats->IsSelectableFormat("Invalid Signal"));
    // Spacing is part of the name: this one has two spaces before the @, and the form with one is
    // refused.
    EXPECT_TRUE(formats->IsSelectableFormat("1366x768  @50"));
    EXPECT_FALSE(formats->IsSelectableFormat("1366x768 @50"));

    // Filled first, so the last check can show that failed lookups leave the caller's record as it
    // was.
    VideoFormat format("PAL (576i)");
    EXPECT_EQ(formats->GetVideoDataByFormatNumber(eVidFNumber::None, format), eERR_NOT_FOUND);
    EXPECT_EQ(formats->GetVideoDataByFormatNumber(eVidFNumber{9999}, format), eERR_NOT_FOUND);
    EXPECT_STREQ(format.FormatGetName(), "PAL (576i)");
}

TEST_F(FormatTable, FindsAFormatBySizeAndRate)
{
    const VideoFormatsMgr* formats = GetVideoFormatMgr();
    // 59.965 is 0.025 from 59.94 and 0.035 from 60, and the nearer format is returned; 59.90 is
    // 0.04 from 59.94 and finds nothing.
    EXPECT_EQ(formats->GetVidFNumberWithH_V_FRate(1920, 1080, 59.965f, 'I'), eVidFNumber{2901});
    EXPECT_EQ(formats->GetVidFNumberWithH_V_FRate(1920, 1080, 59.90f, 'I'), eVidFNumber::NoMatch);
    std::string name;
    // A segmented frame counts as two vertical periods, so 24 frames are looked up as 48. The
    // lower-case scan letter works too.
    EXPECT_EQ(formats->MatchToFormatWithH_V_FRate(1920, 1080, 48, 'i', name), eSUCCESS);
    EXPECT_EQ(name, "1920x1080sF@24");
}

TEST_F(FormatRecord, AFailedConstructionLeavesTheEmptyRecord)
{
    // The auto parameter takes names and indexes alike, and makes the literal 0 an int variable,
    // which cannot pass for a null name pointer.
    const auto expectEmpty = [](auto key, int expected) {
        int status = eSUCCESS;
        const VideoFormat format(key, &status);
        EXPECT_EQ(status, expected) << key;
        EXPECT_STREQ(format.FormatGetName(), "Empty");
    };
    expectEmpty("640x480 @61", eERR_NOT_FOUND);
    // Twenty characters are one more than the 19 a record keeps; an empty name gets the same size
    // error, not a failed search.
    expectEmpty("12345678901234567890", eERR_VIDFMT_NAME_SIZE);
    expectEmpty("", eERR_VIDFMT_NAME_SIZE);
    expectEmpty(0, eERR_NOT_FOUND);
    expectEmpty(141, eERR_NOT_FOUND);
    expectEmpty(142, eERR_OUT_OF_RANGE);
    expectEmpty(-1, eERR_OUT_OF_RANGE);

    EXPECT_EQ(VideoFormat().FormatGetHorFreq(), 20u);
    EXPECT_EQ(VideoFormat().CheckMinMaxAll(), eERR_VIDFMT_INITIAL_V_VALUES);

    tag_vidf unterminated = vidfDefaults[1];
    // This overwrites the terminator too, so the constructor must bound its read. It keeps 19
    // characters of the name and still reports the size error.
    std::memset(unterminated.szName, 'x', sizeof unterminated.szName);
    int status = eSUCCESS;
    EXPECT_EQ(VideoFormat(unterminated, &status).FormatGetNameString(), std::string(19, 'x'));
    EXPECT_EQ(status, eERR_VIDFMT_NAME_SIZE);
}

TEST_F(FormatRecord, SettersKeepThePositionAndTheClocksInStep)
{
    VideoFormat format("1024x768 @60");
    // The front porch absorbs the change, 1400 - 296 - 1024 = 80, and the clocks follow from the
    // unchanged 60 Hz: 60 * 806 = 48360 Hz, times 1400 = 67.704 MHz.
    EXPECT_EQ(format.FormatSetHorTotalPixels(1400), eSUCCESS);
    EXPECT_EQ(format.FormatGetHorFrPorchPixels(), 80);
    EXPECT_EQ(format.FormatGetHorPositionPixels(), 296);
    EXPECT_FLOAT_EQ(format.FormatGetPixelClock(), 67.704f);
    EXPECT_EQ(format.FormatGetHorFreq(), 48360u);

    EXPECT_EQ(format.FormatSetHorActivePixels(1104), eSUCCESS);
    EXPECT_EQ(format.FormatGetHorFrPorchPixels(), 0);
    EXPECT_EQ(format.FormatSetVertPositionLines(30), eSUCCESS);
    EXPECT_EQ(format.FormatGetVertFrPorchLines(), 8);
    // From here the 60 Hz count fields, two to a frame, so the line frequency halves.
    EXPECT_EQ(format.FormatSetInterlaced(kScanInterlaced), eSUCCESS);
    EXPECT_EQ(format.FormatGetHorFreq(), 24180u);
    EXPECT_EQ(format.CheckMinMaxAll(), eSUCCESS);
}

TEST_F(FormatRecord, ARefusedValueChangesNothing)
{
    VideoFormat format("1024x768 @60");
    const std::string before = XmlOf(format);
    // The picture may fill what the position leaves of the total: 1344 - 296 = 1048. By the same
    // sum, 296 + 1024 = 1320 is the smallest total.
    EXPECT_THAT(Printed([&] { EXPECT_EQ(format.FormatSetHorActivePixels(1049), eERR_VIDFMT_HACTIVE_CALC); }),
                HasSubstr("VideoFormat: 1049 out of range. HActive pixels[1...1048]\r\n"));
    EXPECT_EQ(format.FormatSetHorSyncPixels(297), eERR_VIDFMT_HSYNC_CALC);
    EXPECT_EQ(format.FormatSetHorTotalPixels(1319), eERR_VIDFMT_HTOTAL_CALC);
    // Cut to 16 bits this is 1400, a valid total, so the range must be tested before the value is
    // narrowed.
    EXPECT_EQ(format.FormatSetHorTotalPixels(65536 + 1400), eERR_VIDFMT_HTOTAL_CALC);
    EXPECT_EQ(format.FormatSetHorPositionPixels(135), eERR_VIDFMT_HPOSITION_CALC);
    EXPECT_EQ(format.FormatSetVertSyncLines(0), eERR_VIDFMT_VSYNC_CALC);
    // Vertically the position is 35: at most 806 - 35 = 771 picture lines fit, the total needs 35
    // + 768 = 803, and the position ends at 806 - 768 = 38.
    EXPECT_EQ(format.FormatSetVertActiveLines(772), eERR_VIDFMT_VACTIVE_CALC);
    EXPECT_EQ(format.FormatSetVertTotalLines(802), eERR_VIDFMT_VTOTAL_CALC);
    EXPECT_EQ(format.FormatSetVertPositionLines(39), eERR_VIDFMT_VPOSITION_CALC);
    EXPECT_EQ(format.FormatSetVertFreq(120.01f), eERR_VIDFMT_VFREQ_CALC);
    EXPECT_EQ(format.FormatSetHSyncPolarity('O'), eERR_VIDFMT_HPOLARITY);
    EXPECT_EQ(format.FormatSetVSyncPolarity('p'), eERR_VIDFMT_VPOLARITY);
    EXPECT_EQ(format.FormatSetAspectRatio(-1), eERR_VIDFMT_ASPECT_RATIO);
    EXPECT_EQ(format.FormatSetInterlaced('N'), eERR_VIDFMT_INTERLACED);
    EXPECT_EQ(XmlOf(format), before);
}

TEST_F(FormatRecord, TheCheckAllowsTheLineFrequencyToBeOffBy1000Hz)
{
    VideoFormat format("1024x768 @60");
    // SetHorFreq accepts a value that disagrees with the other fields; the check finds it. The
    // tolerance runs from 48363, not from 60 * 806 = 48360, since 49363 still passes.
    format.SetHorFreq(48363 + 1000);
    EXPECT_EQ(format.CheckMinMaxAll(), eSUCCESS);
    format.SetHorFreq(48363 + 1001);
    EXPECT_EQ(format.CheckMinMaxAll(), eERR_VIDFMT_VFREQ_CALC);
}

TEST_F(FormatRecord, OversamplingStopsAtTheFirstLimit)
{
    const struct {
        const char* name;
        int maxClockHz;
        int total;
        int active;
    } cases[] = {
        {"1280x1024 @60", 148'500'000, 2320, 1759}, // the clock asked for
        {"1024x768 @60", 148'500'000, 2688, 2048},  // the widest picture
        {"1600x1200 @60", 200'000'000, 2200, 1629}, // the video processor's clock
    };
    // In the first row 2320 * 63981 Hz is 148.4 MHz, just under the request. The second only
    // doubles 1344 to 2688, as its 1024 pixels then reach 2048.
    for (const auto& c : cases) {
        VideoFormat format(c.name);
        const float oldTotal = format.FormatGetHorTotalPixels();
        EXPECT_FLOAT_EQ(format.SetToMaxSampleClock(4095, c.maxClockHz), c.total / oldTotal) << c.name;
        EXPECT_EQ(format.FormatGetHorTotalPixels(), c.total) << c.name;
        EXPECT_EQ(format.FormatGetHorActivePixels(), c.active) << c.name;
        EXPECT_EQ(format.CheckMinMaxAll(), eSUCCESS) << c.name;
    }
    EXPECT_EQ(VideoFormat("Invalid Signal").SetToMaxSampleClock(4095, 148'500'000), 1);
}

TEST_F(FormatXml, HasItsStoredLayout)
{
    std::string xml = XmlOf(VideoFormat("1920x1080i @59.94"));
    std::erase(xml, '\n');
    for (size_t indent; (indent = xml.find("    ")) != std::string::npos;)
        xml.erase(indent, 4);
    // Element order counts as well as the values. Polarities and scan are stored as character
    // codes, 80 for P and 73 for I.
    EXPECT_EQ(xml, "<VideoFormat><Name>1920x1080i @59.94</Name><HFreq>33716</HFreq><HSync>88</HSync>"
                   "<HActive>1920</HActive><HFP>88</HFP><HTotal>2200</HTotal><VFreq>59.94006</VFreq><VSync>5</VSync>"
                   "<VActive>1080</VActive><VFP>2</VFP><VTotal>1125</VTotal><PixelClk>74.176</PixelClk>"
                   "<HSyncPolarity>80</HSyncPolarity><VSyncPolarity>80</VSyncPolarity>"
                   "<AspectRatio>1.777778</AspectRatio><InterlacedFlag>73</InterlacedFlag><FormatType>4</FormatType>"
                   "<VideoFormatEnum>2901</VideoFormatEnum><StandardFrom>4</StandardFrom>"
                   "<StandardNum>5</StandardNum></VideoFormat>");
}

TEST_F(FormatXml, EveryStandardFormatComesBack)
{
    for (int index = 1; index < kStandardFormatCount; ++index) {
        const std::string xml = XmlOf(VideoFormat(index));
        int status = eERR_FAILED;
        EXPECT_EQ(XmlOf(VideoFormat(ticpp::Document::Parse(xml), &status)), xml);
        EXPECT_EQ(status, eSUCCESS);
    }
}

TEST_F(FormatXml, KeepsWhatCanBeUsedOfAFaultyElement)
{
    const char* const stored = "1920x1080p @60";
    const std::string good = XmlOf(VideoFormat(stored));
    // Dropping all three elements together is accepted, and the number is then found by name;
    // dropping StandardNum alone gives the default format.
    const std::string older = Edited(Edited(Edited(good, "VideoFormatEnum"), "StandardFrom"), "StandardNum");
    const struct {
        std::string xml;
        int status;
        const char* name;
        int number;
    } cases[] = {
        {older, eSUCCESS, stored, 2709},
        {Edited(older, "Name", "Custom"), eSUCCESS, "Custom", 0},
        {Edited(Edited(older, "HFreq", "0"), "PixelClk", "0"), eSUCCESS, kDefaultFormatName, 704},
        {"<Other />", eSUCCESS, kDefaultFormatName, 704},
        {Edited(good, "HFreq"), eSUCCESS, kDefaultFormatName, 704},
        {Edited(good, "StandardNum"), eSUCCESS, kDefaultFormatName, 704},
        {Edited(good, "VSync", "many"), eSUCCESS, kDefaultFormatName, 704},
        {Edited(good, "HTotal", "2000"), eERR_VIDFMT_INITIAL_H_VALUES, stored, 2709},
        {Edited(good, "HSyncPolarity", "65"), eERR_VIDFMT_HPOLARITY, stored, 2709},
        {Edited(good, "PixelClk", "-1e30"), eERR_VIDFMT_VFREQ_CALC, stored, 2709},
        {Edited(good, "VActive", "0"), eERR_VIDFMT_VACTIVE_CALC, kDefaultFormatName, 704},
        {Edited(Edited(good, "HFreq", "0"), "PixelClk", "0"), eERR_VIDFMT_VFREQ_CALC, kDefaultFormatName, 704},
    };
    // Status and replacement are separate: a missing HFreq yields the default format with
    // eSUCCESS, while a total of 2000 keeps the stored name and number and returns an error.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        int status = eERR_FAILED;
        const VideoFormat format(ticpp::Document::Parse(c.xml), &status);
        EXPECT_EQ(status, c.status);
        EXPECT_STREQ(format.FormatGetName(), c.name);
        EXPECT_EQ(ToInt(format.FormatGetVidFNumber()), c.number);
    }
}
