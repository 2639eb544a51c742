// The video objects on the simulated board, without the input monitor's thread.

#include "inputvideo/InputVideoFactory.h"

#include "board/FPGA.h"
#include "devices/ADCal.h"
#include "input/Input.h"
#include "input/InputManager.h"
#include "input/InputMonitor.h"
#include "inputvideo/InputSettingsIF.h"
#include "inputvideo/ResourceManager.h"
#include "output/OutputManager.h"
#include "settings/SystemSetting.h"
#include "support/BoardTest.h"
#include "util/Restart.h"
#include "video/VideoFormatsStd.h"

#include <gmock/gmock.h>

#include <cstring>

using enum eInputVideoType;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

namespace {

/// Input 1 is on program on A, so every selection lands on B.
class Video : public BoardTest {
protected:
    static constexpr eDest_tag kDest = eDest_tag::B;

    Video()
    {
        for (const int output : {kProgramOutput, kPreviewOutput})
            GetOutputManager()->GetOutput(output)->InitOutput();
        GetInputManager()->setupInputBasedOnOutputDisplayMode();
    }

    // The video object is fetched after the selection, so the caller gets the one that the input
    // holds by then. A failed selection is recorded, but the test goes on.
    InputVideo& Show(int input, const std::string& source)
    {
        Bench("plug " + std::to_string(input) + " " + source);
        EXPECT_GE(GetInputManager()->SelectInput(input), 0) << source;
        return *GetInputManager()->GetInput(input)->GetInputVideo();
    }

    /// One mark for each active pass of the monitor: 'x' where it tried to acquire the preview input, '.' where not.
    static std::string Attempts(InputMonitor& monitor, int input, int passes)
    {
        // The closing bracket belongs to the search: without it, input 1 would also match the
        // trace of input 10.
        const std::string trace = "Acquire preview input(" + std::to_string(input) + ")";
        std::string marks;
        while (passes-- > 0) {
            testing::internal::CaptureStdout();
            monitor.ActivePass();
            marks += testing::internal::GetCapturedStdout().find(trace) != std::string::npos ? 'x' : '.';
        }
        return marks;
    }

    InputSettingsIF& m_live = *GetInputSettingsIF();
};

} // namespace

// The expected phases follow first + length / 2 - 16. The run 28 to 31 has four phases, so 28 + 2
// - 16 = 14. Of the equal runs 2 to 5 and 20 to 23 the first wins, with 2 + 2 - 16 = -12, but a
// longer run wins even if it comes later. Runs of a single phase give 0, as a sweep without good
// phases does.
TEST(BestGuessPhase, IsTheMiddleOfTheFirstLongestRun)
{
    constexpr uint16_t kWidth = 1024;
    const struct {
        std::vector<std::pair<int, int>> goodRuns;
        int phase;
    } cases[] = {
        {{{0, 31}}, 0},          {{{10, 20}}, -1},        {{{28, 31}}, 14}, {{{2, 5}, {20, 23}}, -12},
        {{{2, 3}, {20, 23}}, 6}, {{{3, 3}, {31, 31}}, 0}, {{}, 0},
    };
    for (const auto& c : cases) {
        // Bad phases alternate between a wrong width and a failed measurement.
        InputVideo::PhaseSweep sweep;
        // Even phases are valid but 1025 wide, odd ones are 1024 wide but not valid, so a search
        // must look at both fields.
        for (int i = 0; i < InputVideo::kPhaseCount; ++i)
            sweep[i] = {.valid = i % 2 == 0, .width = static_cast<uint16_t>(i % 2 == 0 ? kWidth + 1 : kWidth)};
        for (const auto& [first, last] : c.goodRuns)
            std::fill(sweep.begin() + first, sweep.begin() + last + 1, InputVideo::PhaseSample{true, kWidth});
        EXPECT_EQ(InputVideo::BestGuessPhase(sweep, kWidth), c.phase) << testing::PrintToString(c.goodRuns);
    }
}

TEST_F(Video, EachKindOfSourceIsRoutedAcquiredAndDescribed)
{
    // The status of RGB, SMPTE and DVI sources gives the rate with two decimals, so 800x600 @60
    // reads 60.32. Decoder and SDI sources show the plain name. Each round unplugs its input, so a
    // repeated one starts without a source.
    const struct {
        int input;
        const char* source;
        eInputVideoType routed;
        const char* format;
        const char* statusType;
        const char* statusFormat;
    } cases[] = {
        {2, "rgb 1280x1024 @75", RAW_RGB, "1280x1024 @75", "RGB", "[1280x1024 @75.03]"},
        {3, "yuv 1920x1080i @59.94", RAW_SMPTE, "1920x1080i @59.94", "SMPTE", "[1920x1080i @59.94]"},
        {4, "cvbs PAL (576i)", COMP_SMPTE, "PAL (576i)", "CVBS", "[PAL (576i)]"},
        {2, "yc NTSC (480i)", SVID_SMPTE, "NTSC (480i)", "YC", "[NTSC (480i)]"},
        {3, "ypbpr PAL (576i)", YPBPR_DECODER_SMPTE, "PAL (576i)", "YPBPR", "[PAL (576i)]"},
        {5, "rgb 800x600 @60", DVIA_RGB, "800x600 @60", "RGB", "[800x600 @60.32]"},
        {6, "yuv 1280x720p @60", DVIA_SMPTE, "1280x720p @60", "SMPTE", "[1280x720p @60.00]"},
        {7, "dvi 1920x1080i @59.94", DVID_RGB, "1920x1080i @59.94", "DVI HDCP is OFF", "[1920x1080i @59.94]"},
        {8, "dvi 1920x1080sF@23.98", DVID_RGB, "1920x1080sF @23.98", "DVI HDCP is OFF", "[1920x1080sF @23.98]"},
        {9, "sdi NTSC (480i)", SDI_SMPTE, "NTSC (480i)", "SDI", "[NTSC (480i)]"},
        {9, "sdi 1280x720p @50", SDI_SMPTE, "1280x720p @50", "HD-SDI", "[1280x720p @50]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        InputVideo& video = Show(c.input, c.source);
        EXPECT_EQ(m_live.GetInputVideoType(kDest), c.routed);
        EXPECT_EQ(Bench("output preview").front(), "input " + std::to_string(c.input));

        // A selection takes a decoder's format from the FPGA, so this is what asks the decoder itself.
        std::unique_ptr<VideoFormat> format;
        ASSERT_EQ(video.Acquire(format, kDest), 0);
        EXPECT_STREQ(format->FormatGetName(), c.format);

        std::string type;
        std::string text;
        video.GetStatus(type, text, tag_eDestStatus::Preview);
        EXPECT_EQ(type, c.statusType);
        EXPECT_EQ(text, c.statusFormat);

        // With the source gone the acquisition must fail and leave the pointer null. The strings
        // are joined because only the whole message matters.
        Bench("unplug " + std::to_string(c.input));
        format.reset();
        EXPECT_LT(video.Acquire(format, kDest), 0);
        EXPECT_EQ(format, nullptr);
        video.GetStatus(type, text, tag_eDestStatus::Preview);
        EXPECT_EQ(type + text, "Invalid Signal");
    }
}

TEST_F(Video, ADecoderThatMissesANewFormatIsReported)
{
    VideoFormat ntsc(kNtscName);
    for (const std::string kind : {"cvbs", "ypbpr", "yc"}) {
        SCOPED_TRACE(kind);
        InputVideo& video = Show(2, kind + " PAL (576i)");
        const sim::Lines before = Bench("vxp main");
        // The fault spans SetIRes alone: the selection above and that of the next round need the
        // bus, and the failure must come from the new format.
        Bench("fault i2c on");
        EXPECT_EQ(video.SetIRes(&ntsc, kDest, true), eERR_FAILED);
        Bench("fault i2c off");

        // Only Y/C gives the processors the new timing all the same.
        EXPECT_EQ(Bench("vxp main") != before, kind == "yc");
    }
}

TEST_F(Video, AFormatOutsideTheTableIsDescribedByItsOwnTiming)
{
    InputVideo& video = Show(2, "rgb 800x600 @60");
    tag_vidf row = m_live.GetVideoFormat(kDest)->FormatGetVideoStructure().vidf;
    // Only the name of this copy changes. The timing is still that of 800x600 @60, and it is what
    // the 60.32 in the status comes from.
    std::strcpy(row.szName, "Downloaded");
    m_live.SetVideoFormat(std::make_unique<VideoFormat>(row), kDest);

    std::string type;
    std::string text;
    video.GetStatus(type, text, tag_eDestStatus::Preview);
    EXPECT_EQ(text, "[800x600 @60.32]");
}

TEST_F(Video, ATypeRefusesTheConcernsThatItLacks)
{
    Input* input = Show(5, "rgb 1024x768 @60").GetInput();
    const struct {
        std::vector<eInputVideoType> types;
        bool channels;
        bool saturation;
        bool sync;
    } cases[] = {
        {{DVIA_RGB, RAW_RGB}, true, false, true},
        {{DVIA_SMPTE, RAW_SMPTE}, false, true, true},
        {{DVID_RGB, LOGO_RGB}, true, false, false},
        {{DVID_SMPTE, SDI_SMPTE, SVID_SMPTE, COMP_SMPTE, YPBPR_DECODER_SMPTE}, false, true, false},
    };
    const auto status = [](bool supported) { return supported ? eSUCCESS : eERR_FAILED; };
    for (const auto& c : cases) {
        for (const eInputVideoType type : c.types) {
            SCOPED_TRACE(ToInt(type));
            // Built straight from the type, without a selection, so one input serves for every
            // row. Channel contrast is refused by the SMPTE types, saturation by the RGB types,
            // and the sync slice by all but the DVIA and RAW ones.
            const auto video = InputVideoFactory::CreateInputVideo(type, input);
            EXPECT_EQ(video->SetContrastGreen(5, kDest, true), status(c.channels));
            EXPECT_EQ(video->SetSaturation(90, kDest, true), status(c.saturation));
            EXPECT_EQ(video->SetSyncSlice(128, kDest), status(c.sync));
            EXPECT_EQ(video->SetHue(10, kDest), eSUCCESS);
        }
    }
    EXPECT_EQ(InputVideoFactory::CreateInputVideo(None, input), nullptr);
}

TEST_F(Video, TheCropGoesToTheMainPortAndToTheMezzanine)
{
    InputVideo& video = Show(5, "dvi 1920x1080p @60");

    // Width, height, x, y: the odd pixel comes off the left, and a positive vertical pan moves up.
    EXPECT_EQ(video.SetCropAndPan(kDest, 101, 100, 0, 10, true), eSUCCESS);
    // 1920 - 101 = 1819 and 1080 - 100 = 980. Half of 101 rounds up to 51 on the left, and the top
    // is 100 / 2 - 10 = 40.
    EXPECT_THAT(Bench("vxp main"), Contains("port 1 clean-aperture 1819 980 51 40"));
    EXPECT_THAT(Bench("vxp mezz"), Contains("port 0 clean-aperture 1819 980 51 40"));

    // With the last argument false, only the mezzanine follows and the main port keeps its crop.
    // The left edge is 200 / 2 - 30 = 70.
    EXPECT_EQ(video.SetCropAndPan(kDest, 200, 0, -30, 0, false), eSUCCESS);
    EXPECT_THAT(Bench("vxp main"), Contains("port 1 clean-aperture 1819 980 51 40"));
    EXPECT_THAT(Bench("vxp mezz"), Contains("port 0 clean-aperture 1720 1080 70 0"));

    // With program as the preview source, a crop of the preview meant for the mezzanine alone has
    // nowhere to go and fails. Its last window stays.
    GetSystemSettings()->SetPreviewSource(ePreviewSource::Program);
    EXPECT_EQ(video.SetCropAndPan(kDest, 0, 0, 0, 0, false), eERR_FAILED);
    EXPECT_EQ(video.SetCropAndPan(eDest_tag::Undefined, 0, 0, 0, 0, true), eERR_FAILED);
    EXPECT_THAT(Bench("vxp mezz"), Contains("port 0 clean-aperture 1720 1080 70 0"));
}

TEST_F(Video, AutoConfigFindsTheTotalOnlyFromNearby)
{
    constexpr int kTrueTotal = 1344;
    InputVideo& video = Show(2, "rgb 1024x768 @60");
    for (const int error : {-12, 0, 12, 40}) {
        SCOPED_TRACE(error);
        // Each round sets the total afresh, so it gains nothing from the one before. A start 12
        // pixels off still leads to 1344, give or take 2; 40 off fails.
        ASSERT_EQ(m_live.GetVideoFormat(kDest)->FormatSetHorTotalPixels(kTrueTotal + error), 0);
        int total = 0;
        // Starts away from 0, so the 0 expected below must come from AutoConfig, even when it
        // fails.
        int phase = 99;
        const int status = video.AutoConfig(total, phase, kDest);
        EXPECT_EQ(status, error == 40 ? eERR_FAILED : eSUCCESS);
        EXPECT_NEAR(total, error == 40 ? 0 : kTrueTotal, 2);
        EXPECT_EQ(phase, 0);
    }
}

TEST_F(Video, LiveSettingsOfTheTwoSidesMatchButForTheirPhases)
{
    Show(5, "dvi 1280x720p @60");
    EXPECT_FALSE(m_live.PreviewAndProgramMatch());
    m_live.CopyDest(kDest, eDest_tag::A);
    m_live.SetPhaseOffset(7, ePath_tag::A, kDest);
    EXPECT_TRUE(m_live.PreviewAndProgramMatch());
    EXPECT_EQ(m_live.GetType(eDest_tag::A), eInputTypes::DVI);

    m_live.SetHue(20, eDest_tag::Undefined);
    m_live.UpdateVideoFormat(nullptr, kDest);
    EXPECT_TRUE(m_live.PreviewAndProgramMatch());
    // Changes B alone. That the match ends here also shows that CopyDest gave A a format of its
    // own, since a shared one would still match.
    m_live.GetVideoFormat(kDest)->FormatSetHorActivePixels(1270);
    EXPECT_FALSE(m_live.PreviewAndProgramMatch());
}

TEST_F(Video, TheMonitorBacksOffFromASourceThatItCannotAcquire)
{
    Show(2, "rgb 1024x768 @60");
    // One monitor serves the whole test, because its wait between attempts carries over from one
    // call of the lambda to the next.
    InputMonitor monitor(*GetInputManager());
    const auto attempts = [&](int passes) { return Attempts(monitor, 2, passes); };
    EXPECT_EQ(attempts(2), "..");

    // Standard definition belongs to the decoder, which cannot take RGB.
    Bench("plug 2 rgb PAL (576i)");
    // Two attempts in a row, then one in every fourth pass: passes 1, 2, 6 and 10.
    EXPECT_EQ(attempts(10), "xx...x...x");
    EXPECT_EQ(Bench("output preview").front(), "background");

    Bench("plug 2 rgb 800x600 @60");
    // The new source does not cut the wait short: three more passes go by, the fourth acquires it,
    // and the fifth has nothing to do.
    EXPECT_EQ(attempts(5), "...x.");
    EXPECT_EQ(Bench("output preview").front(), "input 2");

    Bench("plug 2 rgb PAL (576i)");
    GetSystemSettings()->SetCalibrationMode(true);
    EXPECT_EQ(attempts(2), "..");
    GetSystemSettings()->SetCalibrationMode(false);
    EXPECT_EQ(attempts(1), "x");

    // An acquisition would be saved over the factory file.
    GetInputManager()->FactoryReset(false);
    // A second attempt would otherwise follow the first at once, as in the ten passes above.
    EXPECT_EQ(attempts(2), "..");
}

TEST_F(Video, TheMonitorAcquiresNothingOnceARestartIsPromised)
{
    Show(2, "rgb 1024x768 @60");
    InputMonitor monitor(*GetInputManager());
    Bench("plug 2 rgb 800x600 @60");
    PromiseRestart();
    testing::internal::CaptureStdout();
    monitor.ActivePass();
    monitor.ActivePass();
    EXPECT_THAT(testing::internal::GetCapturedStdout(), Not(HasSubstr("Acquire preview input(2)")));
    EXPECT_EQ(Bench("output preview").front(), "input 2");
}

// The route is taken from the decoder by hand. The pattern asks for one attempt, in the first or
// second of four passes; another would mean that the first had not brought the route back.
TEST_F(Video, ADecoderInputIsAcquiredOnlyOnceItsRouteIsBack)
{
    // With no configuration saved, an acquisition asks the decoder only.
    GetSystemSettings()->SetAutoSaveMode(false);
    Show(3, "cvbs PAL (576i)");
    InputMonitor monitor(*GetInputManager());
    const auto attempts = [&](int passes) { return Attempts(monitor, 3, passes); };
    const ePath_tag path = GetResourceManager()->GetPath(3, kDest);

    // What a calibration that could not give the path back would leave.
    GetFPGA()->SetAnalogPath(path, eRoute_tag::ADC);
    // The decoder notices the loss within a pass.
    EXPECT_THAT(attempts(4), testing::MatchesRegex("\\.?x\\.+"));
    EXPECT_EQ(Bench("output preview").front(), "input 3");

    // Both calibrations fail, yet must hand the path back to the decoder. Were it left with the
    // ADC, the monitor would try again, as it did above.
    EXPECT_EQ(GetADCal(path)->RGBcalibrate(false), eERR_FAILED);
    EXPECT_EQ(GetADCal(path)->YUVcalibrate(1, false), eERR_FAILED);
    EXPECT_EQ(Bench("output preview").front(), "input 3");
    EXPECT_EQ(attempts(2), "..");
}
