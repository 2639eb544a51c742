// A command that a short bus fault cuts at any of its steps shows the flat frame, once the fault has gone, only where
// the input on a destination has no usable signal: the outputs end as after the same command without the fault.
//
// Each case starts the unit with one destination on an input that has no source (the flat frame) and the other on a
// live one. The command runs once without a fault for the reference. Then, for each step that it printed, the unit
// starts again from the same settings, the command runs, and a fault is switched on as the step's line appears and off
// a moment later.

#include "support/Transcript.h"

#include <thread>

namespace {

struct CutCase {
    const char* name;
    UnitConfig unit;
    std::vector<const char*> saved;  ///< answered as they may, then saved: each start sets the pictures up from them
    std::vector<const char*> before; ///< after each start: what a start does not keep, such as a pended source
    const char* command;
    const char* fault;
    /// A change that the hardware refuses is reported and left undone, not owed: the outputs may also end as before.
    bool mayStayAsBefore = false;
};

void PrintTo(const CutCase& cut, std::ostream* out)
{
    *out << cut.name;
}

// Slow enough for a pulse to land inside each step, fast enough for the monitor's passes.
constexpr double kSpeed = 5;

/// How long a fault stays on, in real time.
constexpr auto kPulse = 250ms;

/// How long the outputs may take to become as the reference.
constexpr auto kSettling = 8s;

/// Input 1 has a source and input 3 none.
const std::vector<std::string> kSources = {"plug 1 rgb 800x600 @60"};

/// What the outputs show, and what the unit reports of them.
std::vector<std::string> Outputs(Unit& unit)
{
    std::vector<const char*> outputs = {"output program"};
    if (unit.Config().model == 502)
        outputs.push_back("output preview");
    std::vector<std::string> lines;
    for (const char* output : outputs) {
        for (const std::string& line : unit.Bench(output))
            lines.push_back(std::string(output) + ": " + line);
    }
    for (const char* query : {"PROGRAM -?", "PREVIEW -?", "FREEZE -?", "OUTMODE -?"})
        lines.push_back(std::string("query ") + query + ": " + unit.Ask(query));
    return lines;
}

/// Waits until two looks in a row agree, and returns the last.
std::vector<std::string> SteadyOutputs(Unit& unit)
{
    std::vector<std::string> last = Outputs(unit);
    for (int tries = 0; tries < 20; ++tries) {
        std::this_thread::sleep_for(1s);
        std::vector<std::string> next = Outputs(unit);
        if (next == last)
            return next;
        last = std::move(next);
    }
    ADD_FAILURE() << "the outputs never came to rest";
    return last;
}

testing::AssertionResult BecomeAs(Unit& unit, const std::vector<std::string>& reference,
                                  const std::vector<std::string>* orAsBefore = nullptr)
{
    std::vector<std::string> now;
    const auto done = [&] {
        now = Outputs(unit);
        return now == reference || (orAsBefore && now == *orAsBefore);
    };
    if (Eventually(done, kSettling))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << Difference(reference, now);
}

class FlatFrameCutAtEachStep : public testing::TestWithParam<CutCase> {};

TEST_P(FlatFrameCutAtEachStep, EndsAsTheCommandWithoutTheFault)
{
    const CutCase& cut = GetParam();
    UnitConfig config = cut.unit;
    config.speed = kSpeed;
    config.bench = kSources;
    Unit unit(config);
    unit.PowerOn();
    for (const char* line : cut.saved)
        unit.Ask(line);
    unit.Ok("SAVE");

    // The reference, and the steps that the command printed.
    unit.PowerCycle();
    for (const char* line : cut.before)
        unit.Ask(line);
    const std::vector<std::string> before = SteadyOutputs(unit);
    const size_t printed = unit.Output().size();
    unit.Ask(cut.command);
    const std::vector<std::string> steps = PrintedSteps(unit.Output(), printed);
    const std::vector<std::string> reference = SteadyOutputs(unit);
    ASSERT_NE(reference, before) << "the command changed nothing";

    // The moment that the command is sent, then each of its steps.
    std::vector<std::string> moments = {""};
    moments.insert(moments.end(), steps.begin(), steps.end());
    printf("%zu steps: %s\n", steps.size(), testing::PrintToString(steps).c_str());
    for (const std::string& step : moments) {
        SCOPED_TRACE(cut.fault + std::string(" at \"") + (step.empty() ? cut.command : step) + "\"");
        unit.PowerCycle();
        for (const char* line : cut.before)
            unit.Ask(line);
        ASSERT_TRUE(BecomeAs(unit, before)) << "before the command";

        Connection console = unit.Connect();
        const size_t from = unit.Output().size();
        if (step.empty())
            unit.Bench(std::string("fault ") + cut.fault + " on");
        console.Send(std::string(cut.command) + '\n');
        if (step.empty()) {
            std::this_thread::sleep_for(kPulse);
            unit.Bench(std::string("fault ") + cut.fault + " off");
        } else if (HitAStep(unit, from, step, cut.fault, kPulse).step == std::string::npos) {
            continue;
        }
        console.ReadUntil('\x04');
        EXPECT_TRUE(BecomeAs(unit, reference, cut.mayStayAsBefore ? &before : nullptr));
    }
}

/// Input 1 on program, input 3 on preview; and the other way round.
const std::vector<const char*> kFlatPreview = {"PREVIEW -i 1", "TAKE", "PREVIEW -i 3"};
const std::vector<const char*> kFlatProgram = {"PREVIEW -i 3", "TAKE", "PREVIEW -i 1"};

std::vector<const char*> Then(std::vector<const char*> lines, std::initializer_list<const char*> more)
{
    lines.insert(lines.end(), more);
    return lines;
}

const CutCase kCases[] = {
    {"TakeOfAFlatPreview", {}, kFlatPreview, {}, "TAKE", "spi"},
    {"TakeOfAFlatPreviewOverTheProcessors", {}, kFlatPreview, {}, "TAKE", "vxp"},
    {"TakeOfAFlatPreviewWith3G", {.board3G = true}, kFlatPreview, {}, "TAKE", "spi"},
    {"TakeOfAFlatPreviewOn301", {.model = 301}, kFlatPreview, {}, "TAKE", "spi"},
    {"TakeOfAFlatPreviewOn501", {.model = 501}, kFlatPreview, {}, "TAKE", "vxp"},
    {"PreviewAndTakeOverAFlatPreview", {}, kFlatPreview, {}, "PREVIEW -i 1 -t", "spi"},
    {"TakeOfAFlatProgram", {}, kFlatProgram, {}, "TAKE", "spi"},
    {"TakeOfAFlatProgramOverTheProcessors", {}, kFlatProgram, {}, "TAKE", "vxp"},
    {"PreviewOutputToAFlatProgram", {}, kFlatProgram, {}, "OSRC -s 1", "spi"},
    {"PreviewOutputBackToAFlatPreview", {}, Then(kFlatPreview, {"OSRC -s 1"}), {}, "OSRC -s 0", "spi"},
    {"TakeOfAFlatPreviewWhileThePreviewOutputShowsTheProgram",
     {},
     Then(kFlatPreview, {"OSRC -s 1"}),
     {},
     "TAKE",
     "spi"},
    {"MatrixOverAFlatPreview", {}, kFlatPreview, {}, "OUTMODE -m 3", "spi"},
    {"PipOverAFlatPreview", {}, kFlatPreview, {}, "OUTMODE -m 2", "spi"},
    {"FullScreenOutOfMatrix", {}, Then(kFlatPreview, {"OUTMODE -m 3"}), {}, "OUTMODE -m 1", "spi"},
    {"FullScreenOutOfPip", {}, Then(kFlatPreview, {"OUTMODE -m 2"}), {}, "OUTMODE -m 1", "vxp"},
    {"MatrixTakeOfALiveWindow", {}, Then(kFlatPreview, {"OUTMODE -m 3"}), {"PIPISEL -p 1 -i 1"}, "TAKE", "spi"},
    {"MatrixTakeOfAFlatWindow", {}, Then(kFlatProgram, {"OUTMODE -m 3"}), {"PIPISEL -p 1 -i 3"}, "TAKE", "spi"},
    {"PipTakeOfALiveWindow", {}, Then(kFlatPreview, {"OUTMODE -m 2"}), {"PIPISEL -p 1 -i 1"}, "TAKE", "spi"},
    {"PipTakeOfALiveWindowOn301",
     {.model = 301},
     Then(kFlatPreview, {"OUTMODE -m 2"}),
     {"PIPISEL -p 1 -i 1"},
     "TAKE",
     "spi"},
    {"PipTakeOfAFlatWindowOn301",
     {.model = 301},
     Then(kFlatPreview, {"OUTMODE -m 2"}),
     {"PIPISEL -p 2 -i 3"},
     "TAKE",
     "spi"},
    // With auto-take a selection goes on air by itself, and the input that leaves is freed.
    {"AutoTakeOfALiveInput", {}, Then(kFlatProgram, {"AUTOTAKE -m 1"}), {}, "ISEL -i 1", "spi"},
    {"AutoTakeOfAFlatInput", {}, Then(kFlatPreview, {"AUTOTAKE -m 1"}), {}, "ISEL -i 3", "spi"},
    {"AutoTakeOfALiveInputOn301", {.model = 301}, Then(kFlatProgram, {"AUTOTAKE -m 1"}), {}, "ISEL -i 1", "spi"},
    {"MatrixAutoTakeOfALiveWindow",
     {},
     Then(kFlatPreview, {"OUTMODE -m 3", "AUTOTAKE -m 1"}),
     {},
     "PIPISEL -p 1 -i 1",
     "spi"},
    {"MatrixAutoTakeOfAFlatWindow",
     {},
     Then(kFlatPreview, {"OUTMODE -m 3", "AUTOTAKE -m 1"}),
     {},
     "PIPISEL -p 2 -i 3",
     "spi"},
    // The end of a freeze shows the flat frame again for a source that is still missing.
    {"EndOfAFreezeOfAFlatProgram", {}, kFlatProgram, {"FREEZE -m 1"}, "FREEZE -m 0", "spi", true},
    {"EndOfAFreezeOfAFlatProgramOnThePreviewOutput",
     {},
     Then(kFlatProgram, {"OSRC -s 1"}),
     {"FREEZE -m 1"},
     "FREEZE -m 0",
     "spi",
     true},
    {"EndOfAFreezeOfAFlatWindow",
     {},
     Then(kFlatPreview, {"OUTMODE -m 3"}),
     {"PIPFREEZE -p 1"},
     "PIPFREEZE -p 1",
     "spi",
     true},
    {"MatrixOverAFlatProgram", {}, kFlatProgram, {}, "OUTMODE -m 3", "vxp"},
    {"NewProgramFormatOverAFlatPreview", {}, kFlatPreview, {}, "ORES -o 1 -f \"1280x720p @60\"", "spi"},
    {"TakeIntoBlackOfAFlatPreview", {}, Then(kFlatPreview, {"BLACK -m 1"}), {}, "TAKE", "spi"},
    {"TakeOutOfBlackOntoAFlatPreview", {}, kFlatPreview, {"BLACK -m 1", "TAKE", "BLACK -m 0"}, "TAKE", "spi"},
    {"NewPreviewFormatOverAFlatPreview", {}, kFlatPreview, {}, "ORES -o 3 -f \"1280x720p @60\"", "vxp"},
    {"PreviewOutputBackToALivePreviewOverTheProcessors", {}, Then(kFlatProgram, {"OSRC -s 1"}), {}, "OSRC -s 0", "vxp"},
    {"TakeOfAFlatProgramUnderI2c", {}, kFlatProgram, {}, "TAKE", "i2c"},
    {"PreviewAndTakeOfAnUnpluggedInput", {}, {"PREVIEW -i 1", "TAKE"}, {}, "PREVIEW -i 3 -t", "spi"},
    {"AutoTakeOfAFlatInputWhileThePreviewOutputShowsTheProgram",
     {},
     Then(kFlatPreview, {"OSRC -s 1", "AUTOTAKE -m 1"}),
     {},
     "ISEL -i 3",
     "spi"},
    {"MatrixTakeOfAFlatWindowWhileThePreviewOutputShowsTheProgram",
     {},
     Then(kFlatProgram, {"OUTMODE -m 3", "OSRC -s 1"}),
     {"PIPISEL -p 1 -i 3"},
     "TAKE",
     "spi"},
    {"TakeOfAFrozenFlatProgram", {}, kFlatProgram, {"FREEZE -m 1"}, "TAKE", "spi"},
    // The preview board repeats window 1's freeze in matrix mode: one that it missed is owed to it.
    {"FreezeOfAWindowThatThePreviewBoardMisses",
     {},
     Then(kFlatProgram, {"OUTMODE -m 3"}),
     {},
     "PIPFREEZE -p 1",
     "vxp-mezz"},
    {"EndOfAFreezeOfALiveWindowThatThePreviewBoardMisses",
     {},
     Then(kFlatProgram, {"OUTMODE -m 3"}),
     {"PIPFREEZE -p 1"},
     "PIPFREEZE -p 1",
     "vxp-mezz"},
    {"EndOfAFreezeOfAFlatWindowThatThePreviewBoardMisses",
     {},
     Then(kFlatPreview, {"OUTMODE -m 3"}),
     {"PIPFREEZE -p 1"},
     "PIPFREEZE -p 1",
     "vxp-mezz"},
    {"TakeOfAFlatProgramThatThePreviewBoardMisses", {}, kFlatProgram, {}, "TAKE", "vxp-mezz"},
};

INSTANTIATE_TEST_SUITE_P(, FlatFrameCutAtEachStep, testing::ValuesIn(kCases),
                         [](const auto& test) { return test.param.name; });

} // namespace
