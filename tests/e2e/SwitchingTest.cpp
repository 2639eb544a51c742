// Selection, TAKE, black, freeze and the input monitor, judged by what the outputs show.

#include "support/Transcript.h"

#include <gmock/gmock.h>

using testing::Contains;
using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;

namespace {

/// A unit with three sources, and input 1 on program.
class Switcher : public testing::Test, protected Unit {
protected:
    // The sources define what the tests may expect: inputs 1, 2 and 5 carry a signal, while 3, 4
    // and 6 stay empty until a test plugs them. The default model is the 502, the one for which
    // SwitcherModel reads a preview output, so tests on plain Switcher can check Preview()
    // directly.
    explicit Switcher(int model = 502)
        : Unit({.model = model,
                .bench = {"plug 1 rgb 1024x768 @60", "plug 2 cvbs PAL (576i)", "plug 5 dvi 1280x720p @60"}})
    {
    }

    // No selection is sent here: input 1 has to reach the program from the start alone. If it does
    // not, the fatal assertion keeps googletest from running the test body, whose expectations all
    // build on that picture.
    void SetUp() override
    {
        PowerOn();
        ASSERT_TRUE(ProgramComesToShow("input 1"));
    }

    std::string Program() { return Picture(*this, "program"); }
    std::string Preview() { return Picture(*this, "preview"); }

    bool ProgramComesToShow(const std::string& picture)
    {
        return Eventually([&] { return Program() == picture; });
    }

    // The reply keeps its marks, which callers compare as well: square brackets as in "[1920x1080p
    // @50.00]", or asterisks when an input holds on to a format that it may not reacquire.
    std::string ProgramFormat(int input) { return Field(Ok("ISTAT -p 1 -? -i " + std::to_string(input)), "-f"); }
};

// Passing GetParam() to the base constructor works because googletest sets the parameter before it
// creates the fixture.
class SwitcherModel : public Switcher, public testing::WithParamInterface<int> {
protected:
    SwitcherModel() : Switcher(GetParam()) {}

    static bool HasPreviewOutput() { return GetParam() == 502; }

    // On the 301 and 501 the preview argument is ignored, so what a test says about the preview
    // picture is checked on the 502 alone. Tests that need the preview side on the smaller models
    // ask PREVIEW -? instead.
    void ExpectOutputs(const std::string& program, const std::string& preview)
    {
        EXPECT_EQ(Program(), program);
        if (HasPreviewOutput()) {
            EXPECT_EQ(Preview(), preview);
        }
    }
};

} // namespace

// With the empty prefix the names read like SwitcherModel.BlackWaitsForTheTake/502.
INSTANTIATE_TEST_SUITE_P(, SwitcherModel, testing::Values(301, 501, 502), testing::PrintToStringParamName());

// The sides go from 1/5 (program/preview) to 5/1, back to 1/5, then 1/2 after the new selection
// and 2/1 after the last TAKE. The replies are compared to the character, double spaces included.
// Their -a and -s letters belong to the source and travel with it: input 1 answers "-a a -s a" on
// either side.
TEST_P(SwitcherModel, TakeSwapsPreviewAndProgram)
{
    Ok("ISEL -i 5");
    ExpectOutputs("input 1", "input 5");
    // ISEL -? names the input on program, not the one that ISEL has just put on preview.
    EXPECT_EQ(Ask("ISEL -?"), "ISEL -i1 -e 0\n");
    EXPECT_EQ(Ask("PROGRAM -?"), "PROGRAM -i1 -a a -s a  -e 0\n");
    EXPECT_EQ(Ask("PREVIEW -?"), "PREVIEW -i5 -s b  -e 0\n");

    Ok("TAKE");
    ExpectOutputs("input 5", "input 1");
    EXPECT_EQ(Ask("PROGRAM -?"), "PROGRAM -i5 -s b  -e 0\n");
    EXPECT_EQ(Ask("PREVIEW -?"), "PREVIEW -i1 -a a -s a  -e 0\n");

    Ok("TAKE");
    Ok("ISEL -i 2");
    ExpectOutputs("input 1", "input 2");
    Ok("TAKE");
    ExpectOutputs("input 2", "input 1");
    EXPECT_EQ(Ask("PROGRAM -?"), "PROGRAM -i2 -a b -s b  -e 0\n");
    EXPECT_THAT(Output(), Not(HasSubstr("Check - FAILED")));
}

// An automatic take does not swap: after ISEL -i 5 both sides show input 5. PREVIEW is exempt and
// fills the preview alone, and a TAKE sent by hand is answered with success but moves nothing. The
// second pass starts from program 2 and preview 1, and its first selection replaces both.
TEST_P(SwitcherModel, WithAutoTakeASelectionGoesOnAirByItself)
{
    for (const auto& [on, off] : {std::pair("AUTOTAKE -m 1", "AUTOTAKE -m 0"), {"LOCKOUT -m 2", "LOCKOUT -m 0"}}) {
        Ok(on);
        Ok("ISEL -i 5");
        ExpectOutputs("input 5", "input 5");
        Ok("ISEL -i 2");
        ExpectOutputs("input 2", "input 2");

        Ok("PREVIEW -i 1");
        EXPECT_EQ(Ask("TAKE"), "TAKE -e 0\n");
        ExpectOutputs("input 2", "input 1");
        Ok(off);
    }
}

TEST_P(SwitcherModel, ASelectionEndsTheFreezeOfThePreviewThatItReplaces)
{
    Ok("CONTEXT -m 0"); // or a source key would open the Input level
    struct Road {
        std::vector<std::string> lines; ///< "press" goes to the panel
        const char* preview;            ///< after the TAKE
    };
    const Road roads[] = {
        {{"PREVIEW -i 5", "TAKE"}, "input 1"},  {{"PREVIEW -i 5 -t"}, "input 1"},
        {{"ISEL -i 5", "TAKE"}, "input 1"},     {{"AUTOTAKE -m 1", "ISEL -i 5", "AUTOTAKE -m 0"}, "input 5"},
        {{"press 5", "press TAKE"}, "input 1"},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.lines.front());
        // Puts input 1 back on program whatever the road before has left, so that every road
        // starts with 1 on program and 2 frozen on preview.
        Ok("PREVIEW -i 1 -t");
        Ok("PREVIEW -i 2");
        // PIPFREEZE without a mode toggles: sent once it freezes the window, sent again it ends
        // the freeze. Window 1 is the preview side and window 2 the program side.
        Ok("PIPFREEZE -p 1");
        ASSERT_THAT(Bench("output program"), Contains(HasSubstr("input 2 frozen")));

        for (const std::string& line : road.lines) {
            if (line.starts_with("press "))
                Bench(line);
            else
                Ok(line);
        }
        EXPECT_EQ(Field(Ok("PROGRAM -?"), "-i"), "5");
        // The two flags are joined so that one comparison covers both sides: "00" means that
        // neither program nor preview is still frozen.
        EXPECT_EQ(Field(Ok("FREEZE -?"), "-m") + Field(Ok("PIPFREEZE -p 1 -?"), "-m"), "00");
        EXPECT_THAT(Bench("output program"), Not(Contains(HasSubstr(" frozen "))));
        ExpectOutputs("input 5", road.preview);
    }
}

// Black is set on the preview and goes on air with the TAKE, but then stays with the program while
// the sources keep swapping beneath it. After the second TAKE the program holds input 1 under
// black and the preview input 5. ISEL -i 2 -b then puts 2 on air, ends the black and sends input 1
// to the preview.
TEST_P(SwitcherModel, BlackWaitsForTheTake)
{
    Ok("ISEL -i 5");
    Ok("BLACK -m 1");
    ExpectOutputs("input 1", "background");
    EXPECT_THAT(Ok("PREVIEW -?"), HasSubstr("-b "));
    EXPECT_THAT(Ok("PROGRAM -?"), Not(HasSubstr("-b ")));

    Ok("TAKE");
    ExpectOutputs("black", "input 1");
    EXPECT_THAT(Ok("PROGRAM -?"), HasSubstr("-b "));
    Ok("TAKE");
    ExpectOutputs("black", "input 5");

    Ok("ISEL -i 2 -b");
    ExpectOutputs("input 2", "input 1");
    EXPECT_THAT(Ok("PROGRAM -?") + Ok("PREVIEW -?"), Not(HasSubstr("-b ")));
}

// The unit is saved with 5 on program and 2 on preview. Both must return on the 502; the other
// models come back with the program's source on both sides, which the query shows because they
// have no preview picture to compare.
TEST_P(SwitcherModel, SavedSourcesAreBackAfterAPowerCut)
{
    PutOnAir(*this, 5);
    Ok("ISEL -i 2");
    Ok("SAVE");
    PowerCycle();
    ExpectOutputs("input 5", "input 2");

    // Without a preview output nobody could see what a first TAKE would bring.
    EXPECT_THAT(Ok("PREVIEW -?"), HasSubstr(HasPreviewOutput() ? "-i2 " : "-i5 "));
}

TEST_P(SwitcherModel, TheMonitorFollowsTheSourceOnAir)
{
    PutOnAir(*this, 5);
    Bench("plug 5 dvi 1920x1080p @50");
    // The format is awaited first, since the program already read "input 5" before the change and
    // the picture alone would prove nothing.
    EXPECT_TRUE(Eventually([&] { return ProgramFormat(5) == "[1920x1080p @50.00]"; })) << ProgramFormat(5);
    EXPECT_TRUE(ProgramComesToShow("input 5")) << Program();

    Bench("unplug 5");
    // The status query is expected to report the loss at once, whereas the picture turns flat when
    // the monitor gets to it, hence the wait on the next line.
    EXPECT_EQ(Ask("ISTAT -i 5 -p 1 -?"), "ISTAT -t \"\" -f \"Invalid Signal\" -e 0\n");
    EXPECT_TRUE(ProgramComesToShow("background"));

    Bench("plug 5 yc NTSC (480i)");
    EXPECT_TRUE(ProgramComesToShow("input 5"));
    EXPECT_TRUE(Eventually([&] { return Ask("ISTAT -i 5 -p 1 -?") == "ISTAT -t \"YC\" -f \"[NTSC (480i)]\" -e 0\n"; }));
    Bench("plug 5 yc PAL (576i)");
    EXPECT_TRUE(Eventually([&] { return ProgramFormat(5) == "[PAL (576i)]"; })) << ProgramFormat(5);
}

TEST_P(SwitcherModel, OnlyTheLargeModelsHaveInputs7And8)
{
    // The limit is 7 and 8 alone: input 9 answers on the small model too, so a plain upper bound
    // on the input number would be wrong there.
    const bool large = GetParam() != 301;
    EXPECT_EQ(Ask("IDVISTAT -?"), large ? "IDVISTAT -i 4 -e 0\n" : "IDVISTAT -i 2 -e 0\n");
    EXPECT_EQ(Status("IBRT -i 7 -?"), large ? 0 : -9994);
    EXPECT_EQ(Status("IBRT -i 9 -?"), 0);

    // The small model refuses each with the command's own code for an input out of range.
    const std::pair<const char*, int> refused[] = {
        {"IAVAIL -i 8 -?", -9999},
        {"ISTAT -i 7 -p 1 -?", -9999},
        {"IAUTOACQ -i 8 -?", -8999},
        {"IAUTOACQ -i 7 -m 0", -8999},
    };
    for (const auto& [line, status] : refused)
        EXPECT_EQ(Status(line), large ? 0 : status) << line;

    // Input 7 has no source, so a large unit selects it as a flat frame and answers -9999 too.
    EXPECT_EQ(Status("ISEL -i 7"), -9999);
    // Both kinds of unit answered -9999, so the status cannot tell a refusal from a selection
    // without signal. The queries do: a large unit has moved to 7 and then 8, while the small one
    // still has input 1 on both sides.
    EXPECT_EQ(Field(Ok("PREVIEW -?"), "-i"), large ? "7" : "1");
    EXPECT_EQ(Status("PREVIEW -i 8 -t"), -9999);
    EXPECT_EQ(Field(Ok("PROGRAM -?"), "-i"), large ? "8" : "1");
    EXPECT_EQ(Program(), large ? "background" : "input 1");

    Ok("OUTMODE -m 2");
    const std::string pended = Ask("PIPISEL -p 2 -?");
    EXPECT_EQ(Status("PIPISEL -p 0 -i 7"), large ? 0 : -9999);
    // The selection sent to window 0 shows in the reply for window 2. The small model has refused
    // it, so its reply must equal the one taken beforehand.
    EXPECT_EQ(Ask("PIPISEL -p 2 -?"), large ? "PIPISEL -p2 -i7 -e 0\n" : pended);
    Ok("TAKE");
    const std::vector<std::string> windows = Bench("output program");
    // testing::Value turns the matcher into a bool, so that one line demands the window on large
    // units and its absence on the small one.
    EXPECT_EQ(testing::Value(windows, Contains(HasSubstr(" input 7 "))), large) << testing::PrintToString(windows);
}

// The table is run with input 1 on program and 5 on preview, and the pictures are compared once at
// its end. Selecting input 5 again is refused with a code of its own, -9998. Input 10, the logo,
// can be selected, yet the per-input settings refuse it. BLKVID -m 1 -? succeeds because a query
// does not act on its other options.
TEST_F(Switcher, RefusedCommandsChangeNothing)
{
    Ok("ISEL -i 5");
    const std::pair<const char*, int> cases[] = {
        {"ISEL", -9999},
        {"ISEL -i 0", -9999},
        {"ISEL -i 11", -9999},
        {"ISEL -i 5", -9998},
        {"PREVIEW -t", -9999},
        {"PROGRAM -i 2", -9999},
        {"IDVISTAT", -9999},
        {"ISTAT -i 1 -p 1", -9999},
        {"ISTAT -i 1 -?", -9999},
        {"BLKVID -m 2", -8999},
        {"BLKVID -m 1 -?", 0},
        {"FREEZE", -8999},
        {"IAUTOACQ -i 10 -?", -8999},
        {"IAUTOACQ -i 1", -8999},
        {"IBRT -i 10 -?", -9994},
        {"IAVAIL -i 10 -?", -9999},
    };
    for (const auto& [line, status] : cases)
        EXPECT_EQ(Status(line), status) << line;
    EXPECT_EQ(Program() + ", " + Preview(), "input 1, input 5");

    // In PIP mode the full-screen selection commands and FREEZE are refused as a whole, even with
    // valid arguments.
    Ok("OUTMODE -m 2");
    EXPECT_EQ(Status("ISEL -i 2"), -9999);
    EXPECT_EQ(Status("PREVIEW -i 2"), -9999);
    EXPECT_EQ(Status("FREEZE -m 1"), -9998);
}

// The -9999 reports the lack of signal, not a refusal: the selection stands, and its flat frame
// swaps with TAKE like any source. That is why the test uses Status here, and why the later plug
// can bring input 3 up on the preview without another command.
TEST_F(Switcher, AnInputWithoutASignalIsSelectedAndTakenAsAFlatFrame)
{
    EXPECT_EQ(Status("ISEL -i 3"), -9999);
    EXPECT_EQ(Preview(), "background");
    Ok("TAKE");
    EXPECT_EQ(Program() + ", " + Preview(), "background, input 1");
    Ok("TAKE");
    EXPECT_EQ(Program() + ", " + Preview(), "input 1, background");

    Bench("plug 3 rgb 800x600 @60");
    EXPECT_TRUE(Eventually([&] { return Preview() == "input 3"; }));
}

// With AUTOTAKE on, ISEL -i 10 is itself the next TAKE, so input 1 leaves the program and its
// pending reload falls due just as the logo comes on air. Both sides must still show the logo
// afterwards.
TEST_F(Switcher, TheReloadAfterATakeDoesNotHideTheLogoForItsLackOfSync)
{
    Ok("LOGOSAVE -l 1");
    Ok("LOGOSEL -l 1");
    Ok("AUTOTAKE -m 1");
    Ok("IMAP -i 1 -f 20"); // on air, so the reload is left to the next TAKE
    Ok("ISEL -i 10");
    EXPECT_EQ(Program() + ", " + Preview(), "logo 1, logo 1");
}

// The dots in the pattern stand for one character each, so any layer and either direction of fade
// match, and the $ keeps longer numbers out. With the program frozen the TAKE must still change
// the picture, but without a fade of that length.
TEST_F(Switcher, TheFadeLastsTheTransitionTimeUnlessTheProgramIsFrozen)
{
    Ok("TRNTIME -s 2");
    PutOnAir(*this, 5);
    EXPECT_THAT(Bench("vxp main"), Contains(ContainsRegex("layer . fade . 119$")));

    Ok("FREEZE -m 1");
    Ok("TAKE");
    EXPECT_THAT(Bench("vxp main"), Not(Contains(ContainsRegex("layer . fade . 119$"))));
    EXPECT_EQ(Program(), "input 1");
}

// Unplugging input 1 must not touch the frozen picture, though the monitor has visibly handled
// input 5 going and coming back. The TAKE ends the freeze, and input 1 arrives on the preview as
// it now is, without a signal and therefore flat.
TEST_F(Switcher, FreezeHoldsThePictureUntilItLeavesTheProgram)
{
    Ok("ISEL -i 5");
    Ok("FREEZE -m 1");
    EXPECT_EQ(Ask("FREEZE -?"), "FREEZE -m 1  --min 0 --max 1 -e 0\n");

    // The preview's flat frame tells that the monitor has been round since.
    Bench("unplug 1");
    Bench("unplug 5");
    ASSERT_TRUE(Eventually([&] { return Preview() == "background"; }));
    Bench("plug 5 dvi 1280x720p @60");
    ASSERT_TRUE(Eventually([&] { return Preview() == "input 5"; }));
    EXPECT_EQ(Program(), "input 1");

    Ok("TAKE");
    EXPECT_EQ(Field(Ok("FREEZE -?"), "-m"), "0");
    EXPECT_THAT(Bench("output program"), Not(Contains(HasSubstr("frozen"))));
    EXPECT_TRUE(Eventually([&] { return Preview() == "background"; }));
}

// The refusal must leave no freeze behind, and FREEZE -m 0 is still accepted for such a source.
TEST_F(Switcher, AProtectedSourceCannotBeFrozen)
{
    Ok("HDCP -i 6 -m 1");
    Bench("plug 6 dvi-hdcp 1280x720p @60");
    PutOnAir(*this, 6);
    EXPECT_EQ(Field(Ok("ISTAT -i 6 -p 1 -?"), "-t"), "DVI HDCP");
    EXPECT_EQ(Status("FREEZE -m 1"), -9990);
    EXPECT_THAT(Bench("output program"), Not(Contains(HasSubstr("frozen"))));
    Ok("FREEZE -m 0");
}

// Unlike BLACK, BLKVID acts on the program at once, without a TAKE. The test pattern survives a
// PREVIEW command and ends with ISEL, which uncovers input 1 because the selection itself went to
// the preview.
TEST_F(Switcher, BlkvidCutsThePictureAndISELEndsATestPattern)
{
    Ok("BLKVID -m 1");
    EXPECT_EQ(Program(), "background");
    Ok("BLKVID -m 0");
    EXPECT_EQ(Program(), "input 1");

    Ok("OTPM -o 1 -m 1");
    Ok("PREVIEW -i 2");
    EXPECT_THAT(Program(), HasSubstr("pattern"));
    Ok("ISEL -i 5");
    EXPECT_EQ(Program(), "input 1");
}

// A failed fade is reported as an error, but the change of sources is still recorded: ISEL -?
// names input 5 as the program. Once the fault is gone, a new selection must come through
// normally.
TEST_F(Switcher, AFadeThatTheProcessorDidNotMakeIsReported)
{
    Ok("ISEL -i 5");
    Bench("fault vxp on");
    EXPECT_LT(Status("BLKVID -m 1"), 0);
    EXPECT_LT(Status("TAKE"), 0);
    EXPECT_EQ(Ask("ISEL -?"), "ISEL -i5 -e 0\n");

    Bench("fault vxp off");
    PutOnAir(*this, 2);
    EXPECT_EQ(Program(), "input 2");
}

TEST_F(Switcher, AnInputThatMayNotAcquireKeepsItsFormat)
{
    // The limits in the reply follow the AUTOACQ mode: 1 to 1 here, where the input's own switch
    // cannot be turned off, and 0 to 1 once mode 2 leaves the choice to each input.
    EXPECT_EQ(Ask("IAUTOACQ -i 1 -?"), "IAUTOACQ -i 1 -m 1 --min 1 --max 1 -e 0\n");
    Ok("ISEL -i 5");
    Ok("AUTOACQ -m 2");
    Ok("IAUTOACQ -i 1 -m 0");
    EXPECT_EQ(Ask("IAUTOACQ -i 1 -?"), "IAUTOACQ -i 1 -m 0 --min 0 --max 1 -e 0\n");

    // Input 5 may acquire, and so tells that the monitor has been round.
    Bench("plug 1 rgb 800x600 @75");
    // One change might be noticed in a pass that had already looked at input 1. The second needs
    // another look at input 5, so input 1 has had its turn too.
    for (const std::string format : {"1920x1080p @50", "1280x720p @50"}) {
        Bench("plug 5 dvi " + format);
        ASSERT_TRUE(Eventually([&] { return Field(Ok("ISTAT -i 5 -p 0 -?"), "-f") == "[" + format + ".00]"; }));
    }
    // The kept format shows in the name, still 1024x768, while the rate is that of the new 800x600
    // signal, 75 instead of 60.
    EXPECT_EQ(ProgramFormat(1), "*1024x768 @75.00*");

    // Executive mode overrides every switch.
    Ok("AUTOACQ -m 0");
    Ok("LOCKOUT -m 2");
    EXPECT_TRUE(Eventually([&] { return ProgramFormat(1) == "[800x600 @75.00]"; })) << ProgramFormat(1);
}

// Beneath the repeated picture the sides still swap. From 1/5 the black TAKE makes 5/1, and ISEL
// -i 2 -b makes 2/5, which OSRC -s 0 then reveals as input 5. In matrix mode the repeat has no
// effect, so the preview output shows input 5 despite OSRC -s 1.
TEST_F(Switcher, ThePreviewOutputCanRepeatTheProgram)
{
    Ok("OSRC -s 1");
    Ok("ISEL -i 5");
    EXPECT_EQ(Preview(), "input 1");
    Ok("SAVE");
    PowerCycle();
    EXPECT_EQ(Preview(), "input 1");

    Ok("BLACK -m 1");
    Ok("TAKE");
    EXPECT_EQ(Preview(), "background");
    Ok("ISEL -i 2 -b");
    EXPECT_EQ(Preview(), "input 2");
    Ok("OSRC -s 0");
    EXPECT_EQ(Preview(), "input 5");

    Ok("OSRC -s 1");
    Ok("OUTMODE -m 3");
    EXPECT_EQ(Program() + ", " + Preview(), "input 2, input 5");
}

TEST_F(Switcher, ThePreviewOutputComesBackWithTheProgramThatItRepeats)
{
    // Leaves empty input 3 on program and empty input 4 on preview. Since input 4 is not plugged
    // in, a later "input 3" on the preview output can only come from the program that it repeats.
    const auto repeatFlatProgram = [&] {
        Ok("OSRC -s 0");
        EXPECT_EQ(Status("PREVIEW -i 3 -t"), -9999);
        EXPECT_EQ(Status("PREVIEW -i 4"), -9999);
        Ok("OSRC -s 1");
        EXPECT_EQ(Preview(), "background");
    };
    repeatFlatProgram();
    PutOnAir(*this, 5);
    EXPECT_EQ(Preview(), "input 5");

    repeatFlatProgram();
    Bench("plug 3 rgb 800x600 @60");
    EXPECT_TRUE(Eventually([&] { return Preview() == "input 3"; }));
}

TEST_F(Switcher, ThePreviewOutputShowsTheProgramAsItIsThroughItsFreeze)
{
    Ok("TRNTIME -s 0");
    // Ends with input 6 flat on program and input 3 flat on preview; the loop below plugs and
    // unplugs input 6 alone.
    for (const std::string input : {"3", "6"}) {
        EXPECT_EQ(Status("PREVIEW -i " + input), -9999);
        Ok("TAKE");
    }

    // Each road freezes the flat program, brings its source and ends the freeze. The preview output has just come
    // from showing the flat preview.
    const std::vector<std::vector<std::string>> roads = {
        {"FREEZE -m 1", "FREEZE -m 0"}, {"PIPFREEZE -p 2", "PIPFREEZE -p 2"}, {"!press FREEZE", "!press FREEZE"}};
    for (const std::vector<std::string>& road : roads) {
        // A leading "!" marks a line for the bench, such as a key press, and is cut off before
        // sending; the rest are commands that must succeed.
        const auto run = [&](const std::string& line) {
            if (line[0] == '!')
                Bench(line.substr(1));
            else
                Ok(line);
        };
        Ok("OSRC -s 0");
        Ok("OSRC -s 1");
        ASSERT_EQ(Preview(), "background") << road.front();

        // The frozen frame takes the place of the flat one, on the program output and so on the preview output.
        run(road.front());
        ASSERT_EQ(Field(Ok("FREEZE -?"), "-m"), "1") << road.front();
        EXPECT_NE(Program(), "background") << road.front();
        EXPECT_TRUE(Eventually([&] { return Preview() == Program(); }, 1s)) << road.front() << ": " << Preview();
        Bench("plug 6 dvi 1920x1080p @60");
        // The unit must know the new source before the freeze ends, otherwise the picture after it
        // could rightly still be flat.
        ASSERT_TRUE(Eventually([&] { return ProgramFormat(6) == "[1920x1080p @60.00]"; })) << ProgramFormat(6);
        run(road.back());
        EXPECT_EQ(Field(Ok("FREEZE -?"), "-m"), "0") << road.back();
        EXPECT_EQ(Program(), "input 6") << road.back();
        EXPECT_TRUE(Eventually([&] { return Preview() == "input 6"; }, 1s)) << road.back() << ": " << Preview();

        // Makes the program flat again, which the next road needs for its first assertion.
        Bench("unplug 6");
        ASSERT_TRUE(Eventually([&] { return Program() == "background"; })) << road.back();
    }
}

TEST_F(Switcher, AFlatPreviewThatIsFrozenStaysFlatThroughBlack)
{
    // In full-screen mode the preview output does not repeat the preview's freeze, so it keeps the flat frame.
    EXPECT_EQ(Status("ISEL -i 3"), -9999);
    Ok("PIPFREEZE -p 1");
    ASSERT_EQ(Field(Ok("PIPFREEZE -p 1 -?"), "-m"), "1");
    ASSERT_EQ(Preview(), "background");

    // The first BLACK -m 0 comes with no black pending; even that must not bring up anything but
    // the flat frame.
    for (const char* line : {"BLACK -m 0", "BLACK -m 1", "BLACK -m 0"}) {
        Ok(line);
        EXPECT_EQ(Preview(), "background") << line;
    }
}

// The two processors part ways here: the preview output goes live and flat with the cable, while
// the main processor's layer for the same source stays frozen to the end.
TEST_F(Switcher, InFullScreenThePreviewOutputFollowsTheSourceBehindAFrozenPreview)
{
    EXPECT_EQ(Status("ISEL -i 3"), -9999);
    Ok("PIPFREEZE -p 1");
    Bench("plug 3 rgb 800x600 @60");
    EXPECT_TRUE(Eventually([&] { return Preview() == "input 3"; })) << "the cable plugged in";
    Bench("unplug 3");
    EXPECT_TRUE(Eventually([&] { return Preview() == "background"; })) << "the cable pulled";
    EXPECT_EQ(Field(Ok("PIPFREEZE -p 1 -?"), "-m"), "1");
    EXPECT_THAT(Bench("output program"), Contains(HasSubstr(" frozen ")));
}

// In both passes input 1 stays on program, as no TAKE is sent. The selection has to clear the
// freeze and replace the flat frame on both the preview output and the main processor's layer.
TEST_F(Switcher, ASelectionOntoAFrozenFlatPreviewShowsTheNewInputLive)
{
    // Input 5 is acquired, and input 1, the program, is recalled.
    for (const std::string input : {"5", "1"}) {
        EXPECT_EQ(Status("ISEL -i 3"), -9999);
        Ok("PIPFREEZE -p 1");
        Ok("ISEL -i " + input);
        EXPECT_EQ(Field(Ok("PIPFREEZE -p 1 -?"), "-m"), "0") << input;
        EXPECT_EQ(Preview(), "input " + input);
        EXPECT_THAT(Bench("output program"), Contains(HasSubstr(" input " + input + " live "))) << input;
    }
}

TEST_F(Switcher, TheEndOfAFreezeShowsTheSourceAsItIsThen)
{
    // Sends the line that ends the freeze, then the same line as a query, for example "PIPFREEZE
    // -p 1 -?", to prove that a toggle has gone the right way. The picture is read without
    // waiting, so the command itself must bring it up to date, not a later pass of the monitor.
    const auto unfreeze = [&](const std::string& line, const std::string& output) {
        Ok(line);
        EXPECT_EQ(Field(Ok(line + " -?"), "-m"), "0") << line;
        return Picture(*this, output);
    };

    // Each time the preview output kept the flat frame of input 3 while the preview was frozen.
    EXPECT_EQ(Status("ISEL -i 3"), -9999);
    Ok("PIPFREEZE -p 1");
    Bench("plug 3 rgb 800x600 @60");
    ASSERT_TRUE(Eventually([&] { return Ok("ISTAT -i 3 -p 0 -?").find("800x600") != std::string::npos; }))
        << Ok("ISTAT -i 3 -p 0 -?");
    EXPECT_EQ(unfreeze("PIPFREEZE -p 1", "preview"), "input 3") << "the cable plugged in";

    // A source that went during the freeze has the flat frame at once, on either side.
    Ok("PIPFREEZE -p 1");
    Bench("unplug 3");
    EXPECT_EQ(unfreeze("PIPFREEZE -p 1", "preview"), "background") << "the cable pulled";
    EXPECT_THAT(Bench("output program"), Contains(HasSubstr(" input 3 flat ")));

    // The black that the next TAKE brings stays.
    Ok("ISEL -i 5");
    Ok("BLACK -m 1");
    Ok("PIPFREEZE -p 1");
    EXPECT_EQ(unfreeze("PIPFREEZE -p 1", "preview"), "background") << "black";
    Ok("BLACK -m 0");
    EXPECT_EQ(Preview(), "input 5");

    Ok("FREEZE -m 1");
    Bench("unplug 1");
    Ok("FREEZE -m 0");
    EXPECT_EQ(Field(Ok("FREEZE -?"), "-m"), "0");
    EXPECT_EQ(Program(), "background");
}

TEST_F(Switcher, APendingBlackKeepsThePreviewOutputBlackWhileTheSourceComesAndGoes)
{
    // Preview() reads "background" for a black output and for a flat frame alike, so the layer's
    // own state is checked: "off" for black, "flat" for a missing source. If the line is missing,
    // at() throws and the test fails.
    const auto previewLayer = [&] { return Bench("output preview").at(1); };
    // The main processor's layer tells that the monitor has been round.
    const auto mainLayerComesToShow = [&](const std::string& state) {
        return Eventually([&] {
            return std::ranges::any_of(Bench("output program"), [&](const std::string& line) {
                return line.find(" input 3 " + state + " ") != std::string::npos;
            });
        });
    };
    Ok("ISEL -i 2");
    EXPECT_EQ(Status("ISEL -i 3"), -9999);
    Ok("BLACK -m 1");
    ASSERT_THAT(previewLayer(), HasSubstr(" off "));

    Bench("plug 3 rgb 800x600 @60");
    ASSERT_TRUE(mainLayerComesToShow("live"));
    EXPECT_THAT(previewLayer(), HasSubstr(" off ")) << "the cable plugged in";
    Ok("BLACK -m 0");
    EXPECT_EQ(Preview(), "input 3");

    Ok("BLACK -m 1");
    Bench("unplug 3");
    ASSERT_TRUE(mainLayerComesToShow("flat"));
    EXPECT_THAT(previewLayer(), HasSubstr(" off ")) << "the cable pulled";
    Ok("BLACK -m 0");
    EXPECT_EQ(Preview(), "background");
    EXPECT_THAT(previewLayer(), HasSubstr(" flat "));
}

// In full-screen mode the preview output shows what the next TAKE brings; in matrix mode it is a window on air.
TEST_F(Switcher, APendingBlackDarkensThePreviewOutputOnlyWhereItPreviewsTheTake)
{
    Ok("ISEL -i 2");
    Ok("OUTMODE -m 2");
    Ok("BLACK -m 1");
    Ok("OUTMODE -m 1");
    EXPECT_THAT(Bench("output preview").at(1), HasSubstr(" off "));
    Ok("OUTMODE -m 3");
    EXPECT_EQ(Preview(), "input 2");
    Ok("OUTMODE -m 1");
    EXPECT_THAT(Bench("output preview").at(1), HasSubstr(" off "));
    Ok("BLACK -m 0");
    EXPECT_EQ(Preview(), "input 2");
}

// Ending a freeze looks at the source afresh, and here the signal no longer fits the format that
// input 1 keeps. That must not count as a lost source, or the picture would turn flat. FREEZE -m 0
// is also tried right after the capture, before any FREEZE -m 1.
TEST_F(Switcher, TheEndOfAFreezeLeavesOnAirASourceThatMayNotAcquire)
{
    // Input 1 keeps its format over another timing, and the monitor leaves its picture on air.
    Ok("ISEL -i 5");
    Ok("AUTOACQ -m 2");
    Ok("IAUTOACQ -i 1 -m 0");
    Bench("plug 1 rgb 800x600 @75");
    // Input 5 may acquire, and so tells that the monitor has been round.
    Bench("plug 5 dvi 1920x1080p @50");
    ASSERT_TRUE(Eventually([&] { return Field(Ok("ISTAT -i 5 -p 0 -?"), "-f") == "[1920x1080p @50.00]"; }));
    ASSERT_EQ(Program(), "input 1");

    // A logo capture freezes the program for a moment.
    for (const char* line : {"LOGOSAVE -l 1", "FREEZE -m 0", "FREEZE -m 1", "FREEZE -m 0"}) {
        Ok(line);
        EXPECT_EQ(Program(), "input 1") << line;
    }
    EXPECT_EQ(Field(Ok("FREEZE -?"), "-m"), "0");
}

namespace {

/// In matrix mode the preview output shows the preview destination as it is: frozen over flat over live. The
/// parameter is the number of full-screen TAKEs before the change of mode, each of which swaps the destinations.
class MatrixPreview : public Switcher, public testing::WithParamInterface<int> {
protected:
    // The program is frozen before the preview input is selected, so the change of mode has to
    // deal with a freeze as well. Zero and two TAKEs give the same sources on the same sides, 1
    // and 5, and differ in the number of swaps; one TAKE gives 5 and 1. The selection uses Ask
    // since input 3 has no signal and answers with an error.
    void TakeAndEnterMatrixMode(const std::string& previewInput)
    {
        Ok("ISEL -i 5");
        for (int take = 0; take < GetParam(); ++take)
            Ok("TAKE");
        Ok("FREEZE -m 1");
        Ask("ISEL -i " + previewInput);
        Ok("OUTMODE -m 3");
    }

    // Several layers may be listed, so the states are tried in order of precedence and the first
    // one found wins. The result keeps its surrounding spaces, as in " flat ", and callers must
    // compare with them; "none" means that no layer is in any of the three states.
    std::string PreviewState()
    {
        const std::vector<std::string> layers = Bench("output preview");
        for (const char* state : {" frozen ", " flat ", " live "}) {
            if (std::ranges::any_of(layers, [state](const std::string& line) { return line.find(state) != line.npos; }))
                return state;
        }
        return "none";
    }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(, MatrixPreview, testing::Values(0, 1, 2), testing::PrintToStringParamName());

TEST_P(MatrixPreview, AFlatPreviewStaysFlatThroughTheModeChangeAndBlack)
{
    TakeAndEnterMatrixMode("3");
    EXPECT_EQ(Preview(), "background");
    EXPECT_EQ(PreviewState(), " flat ");
    // The program's freeze from full-screen mode must have ended with the change to matrix mode.
    EXPECT_THAT(Bench("output program"), Not(Contains(HasSubstr("frozen"))));

    Ok("BLACK -m 1");
    Ok("BLACK -m 0");
    EXPECT_EQ(PreviewState(), " flat ");
}

// Black on and off must restore the frozen layer, not replace it with the live source; the flag
// and the layer are checked separately because either could be lost alone.
TEST_P(MatrixPreview, AFrozenPreviewStaysFrozenThroughBlack)
{
    TakeAndEnterMatrixMode("2");
    Ok("PIPFREEZE -p 1");
    ASSERT_EQ(PreviewState(), " frozen ");

    Ok("BLACK -m 1");
    Ok("BLACK -m 0");
    EXPECT_EQ(PreviewState(), " frozen ");
    EXPECT_EQ(Field(Ok("PIPFREEZE -p 1 -?"), "-m"), "1");
    EXPECT_EQ(Preview(), "input 2");
}

// Leaving matrix mode ends the freeze, and the preview must then show the flat frame again, as
// input 3 still has no signal.
TEST_P(MatrixPreview, AFrozenFlatPreviewIsFlatAgainAfterTheModeChange)
{
    TakeAndEnterMatrixMode("3");
    Ok("PIPFREEZE -p 1");
    ASSERT_EQ(PreviewState(), " frozen ");

    Ok("OUTMODE -m 1");
    EXPECT_EQ(Field(Ok("PIPFREEZE -p 1 -?"), "-m"), "0");
    EXPECT_EQ(PreviewState(), " flat ");
    EXPECT_EQ(Preview(), "background");
}

// The layer must read live, not off, while the black is pending. The same toggle is then sent
// twice, so the first pass freezes the window and the second releases it, with input 2 in view
// throughout.
TEST_P(MatrixPreview, APendingBlackLeavesThePreviewWindowToItsFreeze)
{
    TakeAndEnterMatrixMode("2");
    Ok("BLACK -m 1");
    ASSERT_EQ(PreviewState(), " live ");

    // The window is on air: each freeze change shows at once.
    for (const char* state : {" frozen ", " live "}) {
        Ok("PIPFREEZE -p 1");
        EXPECT_EQ(PreviewState(), state);
        EXPECT_EQ(Preview(), "input 2") << state;
    }
    EXPECT_EQ(Field(Ok("PIPFREEZE -p 1 -?"), "-m"), "0");
}
