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

namespace {

struct FaultCase {
    int model;
    bool board3G;
    const char* output; ///< "program" or "preview": the one that the case watches first
};

void PrintTo(const FaultCase& fault, std::ostream* out)
{
    *out << fault.model << (fault.board3G ? " with the 3G board, " : ", ") << fault.output;
}

std::string PrintCase(const testing::TestParamInfo<FaultCase>& info)
{
    return std::to_string(info.param.model) + (info.param.board3G ? "With3G" : "") +
           (std::string(info.param.output) == "program" ? "Program" : "Preview");
}

/// Input 5 sends HDCP and input 1 a plain picture, and every display of the unit is plain.
std::vector<std::string> ProtectedOnPlainDisplays()
{
    return {"plug 5 dvi-hdcp 1280x720p @60", "plug 1 rgb 1024x768 @60", "sink program plain", "sink preview plain"};
}

/// A change that a bus fault cut short is finished by the unit once the bus answers.
class HdcpAfterAFault : public testing::TestWithParam<FaultCase>, protected Unit {
protected:
    HdcpAfterAFault()
        : Unit({.model = GetParam().model,
                .board3G = GetParam().board3G,
                .speed = 1,
                .bench = ProtectedOnPlainDisplays()})
    {
    }

    void SetUp() override { PowerOn(); }

    std::vector<std::string> Outputs() const
    {
        if (GetParam().model == 502)
            return {"program", "preview"};
        return {"program"};
    }

    std::string Watched() { return Picture(*this, GetParam().output); }
    int WatchedNumber() const { return std::string(GetParam().output) == "program" ? 1 : 3; }

    /// Switches the fault off while the outputs are watched, and waits until the watched output shows `end`.
    /// Returns what each output showed meanwhile.
    std::map<std::string, std::vector<std::string>> EndTheFaultUntil(const std::string& end)
    {
        Watcher watcher(*this, Outputs());
        EXPECT_TRUE(watcher.Rounds(1));
        Bench("fault spi off");
        EXPECT_TRUE(Eventually([&] { return Watched() == end; })) << Watched();
        // The monitors' next passes come within a second and a half.
        SleepRealTime(1500ms);
        EXPECT_TRUE(watcher.Rounds(1));
        return watcher.Stop();
    }

    void ExpectNoProtectedFrame(const std::map<std::string, std::vector<std::string>>& seen)
    {
        for (const auto& [output, shown] : seen)
            EXPECT_THAT(shown, Not(Contains(kProtectedInput))) << "on the " << output << " output";
    }
};

const auto kEveryOutput = testing::Values(FaultCase{301, false, "program"}, FaultCase{501, false, "program"},
                                          FaultCase{502, false, "program"}, FaultCase{502, false, "preview"},
                                          FaultCase{502, true, "program"}, FaultCase{502, true, "preview"});

} // namespace

class HdcpAfterAFaultOnEachOutput : public HdcpAfterAFault {};
INSTANTIATE_TEST_SUITE_P(, HdcpAfterAFaultOnEachOutput, kEveryOutput, PrintCase);

TEST_P(HdcpAfterAFaultOnEachOutput, APatternsEndThatTheBusRefusedIsBlankedBeforeThePictureComesBack)
{
    const std::string otpm = "OTPM -o " + std::to_string(WatchedNumber());
    if (WatchedNumber() == 1)
        PutOnAir(*this, 5);
    else
        Ok("ISEL -i 5");
    ASSERT_TRUE(Eventually([&] { return Watched() == "blanked"; })) << Watched();
    Ok(otpm + " -m 1");
    ASSERT_TRUE(Eventually([&] { return Watched().starts_with("pattern"); })) << Watched();

    Bench("fault spi on");
    EXPECT_LT(Status(otpm + " -m 0"), 0);
    const auto seen = EndTheFaultUntil("blanked");
    ExpectNoProtectedFrame(seen);
    EXPECT_EQ(Field(Ok(otpm + " -?"), "-m"), "0");
}

TEST_P(HdcpAfterAFaultOnEachOutput, ATakeThatTheBusRefusedIsBlankedBeforeItSwaps)
{
    // The protected source comes to the watched output, and leaves the other one.
    const bool toProgram = WatchedNumber() == 1;
    // ISEL answers -9998 for the input that the preview has already.
    Ask(toProgram ? "ISEL -i 1" : "ISEL -i 5");
    Ok("TAKE");
    Ask(toProgram ? "ISEL -i 5" : "ISEL -i 1");
    ASSERT_TRUE(Eventually([&] { return Watched() == "input 1"; })) << Watched();

    Bench("fault spi on");
    EXPECT_LT(Status("TAKE"), 0);
    const auto seen = EndTheFaultUntil("blanked");
    ExpectNoProtectedFrame(seen);
    EXPECT_EQ(Picture(*this), toProgram ? "blanked" : "input 1");
}

class HdcpAfterAFaultAtTheStart : public HdcpAfterAFault {};
INSTANTIATE_TEST_SUITE_P(, HdcpAfterAFaultAtTheStart,
                         testing::Values(FaultCase{301, false, "program"}, FaultCase{502, false, "program"},
                                         FaultCase{502, true, "program"}),
                         PrintCase);

/// The start shows the saved program on the preview destination first, and takes it. A set-up that the bus refused
/// there is given again before the start goes on.
TEST_P(HdcpAfterAFaultAtTheStart, TheStartsSelectionGivenAgainIsBlankedFirst)
{
    PutOnAir(*this, 5);
    Ok("SAVE");
    PowerCut();

    Watcher watcher(*this, Outputs());
    LaunchHittingAStep(*this, "START SELECT", "spi", 1500ms);
    ASSERT_TRUE(Eventually([&] { return Picture(*this) == "blanked"; })) << Picture(*this);
    SleepRealTime(1500ms);
    ASSERT_TRUE(watcher.Rounds(1));
    ExpectNoProtectedFrame(watcher.Stop());
}

namespace {

struct CutCommand {
    int model;
    const char* name;
    std::vector<std::string> before; ///< with input 1 on program and input 5 on preview
    std::string line;                ///< which the bus refuses
    std::string program;             ///< what the program output shows at the end
    /// The line of the log at which the fault ends, inside the command; after its answer when empty.
    std::string faultEndsAt = {};
    std::string fault = "spi";
};

void PrintTo(const CutCommand& cut, std::ostream* out)
{
    *out << cut.model << ": " << cut.line;
}

} // namespace

/// Other changes of what an output shows, cut by a fault of a whole bus or of the processors: what they bring is
/// blanked before it shows, once the hardware answers.
class HdcpAfterACutCommand : public testing::TestWithParam<CutCommand>, protected Unit {
protected:
    HdcpAfterACutCommand() : Unit({.model = GetParam().model, .speed = 1, .bench = ProtectedOnPlainDisplays()}) {}

    void SetUp() override { PowerOn(); }
};

/// Input 5 pended for window 2, beside input 1.
const std::vector<std::string> kPipTakeOfInput5 = {"OUTMODE -m 2", "PIPISEL -p 1 -i 1", "TAKE", "PIPISEL -p 2 -i 5"};

INSTANTIATE_TEST_SUITE_P(
    , HdcpAfterACutCommand,
    testing::ValuesIn(std::vector<CutCommand>{
        {502, "PreviewSource", {}, "OSRC -s 1", "input 1"},
        {502, "PreviewAndTake", {"ISEL -i 6"}, "PREVIEW -i 5 -t", "blanked"},
        {501, "PreviewAndTake", {"ISEL -i 6"}, "PREVIEW -i 5 -t", "blanked"},
        // The bus answers again inside the command's take, from the preview board's new input on. On the way back
        // the preview output shows input 5, which neither the settings before nor those after put there.
        {502, "PreviewAndTakeCutInside", {"ISEL -i 1"}, "PREVIEW -i 5 -t", "blanked", "Start SetupMezzPreviewInput"},
        {502, "Pip", {}, "OUTMODE -m 2", "blanked"},
        {301, "Pip", {}, "OUTMODE -m 2", "blanked"},
        {502, "Matrix", {"TAKE"}, "OUTMODE -m 3", "blanked"},
        {501, "Matrix", {"TAKE"}, "OUTMODE -m 3", "blanked"},
        {502, "PipTake", kPipTakeOfInput5, "TAKE", "blanked"},
        {301, "PipTake", kPipTakeOfInput5, "TAKE", "blanked"},
        // The processors keep the windows up, so the new source shows as soon as it is routed.
        {502, "PipTakeUnfaded", kPipTakeOfInput5, "TAKE", "blanked", {}, "vxp"},
        {301, "PipTakeUnfaded", kPipTakeOfInput5, "TAKE", "blanked", {}, "vxp"},
        {502, "AutoTake", {"ISEL -i 1", "AUTOTAKE -m 1"}, "ISEL -i 5", "blanked"},
        {301, "AutoTake", {"ISEL -i 1", "AUTOTAKE -m 1"}, "ISEL -i 5", "blanked"},
    }),
    [](const testing::TestParamInfo<CutCommand>& info) { return std::to_string(info.param.model) + info.param.name; });

TEST_P(HdcpAfterACutCommand, ShowsNoProtectedFrameOnItsWayBack)
{
    const CutCommand& cut = GetParam();
    Ask("ISEL -i 1"); // -9998 when the preview has it already
    Ok("TAKE");
    Ok("ISEL -i 5");
    for (const std::string& line : cut.before)
        Ask(line);

    std::vector<std::string> outputs = {"program"};
    if (cut.model == 502)
        outputs.emplace_back("preview");
    for (const std::string& output : outputs)
        ASSERT_TRUE(Eventually([&] { return Summary(Bench("output " + output)) != kProtectedInput; }));
    Watcher watcher(*this, outputs);
    EXPECT_TRUE(watcher.Rounds(1));
    Bench("fault " + cut.fault + " on");
    if (cut.faultEndsAt.empty()) {
        EXPECT_LT(Status(cut.line), 0) << cut.line;
        Bench("fault " + cut.fault + " off");
    } else {
        const size_t printed = Output().size();
        std::jthread command([&] { EXPECT_LT(Status(cut.line), 0) << cut.line; });
        EXPECT_TRUE(Eventually([&] { return Output().find(cut.faultEndsAt, printed) != std::string::npos; }));
        Bench("fault " + cut.fault + " off");
    }
    EXPECT_TRUE(Eventually([&] { return Picture(*this) == cut.program; })) << Picture(*this);
    SleepRealTime(1500ms);
    EXPECT_TRUE(watcher.Rounds(1));
    for (const auto& [output, seen] : watcher.Stop())
        EXPECT_THAT(seen, Not(Contains(kProtectedInput))) << cut.line << " on the " << output << " output";
}

namespace {

struct RefusedChange {
    int model;
    const char* name;
    const char* fault;               ///< one that leaves the blanking's bus working
    std::vector<std::string> before; ///< with input 5 on program
    std::string line;                ///< which takes input 1 to program, and the fault cuts
};

void PrintTo(const RefusedChange& change, std::ostream* out)
{
    *out << change.model << ": " << change.line << " under " << change.fault;
}

} // namespace

/// A change away from the protected source that a processor or a converter refused leaves that source where it was
/// until the unit gives the change back, though the settings already name the plain one: it stays blanked until then.
class HdcpAfterARefusedChange : public testing::TestWithParam<RefusedChange>, protected Unit {
protected:
    HdcpAfterARefusedChange() : Unit({.model = GetParam().model, .speed = 5, .bench = ProtectedOnPlainDisplays()}) {}

    void SetUp() override { PowerOn(); }
};

INSTANTIATE_TEST_SUITE_P(
    , HdcpAfterARefusedChange,
    testing::ValuesIn(std::vector<RefusedChange>{
        {301, "TakeUnderVxp", "vxp", {"ISEL -i 1"}, "TAKE"},
        {502, "TakeUnderVxp", "vxp", {"ISEL -i 1"}, "TAKE"},
        // The new preview's route through the converter is refused, and the auto-take puts the destination on air.
        {301, "AutoTakeUnderI2c", "i2c", {"AUTOTAKE -m 1"}, "ISEL -i 1"},
        {502, "AutoTakeUnderI2c", "i2c", {"AUTOTAKE -m 1"}, "ISEL -i 1"},
    }),
    [](const testing::TestParamInfo<RefusedChange>& info) {
        return std::to_string(info.param.model) + info.param.name;
    });

TEST_P(HdcpAfterARefusedChange, KeepsTheProtectedSourceBlankedUntilItHasLeft)
{
    const RefusedChange& change = GetParam();
    Ask("ISEL -i 5"); // -9998 when the preview has it already
    Ok("TAKE");
    for (const std::string& line : change.before)
        Ask(line);
    ASSERT_TRUE(Eventually([&] { return Picture(*this) == "blanked"; })) << Picture(*this);

    std::vector<std::string> outputs = {"program"};
    if (change.model == 502)
        outputs.emplace_back("preview");
    Watcher watcher(*this, outputs);
    EXPECT_TRUE(watcher.Rounds(1));
    Bench(std::string("fault ") + change.fault + " on");
    EXPECT_LT(Status(change.line), 0) << change.line;
    SleepRealTime(300ms);
    Bench(std::string("fault ") + change.fault + " off");
    EXPECT_TRUE(Eventually([&] { return Picture(*this) == "input 1"; })) << Picture(*this);
    EXPECT_TRUE(watcher.Rounds(1));
    for (const auto& [output, seen] : watcher.Stop())
        EXPECT_THAT(seen, Not(Contains(kProtectedInput))) << change.line << " on the " << output << " output";
}
