// Recognising a source, and following it when it changes.

#include "e2e/InputFixture.h"

#include <gmock/gmock.h>

namespace {

using testing::HasSubstr;
using testing::StartsWith;

// Plugs simulated sources into the inputs and reads back, through the unit's text commands, what
// it recognised. Show brings a source up on an input; Bench then changes or removes the signal
// behind it, and Becomes must see the new state before values that depend on it are compared.
// AdcSamplesPerLine, LineTiming, Aperture and Picture check that the hardware settings agree with
// the replies. LineTiming gives samples per line, active width and start of the picture, in that
// order.
class Acquisition : public InputFixture {};

TEST_F(Acquisition, NamesEveryKindOfSignal)
{
    // ISTAT gives the measured rate where IRES gives the format's name, as in 60.02 against @60.
    // The brackets mark a saved configuration, which happens here without an ICSAV.
    const struct {
        int input;
        const char* source;
        const char* type;
        const char* colorSpace;
        const char* format;
        const char* statusType;
        const char* statusFormat;
    } cases[] = {
        {2, "rgb 1280x1024 @60", "1", "0", "1280x1024 @60", "RGB", "[1280x1024 @60.02]"},
        {3, "yuv 1920x1080i @59.94", "1", "1", "1920x1080i @59.94", "SMPTE", "[1920x1080i @59.94]"},
        {4, "cvbs NTSC (480i)", "3", "1", "NTSC (480i)", "CVBS", "[NTSC (480i)]"},
        {6, "yc PAL (576i)", "2", "1", "PAL (576i)", "YC", "[PAL (576i)]"},
        {7, "ypbpr NTSC (480i)", "6", "1", "NTSC (480i)", "YPBPR", "[NTSC (480i)]"},
        {8, "yuv 1280x720p @60", "1", "1", "1280x720p @60", "SMPTE", "[1280x720p @60.00]"},
        {5, "dvi 1280x720p @60", "5", "0", "1280x720p @60.00", "DVI HDCP is OFF", "[1280x720p @60.00]"},
        {9, "sdi 1920x1080i @50", "4", "1", "1920x1080i @50", "HD-SDI", "[1920x1080i @50]"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.source);
        const std::string input = " -i " + std::to_string(each.input);
        Show(each.input, each.source);
        EXPECT_EQ(Value("ITYPE" + input, "-t"), each.type);
        EXPECT_EQ(Value("ICSP" + input, "-c"), each.colorSpace);
        EXPECT_EQ(Value("IRES" + input, "-f"), each.format);
        EXPECT_EQ(Value("IRES" + input, "-s"), "0");
        EXPECT_EQ(Value("ISTAT -p 0" + input, "-t"), each.statusType);
        EXPECT_EQ(Value("ISTAT -p 0" + input, "-f"), each.statusFormat);
        EXPECT_EQ(Picture(*this, "preview"), "input " + std::to_string(each.input));
    }
}

TEST_F(Acquisition, TheFormatIsBracketedOnlyOnceSaved)
{
    // Has to come before the source, since an input recognised with saving on is stored and
    // bracketed without being asked.
    Ok("AUTOSAVE -m 0");
    Show(4, "cvbs PAL (576i)");
    EXPECT_EQ(Value("ISTAT -i 4 -p 0", "-f"), "PAL (576i)");
    Ok("ICSAV -i 4");
    EXPECT_EQ(Value("ISTAT -i 4 -p 0", "-f"), "[PAL (576i)]");
}

TEST_F(Acquisition, ADviInputFollowsItsCable)
{
    Show(5, "dvi 1280x1024 @60");
    // Entry 0 is the format measured on the DVI signal. With the analogue signal below it is gone,
    // and the list begins at entry 2.
    EXPECT_THAT(Ok("IRES -i 5 --list"), StartsWith("0:\"1280x1024p @60.02\"\n2:\"720x480p\"\n"));

    Bench("plug 5 rgb 800x600 @60");
    ASSERT_TRUE(Becomes("IRES -i 5", "-f", "800x600 @60"));
    EXPECT_EQ(Value("ITYPE -i 5", "-t"), "1");
    EXPECT_EQ(AdcSamplesPerLine(), 1056);
    EXPECT_THAT(Ok("IRES -i 5 --list"), StartsWith("2:\"720x480p\"\n"));

    Bench("plug 5 dvi 1280x1024 @60");
    ASSERT_TRUE(Becomes("IRES -i 5", "-f", "1280x1024p @60.02"));
    EXPECT_EQ(Value("ITYPE -i 5", "-t"), "5");
    EXPECT_EQ(LineTiming(), (Words{1688, 1280, 360}));
    EXPECT_EQ(Picture(*this, "preview"), "input 5");
}

TEST_F(Acquisition, AKnownSourceBringsItsConfigurationBack)
{
    Ok("AUTOSAVE -m 0");
    Show(2, "rgb 1024x768 @60");
    Ok("IBRT -i 2 -b 90");
    Ok("ICSAV -i 2 -f 20");
    const Words dark = Vxp("picture-level");

    Bench("plug 2 rgb 1280x1024 @60");
    ASSERT_TRUE(Becomes("IRES -i 2", "-f", "1280x1024 @60"));
    // Nothing is saved for this source yet, so it starts at 100.00 and not at the 90 of the one
    // before.
    EXPECT_EQ(Value("IBRT -i 2", "-b"), "100.00");
    Ok("IBRT -i 2 -b 110");
    Ok("ICSAV -i 2 -f 21");
    const Words bright = Vxp("picture-level");
    // If both levels gave the same words, the comparisons below would prove nothing.
    ASSERT_NE(bright, dark);

    Bench("plug 2 rgb 1024x768 @60");
    ASSERT_TRUE(Becomes("ICREC -i 2", "-f", "20"));
    EXPECT_EQ(Vxp("picture-level"), dark);
    // The recall changes what ICREC names but not IMAP, which still gives 21, the file saved last.
    EXPECT_EQ(Value("IMAP -i 2", "-f"), "21");

    Bench("plug 2 rgb 1280x1024 @60");
    ASSERT_TRUE(Becomes("ICREC -i 2", "-f", "21"));
    EXPECT_EQ(Vxp("picture-level"), bright);
}

TEST_F(Acquisition, WithoutAutoAcquireAChangeIsOnlyReported)
{
    Show(2, "rgb 1024x768 @60");
    // Switched off only after the first source was acquired, so the input holds a format that the
    // next signals can contradict.
    Ok("AUTOACQ -m 0");

    Bench("plug 2 rgb 800x600 @60");
    // The name stays that of the old format, while 60.32 is the rate of the new signal. In IRES,
    // -s is 2 for a signal that does not fit, 1 for none and 0 for a match.
    ExpectReplies(*this, {{"ISTAT -i 2 -p 0 -?", "ISTAT -t \"RGB\" -f \"*1024x768 @60.32*\" -e 0"},
                          {"IRES -i 2 -?", "IRES -i 2 -f \"1024x768 @60\" -s 2 -e 0"}});
    Bench("unplug 2");
    ExpectReplies(*this, {{"ISTAT -i 2 -p 0 -?", "ISTAT -t \"\" -f \"Invalid Signal\" -e 0"},
                          {"IRES -i 2 -?", "IRES -i 2 -f \"1024x768 @60\" -s 1 -e 0"}});

    // Selected now, it has a flat frame, which the right format ends.
    Bench("plug 2 rgb 800x600 @60");
    Select(2);
    EXPECT_EQ(Picture(*this, "preview"), "background");
    Ok("IRES -i 2 -n 16");
    EXPECT_EQ(Value("IRES -i 2", "-s"), "0");
    EXPECT_EQ(AdcSamplesPerLine(), 1056);
    EXPECT_EQ(Picture(*this, "preview"), "input 2");
}

TEST_F(Acquisition, SyncOnGreenMovesAnHdPicture)
{
    Ok("AUTOACQ -m 2");
    Show(2, "yuv 1280x720p @60");
    // 260 is the sync width and back porch of 720p, 40 + 220. With sync on green the picture
    // starts one more sync width later, which is 40 here and 44 for the 1080 format below.
    EXPECT_EQ(LineTiming(), (Words{1650, 1280, 260 + 40}));
    // Keeps acquisition from interfering when the input is given a format that its 720p signal
    // does not have.
    Ok("IAUTOACQ -i 2 -m 0");
    Ok("IRES -i 2 -f \"1920x1080sF@24\"");
    EXPECT_EQ(LineTiming(), (Words{2750, 1920, 192 + 44}));

    Show(3, "rgb 1280x720p @60");
    EXPECT_EQ(LineTiming(), (Words{1650, 1280, 260}));
}

TEST_F(Acquisition, AFormatThatIsTooFastIsUnderSampled)
{
    Show(2, "rgb 1920x1200p II @60");
    EXPECT_EQ(AdcSamplesPerLine(), 1990);
    ExpectReplies(
        *this, {{"ISMP -i 2 -?", "ISMP -i 2 -s 0 --min 0 --max 1 -e 0"}, {"ISMP -i 2 --list", "0:\"Off\"\nISMP -e 0"}});

    // The picture is 16:10 however many samples it has, so 4:3 keeps five sixths of them.
    Ok("IFILL -i 2 -m 2");
    // 4:3 over 16:10 is 1.3333 / 1.6 = 5/6, so 1920 columns would keep 1600. The tolerance of 1
    // covers the rounding of the integer division.
    EXPECT_NEAR(Aperture().at(0), LineTiming().at(1) * 5 / 6, 1);

    // Likewise for a measured format, which is in no table.
    Show(5, "dvi 1920x1200p II @60");
    Ok("IFILL -i 5 -m 2");
    EXPECT_NEAR(Aperture().at(0), LineTiming().at(1) * 5 / 6, 1);
}

TEST_F(Acquisition, AutoConfigFindsADetunedTimingAgain)
{
    Show(2, "rgb 1024x768 @60");
    Ok("ICPHO -i 2 -a a -p 5");
    Ok("ICPHO -i 2 -a b -p 5");
    // 8 samples more than the format's 1344, close enough for the search to succeed; the 1400 of
    // the last test is too far off.
    Ok("IHTOTAL -i 2 -t 1352");
    Ok("IHPOS -i 2 -p 280");
    Ok("IVPOS -i 2 -p 30");
    EXPECT_EQ(AdcSamplesPerLine(), 1352);
    EXPECT_EQ(LineTiming(), (Words{1352, 1024, 280}));

    // The search ends within a pixel of the format's width.
    Ok("IAUTOC");
    EXPECT_NEAR(AdcSamplesPerLine(), 1344, 1);
    EXPECT_NEAR(LineTiming().at(0), 1344, 1);
    EXPECT_NEAR(LineTiming().at(2), 296, 1);
    EXPECT_EQ(Value("IVPOS -i 2", "-p"), "35");
    // PREVIEW -a names the converter that shows the preview. The search tunes that one, so the
    // other has to keep the phase of 5 set above.
    EXPECT_EQ(Value(Value("PREVIEW", "-a") == "a" ? "ICPHO -i 2 -a b" : "ICPHO -i 2 -a a", "-p"), "5");
}

TEST_F(Acquisition, AutoConfigKeepsTheShapeOfAnOverSampledPicture)
{
    Show(2, "rgb 1024x768 @60");
    Ok("ISMP -i 2 -s 0");
    Ok("IAUTOC");
    // Two samples per pixel: 2 x 1344 = 2688. The aspect ratio must still come from 1024 / 768 =
    // 1.333 and not from the doubled width.
    EXPECT_EQ(AdcSamplesPerLine(), 2688);
    EXPECT_EQ(Ok("IAR -i 2 -?"), "IAR -i2 -r3 -c1.333 --min 0.400 --max 3.000 --default 1.333 -e 0\n");
}

TEST_F(Acquisition, AFailedSearchLeavesTheAdcAsTheSettingsHaveIt)
{
    // The search starts from the default settings, and at phase 0.
    const std::string file = "/var/mxr/xml/input/default/InputSettings2.xml";
    std::string defaults = FileText(file);
    for (const std::string element : {"<PhaseOffsetA>", "<PhaseOffsetB>"})
        defaults.at(defaults.find(element) + element.size()) = '4';
    // Written before the source is shown, so that the input takes its phase of 4 from these
    // defaults.
    PutFile(file, defaults);

    Show(2, "rgb 1024x768 @60");
    Ok("IHTOTAL -i 2 -t 1400");
    Ok("IAUTOC");
    // Shows that the search ran and gave up, as an untouched 1400 alone would also fit a search
    // that never started.
    EXPECT_THAT(Ok("LDMP -l 2"), HasSubstr("out of the ballpark"));
    EXPECT_EQ(AdcSamplesPerLine(), 1400);
    // A phase of 0 here would be the one the search left behind; 4 means the settings were applied
    // again.
    EXPECT_EQ(AdcPhase(), 4);
}

} // namespace
