// HDCP blanking on the way to a new picture: the outputs are watched through each command, at the unit's own speed.

#include "support/Transcript.h"
#include "util/Text.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <map>

using testing::Contains;
using testing::IsEmpty;
using testing::Not;

namespace {

/// Input 5 sends HDCP, input 6 does not. Both displays are compliant until a test plugs a plain one.
class HdcpOnTheWay : public testing::Test, protected Unit {
protected:
    HdcpOnTheWay() : Unit({.speed = 1, .bench = {"plug 5 dvi-hdcp 1280x720p @60", "plug 6 dvi 1280x720p @60"}}) {}

    void SetUp() override { PowerOn(); }

    /// Plugs plain displays on the outputs named, waits for the unit to follow them, and runs the line. Returns
    /// what those outputs showed meanwhile.
    std::map<std::string, std::vector<std::string>> Watch(const std::string& line,
                                                          const std::vector<std::string>& plain)
    {
        for (const std::string& output : plain) {
            Bench("sink " + output + " plain");
            EXPECT_TRUE(Eventually([&] { return Summary(Bench("output " + output)) != kProtectedInput; }));
        }
        Watcher watcher(*this, plain);
        EXPECT_TRUE(watcher.Rounds(1));
        const int before = watcher.RoundsSoFar();
        EXPECT_EQ(StatusOf(Ask(line)), 0) << line;
        // A command of a few tens of milliseconds is seen many times.
        EXPECT_GT(watcher.RoundsSoFar() - before, 5) << line;
        EXPECT_TRUE(watcher.Rounds(1));
        return watcher.Stop();
    }

    /// Nothing of what the plain displays showed through the line was the protected source.
    void ExpectBlankedThrough(const std::string& line, const std::vector<std::string>& plain)
    {
        for (const auto& [output, seen] : Watch(line, plain))
            EXPECT_THAT(seen, Not(Contains(kProtectedInput))) << line << " on the " << output << " output";
    }

    std::string Preview() { return Picture(*this, "preview"); }
    std::string Program() { return Picture(*this); }

    void Show(int program, int preview)
    {
        PutOnAir(*this, program);
        Ok("ISEL -i " + std::to_string(preview));
    }
};

} // namespace

TEST_F(HdcpOnTheWay, ASelectionIsBlankedBeforeItReachesThePreview)
{
    ExpectBlankedThrough("PREVIEW -i 5", {"preview"});
    EXPECT_EQ(Preview(), "blanked");

    // A plain source comes up as soon as its selection ends.
    ExpectBlankedThrough("ISEL -i 6", {"preview"});
    EXPECT_EQ(Preview(), "input 6");
    ExpectBlankedThrough("ISEL -i 5", {"preview"});
    EXPECT_EQ(Preview(), "blanked");
}

TEST_F(HdcpOnTheWay, ATakeIsBlankedForWhatLeavesAndWhatComes)
{
    // Onto the protected source while the preview output repeats the program.
    Show(6, 5);
    Ok("OSRC -s 1");
    ExpectBlankedThrough("TAKE", {"program"});
    EXPECT_EQ(Program(), "blanked");

    // Away from it: a manual take brings the outgoing program to the preview.
    Bench("sink program hdcp");
    Ok("OSRC -s 0");
    EXPECT_EQ(Program(), "input 5");
    ExpectBlankedThrough("TAKE", {"preview"});
    EXPECT_EQ(Program(), "input 6");
    EXPECT_EQ(Preview(), "blanked");

    // The same with the logo coming to program.
    Ok("TAKE");
    Ok("ISEL -i 10");
    ExpectBlankedThrough("TAKE", {"preview"});
    EXPECT_EQ(Preview(), "blanked");
}

TEST_F(HdcpOnTheWay, AnAutomaticTakeLeavesAPlainPreviewAlone)
{
    PutOnAir(*this, 5);
    Ok("AUTOTAKE -m 1");
    Bench("sink preview plain");
    ASSERT_TRUE(Eventually([&] { return Preview() == "blanked"; }));

    // The selection and then the take of input 6. Once the preview shows it, it is never blanked.
    const std::vector<std::string> seen = Watch("ISEL -i 6", {"preview"})["preview"];
    EXPECT_EQ(Program(), "input 6");
    ASSERT_THAT(seen, Contains("input 6"));
    EXPECT_THAT(std::vector(std::find(seen.begin(), seen.end(), "input 6"), seen.end()), Not(Contains("blanked")));
}

TEST_F(HdcpOnTheWay, SwitchingThePreviewSourceIsBlankedFirst)
{
    Show(5, 6);
    ExpectBlankedThrough("OSRC -s 1", {"preview"});
    EXPECT_EQ(Preview(), "blanked");
    ExpectBlankedThrough("OSRC -s 0", {"preview"});
    EXPECT_EQ(Preview(), "input 6");

    Bench("sink preview hdcp");
    Ok("TAKE");
    ExpectBlankedThrough("OSRC -s 1", {"preview"});
    EXPECT_EQ(Preview(), "input 6");
    ExpectBlankedThrough("OSRC -s 0", {"preview"});
    EXPECT_EQ(Preview(), "blanked");

    // Leaving full-screen mode switches the preview output back to the preview input too.
    Bench("sink preview hdcp");
    Ok("OSRC -s 1");
    ExpectBlankedThrough("OUTMODE -m 3", {"preview"});
    EXPECT_EQ(Preview(), "blanked");
}

TEST_F(HdcpOnTheWay, AProtectedProgramIsBlankedFromTheStart)
{
    PutOnAir(*this, 5);
    Ok("SAVE");
    Bench("sink program plain");
    PowerCut();

    Watcher watcher(*this, {"program"});
    Launch();
    WaitUntilReady();
    ASSERT_TRUE(watcher.Rounds(5));
    const std::vector<std::string> seen = watcher.Stop()["program"];
    EXPECT_THAT(seen, Not(Contains(kProtectedInput)));
    EXPECT_EQ(seen.back(), "blanked");
}

TEST_F(HdcpOnTheWay, ASourceRoutedAnewForItsTypeIsBlankedFirst)
{
    PutOnAir(*this, 5);
    Ok("AUTOACQ -m 0"); // or the monitor would find the DVI signal by itself
    Bench("sink program plain");

    // As an analog source the input shows nothing, and needs no blanking.
    Ok("ITYPE -i 5 -t 1");
    ASSERT_TRUE(Eventually([&] { return Program() == "black"; }));
    ExpectBlankedThrough("ITYPE -i 5 -t 5", {"program"});
    EXPECT_EQ(Program(), "blanked");
}

TEST_F(HdcpOnTheWay, AnAnalogPictureOnAConnectorThatReportsHdcpIsNotBlanked)
{
    // The connector's digital link is protected, but the input is set up for its analog picture.
    Ok("AUTOACQ -m 0");
    Ask("PREVIEW -i 5"); // without a timing that matches: -9999
    Ok("ITYPE -i 5 -t 1");
    Ok("ICSAV -i 5");
    Ask("PREVIEW -i 6");

    EXPECT_THAT(Watch("PREVIEW -i 5", {"preview"})["preview"], Not(Contains("blanked")));
    EXPECT_EQ(Preview(), "background");
    // Nor when it leaves.
    Ok("AUTOACQ -m 1");
    EXPECT_THAT(Watch("PREVIEW -i 6", {"preview"})["preview"], Not(Contains("blanked")));
    EXPECT_EQ(Preview(), "input 6");
}

TEST_F(HdcpOnTheWay, APatternThatTheBusRefusedHidesNothing)
{
    PutOnAir(*this, 5);
    Bench("sink program plain");
    ASSERT_TRUE(Eventually([&] { return Program() == "blanked"; }));
    // Calibration mode keeps the input monitor from giving the pattern back, while the blanking is decided afresh.
    Ok("CALMODE -m 1");
    Bench("fault spi on");
    EXPECT_LT(Status("OTPM -o 1 -m 1"), 0);
    EXPECT_EQ(Field(Ok("OTPM -o 1 -?"), "-m"), "1");

    Watcher watcher(*this, {"program"});
    Bench("fault spi off");
    SleepRealTime(2500ms);
    EXPECT_THAT(watcher.Stop()["program"], Not(Contains(kProtectedInput)));

    Ok("CALMODE -m 0");
    EXPECT_TRUE(Eventually([&] { return Program().starts_with("pattern"); })) << Program();
    EXPECT_EQ(Field(Ok("OTPM -o 1 -?"), "-m"), "1");
}
