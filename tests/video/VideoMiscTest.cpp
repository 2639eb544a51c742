// Recognising signals, windows, and SDI.

#include "video/VideoMisc.h"
#include "support/BoardTest.h"
#include "support/Printed.h"
#include "video/SDI.h"

#include <algorithm>

namespace {

using Recognition = BoardTest;
using Geometry = BoardTest;
using Sdi = BoardTest;

// GoogleTest builds a fixture without arguments, so the board model has to be passed on by a
// default constructor; an alias of BoardTest could not do that.
class SdiBoard : public BoardTest {
protected:
    SdiBoard() : BoardTest(sim::Model::Mxr502, true) {}
};

constexpr auto kAnalog = tag_eConnectorType::Analog;
constexpr auto kDvi = tag_eConnectorType::DVI;
constexpr auto kSdi = tag_eConnectorType::SDI;

} // namespace

TEST_F(Recognition, NamesTheFormatOfAMeasurement)
{
    // The vertical rate separates neighbours: 48363 / 806 = 60.00 against 48310 / 806 = 59.94. A
    // total of 0 pixels does not rule out an exact result, and the same 2200 by 1125 at 67500 Hz
    // gets different names on analog and DVI.
    const struct {
        tag_eConnectorType connector;
        MeasuredTiming measured;
        int result;
        const char* name;
    } cases[] = {
        {kAnalog, {1344, 806, 48363, 'P'}, kGuessExact, "1024x768 @60"},
        {kAnalog, {1344, 806, 48310, 'P'}, kGuessExact, "1024x768 @59.94"},
        {kAnalog, {0, 1066, 63981, 'P'}, kGuessExact, "1280x1024 @60"},
        {kAnalog, {858, 525, 15734, 'I'}, kGuessExact, "NTSC (480i)"},
        {kAnalog, {858, 525, 31469, 'P'}, kGuessExact, "720x487p"},
        {kAnalog, {2200, 1125, 67500, 'P'}, kGuessExact, "Dual-Head @60"},
        {kDvi, {2200, 1125, 67500, 'P'}, kGuessExact, "1920x1080p @60"},
        {kDvi, {2328, 1125, 67500, 'P'}, kGuessExact, "2048x1080p @59.94"},
        {kSdi, {2200, 1125, 33716, 'S'}, kGuessExact, "1920x1080sF@29.97"},
        {kSdi, {2200, 1125, 33716, 'I'}, kGuessExact, "1920x1080i @59.94"},
        {kAnalog, {0, 810, 48000, 'P'}, kGuessApproximate, "1024x768 @59.94"},
        {kAnalog, {0, 810, 48310, 'P'}, kGuessApproximate, "1024x768 @59.94"},
        {kAnalog, {0, 500, 15000, 'I'}, kGuessApproximate, "NTSC (480i)"},
        {kDvi, {1340, 806, 48363, 'P'}, eERR_VIDSIG_UNKNOWN, ""},
        {kAnalog, {0, 525, 14999, 'I'}, eERR_VIDSIG_UNKNOWN, ""},
        {kAnalog, {0, 499, 37500, 'P'}, eERR_VIDSIG_UNKNOWN, ""},
    };
    // With 810 lines instead of 806, even the 48310 Hz of an exact match gives only an approximate
    // one. Interlaced, 15000 Hz is still accepted and 14999 Hz is not.
    for (const auto& c : cases) {
        std::string name;
        EXPECT_EQ(vidinBestGuess(c.connector, c.measured, name), c.result) << c.name << c.measured.hFreq;
        EXPECT_EQ(name, c.name);
    }
}

TEST_F(Recognition, ComparesAMeasurementWithAStoredTiming)
{
    const MeasuredTiming measured = {1344, 806, 48363, 'I'};
    // Narrow accepts 48363 - 48200 = 163 Hz and refuses 164; Wide accepts 482 and refuses 483. One
    // line of difference is refused even by Wide. Four pixels pass on analog but not on DVI, and
    // an interlaced signal matches a segmented timing but not a progressive one.
    const struct {
        MeasuredTiming stored;
        eMatchTolerance tolerance;
        bool onAnalog;
        bool onDvi;
    } cases[] = {
        {{1344, 806, 48200, 'I'}, eMatchTolerance::Narrow, true, true},
        {{1344, 806, 48199, 'I'}, eMatchTolerance::Narrow, false, false},
        {{1344, 806, 48363 + 482, 'S'}, eMatchTolerance::Wide, true, true},
        {{1344, 806, 48363 + 483, 'I'}, eMatchTolerance::Wide, false, false},
        {{1340, 806, 48363, 'I'}, eMatchTolerance::Wide, true, false},
        {{1344, 805, 48363, 'I'}, eMatchTolerance::Wide, false, false},
        {{1344, 806, 48363, 'P'}, eMatchTolerance::Wide, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        EXPECT_EQ(vidinMatchTiming(measured, c.stored, kAnalog, c.tolerance), c.onAnalog);
        // Without a connector the answers are those of analog, so a difference in total pixels can
        // go unnoticed for a DVI source.
        EXPECT_EQ(vidinMatchTiming(measured, c.stored, c.tolerance), c.onAnalog);
        EXPECT_EQ(vidinMatchTiming(measured, c.stored, kDvi, c.tolerance), c.onDvi);
    }
    // An interlaced signal yields fields, 33716 * 2 / 1125, and a segmented one whole frames, half
    // of that. The format lookup by size and rate differs: it finds 1920x1080sF@24 under 48.
    EXPECT_NEAR(vidinCalcFrameRate(1125, 33716, 'I'), 59.9396, 1e-4);
    EXPECT_NEAR(vidinCalcFrameRate(1125, 33716, 'S'), 29.9698, 1e-4);
}

TEST_F(Geometry, TheCommandsLimitsLeaveAFrontPorch)
{
    const VideoFormat format("1024x768 @60");
    EXPECT_EQ(GetHorTotalPixelsMinMax(format).min, 1333);
    EXPECT_EQ(GetHorTotalPixelsMinMax(format).max, 3410);
    // The setter itself accepts 1048 pixels with no front porch left; the command stops one
    // earlier. The position does likewise: 319 + 1024 = 1343 of 1344.
    EXPECT_EQ(GetHorActivePixelsMinMax(format).max, 1047);
    EXPECT_EQ(GetHPosMinMax(format).max, 319);
    EXPECT_EQ(GetHorActivePixelsMinMax(VideoFormat("SMPTE 2K @24")).max, 2048);
    EXPECT_EQ(GetHorTotalPixelsMinMax(VideoFormat("NTSC (480i)")).max, 4095);
    EXPECT_EQ(GetHorTotalPixelsMinMax(VideoFormat("Invalid Signal")).max, 16383);
}

TEST_F(Geometry, FitsAPictureIntoItsWindow)
{
    // Offsets count from the centred place in the area: in the third row (1920 - 960) / 2 - 480 =
    // 0 and (1080 - 540) / 2 + 10 = 280. Native first shrinks one side to the aspect, 1080 *
    // 1.3333 = 1440, and then centres the picture the same way.
    const struct {
        float aspect;
        eInputFillMode mode;
        VideoWindow window;
        VideoSize area;
        VideoWindow expected;
    } cases[] = {
        {1.333333f, eInputFillMode::Native, {1920, 1080, 0, 0}, {1920, 1080}, {1440, 1080, 240, 0}},
        {1.777778f, eInputFillMode::Native, {640, 480, 100, 50}, {640, 480}, {640, 360, 100, 110}},
        {1.333333f, eInputFillMode::Stretch, {960, 540, -480, 10}, {1920, 1080}, {960, 540, 0, 280}},
        // The most extreme shapes still leave a pixel and a line.
        {1.0f / 2048, eInputFillMode::Native, {640, 480, 0, 0}, {640, 480}, {1, 480, 319, 0}},
        {2048, eInputFillMode::Native, {640, 480, 0, 0}, {640, 480}, {640, 1, 0, 239}},
    };
    VideoWindow out;
    for (const auto& c : cases) {
        EXPECT_EQ(CalcOWinBasedOnInputFillMode(c.aspect, c.window, c.area, c.mode, out), eSUCCESS);
        EXPECT_EQ(out, c.expected) << &c - cases;
    }
    EXPECT_EQ(CalcOWinBasedOnInputAspectRatio(0, {640, 480}, {640, 480}, out), eERR_FAILED);
}

TEST_F(Geometry, ZoomCropsWhatStandsOutOfTheWindow)
{
    // The crop is the amount for both sides together: a 4:3 window shows 1080 * 4 / 3 = 1440 of
    // 1920 pixels, leaving 480. In the second row the sample ratio of 2 widens the input to 2048
    // without changing its shape, and 768 * 1.3333 / 1.7778 = 576 lines leave 192.
    const struct {
        float aspect;
        float sampleRatio;
        eInputFillMode mode;
        VideoSize window;
        VideoSize input;
        int status;
        VideoSize crop;
    } cases[] = {
        {1.777778f, 1, eInputFillMode::Zoom, {800, 600}, {1920, 1080}, eSUCCESS, {480, 0}},
        {1.333333f, 2, eInputFillMode::Zoom, {1920, 1080}, {2048, 768}, eSUCCESS, {0, 192}},
        {1.777778f, 1, eInputFillMode::Zoom, {1600, 1000}, {720, 576}, eSUCCESS, {0, 0}},
        {1.777778f, 1, eInputFillMode::Native, {800, 600}, {1920, 1080}, eSUCCESS, {0, 0}},
        {1.777778f, 1, eInputFillMode::Zoom, {800, 0}, {1920, 1080}, eERR_FAILED, {0, 0}},
    };
    for (const auto& c : cases) {
        // Preset to a value no case expects, which shows that the crop is written in every case,
        // the failing one included.
        VideoSize crop = {-1, -1};
        EXPECT_EQ(CalcZoomValuesForIWin(c.aspect, c.sampleRatio, c.mode, c.window, c.input, crop), c.status);
        EXPECT_EQ(crop, c.crop) << &c - cases;
    }
}

TEST(Transitions, LastAtLeastOneFrame)
{
    // The product is cut, not rounded: 1.5 * 59.94 = 89.91 gives 89.
    EXPECT_EQ(SecondsToOutputFrames(1.5f, 59.94f), 89);
    EXPECT_EQ(SecondsToOutputFrames(0, 60), 1);
    EXPECT_EQ(SecondsToOutputFrames(0.015f, 60), 0);
    EXPECT_EQ(SecondsToOutputFrames(2, 0), 1);
}

TEST_F(Sdi, CarriesTheBroadcastFormats)
{
    const auto carried = [](const tag_vidf& row) { return FormatIsSDI(VideoFormat(row)); };
    EXPECT_EQ(std::count_if(vidfDefaults.begin(), vidfDefaults.end(), carried), 48);
    EXPECT_FALSE(FormatIsSDI(VideoFormat("2048x1080p @50")));
    EXPECT_TRUE(Format_is_HDLowRes(VideoFormat("1920x1080i @60")));
    EXPECT_TRUE(Format_is_HDHighRes(VideoFormat("1920x1080p @47.95")));

    for (const tag_vidf& row : vidfDefaults) {
        if (row.usiValidMask & kListOutput3G) {
            // The equivalent's name must be in the table and its rate exactly equal: the 50 fields
            // of 1920x1080i @50, for example, correspond to the 50 frames of 1920x1080p @50.
            EXPECT_EQ(VideoFormat(GetProgressiveEquivalent(row.szName)).FormatGetVertFreq(), row.uliVertFreq);
        }
    }
    EXPECT_EQ(GetProgressiveEquivalent("1920x1080sF@24"), "1920x1080sF@24");
}

TEST_F(Sdi, KnowsTheTransportsOfEachFormat)
{
    size_t transports = 0;
    // Walks through the whole range of numbers, in use or not, so both functions must cope with
    // unknown ones; one combination more or less moves the total.
    for (int number = 0; number <= 5001; ++number) {
        for (const eSdiType type : GetValidSdiTypes(eVidFNumber{number}))
            transports += GetValidColorCombinations(eVidFNumber{number}, type).size();
    }
    EXPECT_EQ(transports, 400u);

    const eVidFNumber segmented{2800};
    EXPECT_TRUE(IsValidSdiConfiguration(segmented, eColorSampleMode::Sample444, eColorBitDepth::Bits12,
                                        eColorSpace::RGB, eSdiType::DualLink));
    EXPECT_FALSE(IsValidSdiConfiguration(segmented, eColorSampleMode::Sample444, eColorBitDepth::Bits12,
                                         eColorSpace::RGB, eSdiType::LevelA));
    EXPECT_EQ(GetValidColorCombinations(segmented, eSdiType::LevelB).rbegin()->depth, eColorBitDepth::Bits12);
    EXPECT_EQ(GetSDIType(eVidFNumber::PAL, eSdiLinkType::Dual, eSdi3GType::LevelA), eSdiType::SD);
    EXPECT_EQ(GetSDIType(eVidFNumber::HD1080p60, eSdiLinkType::Single, eSdi3GType::LevelA), eSdiType::LevelA);
}

TEST_F(Sdi, BuildsThePayloadIdentifier)
{
    const ColorCombination plain(eColorSampleMode::Sample422, eColorBitDepth::Bits10, eColorSpace::YCbCr);
    const ColorCombination full(eColorSampleMode::Sample444, eColorBitDepth::Bits10, eColorSpace::YCbCr);
    const ColorCombination rgb(eColorSampleMode::Sample444, eColorBitDepth::Bits10, eColorSpace::RGB);
    const ColorCombination deep(eColorSampleMode::Sample422, eColorBitDepth::Bits12, eColorSpace::YCbCr);
    // The low byte names the payload: for 1080 lines, 89 is level A and 8A level B. The level B
    // row also loses the top bit of the next byte, turning CB into 4B, as its transport is not
    // progressive. The top byte is 01 for 10 bit and 02 for 12 bit.
    const struct {
        const char* format;
        ColorCombination colors;
        eSdi3GType type;
        uint32_t identifier;
        eSdiLinkType link = eSdiLinkType::Single;
    } cases[] = {
        {"1920x1080p @60", plain, eSdi3GType::LevelA, 0x0100CB89},
        {"1920x1080p @60", plain, eSdi3GType::LevelB, 0x01004B8A},
        {"1920x1080p @59.94", plain, eSdi3GType::HD, 0x01004A87, eSdiLinkType::Dual},
        {"1920x1080i @50", deep, eSdi3GType::LevelB, 0x0200058A},
        {"SMPTE 2K @48", plain, eSdi3GType::LevelA, 0x0140C889},
        {"1280x720p @60", rgb, eSdi3GType::LevelA, 0x0102CB88},
        {"SMPTE 2K psF@23.98", full, eSdi3GType::LevelA, 0x01414289},
        {"1920x1080i @59.94", plain, eSdi3GType::LevelA, 0},
        {"1024x768 @60", plain, eSdi3GType::LevelA, 0},
    };
    for (const auto& c : cases) {
        const SdiVpid vpid(VideoFormat(c.format), c.colors.depth, c.colors.space, c.colors.sampling, c.type, c.link,
                           false);
        EXPECT_EQ(vpid.GetVpid(), c.identifier) << c.format;
        // Holds for the two rows with identifier 0 as well: a combination without a payload keeps
        // the colours and link it was built from.
        EXPECT_EQ(ColorCombination(vpid.GetSampleMode(), vpid.GetBitDepth(), vpid.GetColorSpace()), c.colors);
        EXPECT_EQ(vpid.GetLinkType(), c.link);
    }
}

TEST_F(Sdi, ExplainsAReceivedIdentifier)
{
    // Read from the low end: 89 is level A with 1125 lines, 42 a progressive picture on an
    // interlaced transport at 23.98, 41 a width of 2048 in 4:4:4 YCbCr, and 01 a depth of 10 bit.
    EXPECT_EQ(Printed([] { SdiVpid(0x01414289, true); }),
              "Level A : 1125 line\n4:4:4 YCbCr\n10 bit\nProgressive picture\nInterlaced transport\n"
              "Unknown aspect ratio\n2048 hactive\n23.976025 picture rate\n\n");
    EXPECT_EQ(Printed([] { SdiVpid(0x01414290, true); }), "Unsupported ID 90\n");
    EXPECT_EQ(Printed([] { SdiVpid(0, true); }), "");
}

TEST_F(SdiBoard, OnlyTheProgramOutputRunsTheProgressiveEquivalent)
{
    VideoFormat format;
    EXPECT_EQ(getProgressiveFormat(kProgramOutput, kScanInterlaced, "1920x1080i @50", format), eSUCCESS);
    EXPECT_STREQ(format.FormatGetName(), "1920x1080p @50");
    EXPECT_EQ(getProgressiveFormat(kPreviewOutput, kScanInterlaced, "1920x1080i @50", format), eSUCCESS);
    EXPECT_STREQ(format.FormatGetName(), "1920x1080i @50");
    // The record passed in is overwritten on failure: it held 1920x1080i @50 and ends up Empty,
    // unlike a failed lookup by format number, which leaves it alone.
    EXPECT_EQ(getProgressiveFormat(kProgramOutput, kScanInterlaced, "unknown", format), eERR_NOT_FOUND);
    EXPECT_STREQ(format.FormatGetName(), "Empty");
}
