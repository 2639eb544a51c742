// A command that changes what an output shows, cut by a short bus fault at each of its steps, ends as the same command
// without the fault, and shows no protected frame on a plain display on the way.
//
// Each case saves settings with a protected source on input 5, plain displays on both outputs and an unplugged input
// 3, and some of its own. For each run the unit is started from them and given the case's prelude; then the command
// runs. It runs once without a fault for the files that it leaves, once more for the reference, and once more to show
// that the masks cover what differs between healthy runs. Then, for the command's start and for each step that both
// healthy runs printed while the command ran, the unit is started again and a fault switched on the moment the step
// comes and off a moment later; once the monitor has had its passes, the whole modelled board must equal the
// reference. The outputs are watched all along, from the command's start until the board has settled.
//
// The slice below runs with the other tests. The whole table is disabled here and run by `make sweep`, one process
// per case.

#include "support/Sweep.h"
#include "support/Transcript.h"
#include "util/Text.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <future>
#include <thread>

using testing::Contains;
using testing::Not;

namespace {

struct Model {
    const char* name;
    int number;
    bool board3G = false;
};

const Model k502 = {"502", 502};
const Model k301 = {"301", 301};
const Model k501 = {"501", 501};
const Model k502With3G = {"502With3G", 502, true};

/// A command and the settings that it starts from.
struct Command {
    const char* name;
    const char* line;
    std::vector<Model> models;
    /// Saved with the common settings.
    std::vector<const char*> saved = {};
    /// Run after each start, before the command. The start puts the program input on preview too.
    std::vector<const char*> prelude = {"PREVIEW -i 1"};
    /// A command that the hardware refused answers so and changes nothing, rather than being owed.
    bool refusalChangesNothing = false;
};

struct SweepCase {
    std::string name;
    Command command;
    Model model;
    const char* fault;
    /// Only the steps whose line begins so; all of them when empty.
    std::vector<const char*> steps = {};
};

void PrintTo(const SweepCase& sweep, std::ostream* out)
{
    *out << sweep.name;
}

/// Between two looks at the outputs.
constexpr auto kSampling = 2ms;

/// The first step of every command, printed or not: the fault is on as the command comes.
constexpr const char* kTheCommandsStart = "(the command's start)";

bool HasPreviewBoard(const Model& model)
{
    return model.number == 502;
}

/// Sources on an RGB, a decoder's and a DVI input, a protected one on input 5, the SDI input where there is one, and
/// nothing on input 3. Neither display is compliant.
std::vector<std::string> Bench(const Model& model)
{
    std::vector<std::string> bench = {"plug 1 rgb 1024x768 @60", "plug 2 cvbs NTSC (480i)",
                                      "plug 5 dvi-hdcp 1280x720p @60", "plug 6 dvi 1280x720p @60",
                                      "sink program plain"};
    if (HasPreviewBoard(model))
        bench.emplace_back("sink preview plain");
    if (model.board3G)
        bench.emplace_back("plug 9 sdi 1280x720p @60");
    return bench;
}

/// HDCP on input 5 and on the DVI outputs; a logo of input 1 as the program's background; the protected input on
/// program and input 1 on preview.
std::vector<std::string> CommonSettings(const Model& model)
{
    std::vector<std::string> lines = {"HDCP -i 5 -m 1", "HDCP -o 1 -m 1"};
    if (HasPreviewBoard(model))
        lines.emplace_back("HDCP -o 3 -m 1");
    for (const char* line : {"PREVIEW -i 1", "TAKE", "LOGOSAVE -l 1", "LOGOSEL -l 1", "BACKGND -o 1 -b 3",
                             "PREVIEW -i 5", "TAKE", "TRNTIME -s 0.5"})
        lines.emplace_back(line);
    return lines;
}

BoardView View(const Model& model)
{
    BoardView view = {model.number,
                      model.board3G,
                      {"PROGRAM -?", "PREVIEW -?", "OUTMODE -?", "OSRC -?", "AUTOTAKE -?", "BLACK -?", "FREEZE -?",
                       "LOGOSEL -?", "ORES -o 1 -?", "OTPM -o 1 -?", "BACKGND -o 1 -?", "PIPSTAT -p 1 -?",
                       "PIPSTAT -p 2 -?", "OSTAT -o 1 -?"}};
    if (HasPreviewBoard(model)) {
        for (const char* query : {"ORES -o 3 -?", "OTPM -o 3 -?", "BACKGND -o 3 -?", "OSTAT -o 3 -?"})
            view.queries.emplace_back(query);
    }
    return view;
}

std::vector<std::string> Outputs(const Model& model)
{
    if (HasPreviewBoard(model))
        return {"program", "preview"};
    return {"program"};
}

/// One run of the command: the start, the prelude, and the command with a fault at a step or without one.
class CommandRun {
public:
    /// A healthy run when `step` is empty.
    CommandRun(Unit& unit, const SweepCase& sweep, const std::string& step = "")
    {
        unit.PowerCycle();
        for (const char* line : sweep.command.prelude)
            unit.Ask(line);
        // A connection of its own, whose greeting the unit prints before the command.
        Connection console = unit.Connect();
        console.Ask("PROGRAM -?");
        m_before = SteadySnapshot(unit, View(sweep.model), 250ms);

        m_watcher.emplace(unit, Outputs(sweep.model), kSampling);
        EXPECT_TRUE(m_watcher->Rounds(1));
        m_printed = unit.Output().size();
        if (step == kTheCommandsStart) {
            unit.Bench(std::string("fault ") + sweep.fault + " on");
            m_hit = {.step = m_printed, .faultOn = unit.Output().size()};
        }
        std::future<std::string> reply =
            std::async(std::launch::async, [&console, &sweep] { return console.Ask(sweep.command.line); });
        if (step == kTheCommandsStart) {
            std::this_thread::sleep_for(kSweepPulse);
            unit.Bench(std::string("fault ") + sweep.fault + " off");
        } else if (!step.empty()) {
            m_hit = HitAStep(unit, m_printed, step, sweep.fault, kSweepPulse);
        }
        m_reply = reply.get();
        m_ran = unit.Output().size();
    }

    /// What the command printed while it ran.
    std::vector<std::string> Steps(const Unit& unit) const { return PrintedSteps(unit.Output(), m_printed, m_ran); }

    /// The board as the command found it.
    const std::vector<std::string>& Before() const { return m_before; }
    const StepHit& Hit() const { return m_hit; }
    const std::string& Reply() const { return m_reply; }

    /// Fails on a protected frame that a plain display showed from the command's start until now.
    void ExpectNoProtectedFrame(const std::string& what)
    {
        for (const auto& [output, seen] : m_watcher->Stop())
            EXPECT_THAT(seen, Not(Contains(kProtectedInput))) << what << ", on the " << output << " output";
    }

private:
    std::optional<Watcher> m_watcher;
    std::vector<std::string> m_before;
    size_t m_printed = 0;
    size_t m_ran = 0;
    StepHit m_hit;
    std::string m_reply;
};

class CommandCutAtEachStep : public testing::TestWithParam<SweepCase> {};

TEST_P(CommandCutAtEachStep, EndsAsTheCommandWithoutTheFault)
{
    const SweepCase& sweep = GetParam();
    Unit unit({.model = sweep.model.number,
               .board3G = sweep.model.board3G,
               .speed = kSweepSpeed,
               .bench = Bench(sweep.model)});
    unit.PowerOn();
    for (const std::string& line : CommonSettings(sweep.model))
        unit.Ok(line);
    for (const char* line : sweep.command.saved)
        unit.Ok(line);
    unit.Ok("SAVE");
    const BoardView view = View(sweep.model);

    // The first run leaves files that the later ones recall, such as an acquisition's configuration.
    CommandRun(unit, sweep).ExpectNoProtectedFrame("without a fault");
    SteadySnapshot(unit, view);

    CommandRun healthy(unit, sweep);
    const std::vector<std::string> reference = SteadySnapshot(unit, view);
    healthy.ExpectNoProtectedFrame("without a fault");
    std::vector<std::string> steps = healthy.Steps(unit);
    printf("%s answered %s", sweep.command.line, healthy.Reply().c_str());

    // What differs between two healthy runs is masked; a second one shows whether the masks cover it. A step that only
    // one of them printed came from elsewhere.
    CommandRun second(unit, sweep);
    ExpectAsTheReference(unit, view, reference, "no fault", kSweepSettling);
    second.ExpectNoProtectedFrame("without a fault");
    const std::vector<std::string> secondSteps = second.Steps(unit);
    std::erase_if(steps, [&secondSteps](const std::string& step) {
        return std::ranges::find(secondSteps, step) == secondSteps.end();
    });
    steps.insert(steps.begin(), kTheCommandsStart);
    const std::set<std::string> healthyLines(secondSteps.begin(), secondSteps.end());

    ASSERT_TRUE(KeepTheStepsAskedFor(steps, sweep.steps));

    printf("%zu steps\n", steps.size());
    for (const std::string& step : steps) {
        CommandRun run(unit, sweep, step);
        if (run.Hit().step == std::string::npos)
            continue;
        const std::string what = std::string(sweep.fault) + " at \"" + step + "\"";
        const bool unchanged = sweep.command.refusalChangesNothing && StatusOf(run.Reply()) < 0;
        ExpectAsTheReference(unit, view, unchanged ? run.Before() : reference, what, kSweepSettling);
        run.ExpectNoProtectedFrame(what);
        NoteWhereThePulseCame(unit.Output(), run.Hit(), healthyLines, step);
        printf("    answered %s", run.Reply().c_str());
    }
}

const std::vector<Command>& Commands()
{
    const std::vector<Model> all = {k502, k301, k501, k502With3G};
    const std::vector<Model> both = {k502, k301};
    static const std::vector<Command> commands = {
        // Full screen: input 5 on program, input 1 on preview.
        {"Take", "TAKE", all},
        {"TakeIntoBlack", "TAKE", both, {"BLACK -m 1"}},
        {"TakeOutOfBlack", "TAKE", both, {}, {"PREVIEW -i 1", "BLACK -m 1", "TAKE", "BLACK -m 0"}},
        {"TakePip", "TAKE", {k502, k301, k501}, {"OUTMODE -m 2"}, {"PIPISEL -p 1 -i 2"}},
        {"TakeMatrix", "TAKE", {k502}, {"OUTMODE -m 3"}, {"PIPISEL -p 2 -i 6"}},
        {"PreviewAndTakeUnplugged", "PREVIEW -i 3 -t", {k502, k301, k501}},
        {"IselAutoTake", "ISEL -i 1", both, {"AUTOTAKE -m 1"}, {}},
        {"OresProgram", R"(ORES -o 1 -f "1280x720p @60")", all},
        {"OresPreview", R"(ORES -o 3 -f "1280x720p @60")", {k502, k502With3G}},
        {"OutmodePip", "OUTMODE -m 2", {k502, k301, k501}},
        {"OutmodeMatrix", "OUTMODE -m 3", {k502}},
        {"OutmodeFullScreen", "OUTMODE -m 1", both, {"OUTMODE -m 2", "BLACK -m 1"}, {}},
        {"PatternOn", "OTPM -o 1 -m 1", both},
        {"PatternOff", "OTPM -o 1 -m 0", both, {"OTPM -o 1 -m 1"}},
        {"PreviewPatternOff", "OTPM -o 3 -m 0", {k502}, {"OTPM -o 3 -m 1"}},
        {"Logosel", "LOGOSEL -l 0", both},
        {"Backgnd", "BACKGND -o 1 -b 2", both},
        {"PreviewBackgnd", "BACKGND -o 3 -b 4", {k502}},
        {"Freeze", "FREEZE -m 1", both, {}, {"PREVIEW -i 1", "TAKE"}, true},
        {"Unfreeze", "FREEZE -m 0", both, {}, {"PREVIEW -i 1", "TAKE", "FREEZE -m 1"}, true},
        {"OsrcProgram", "OSRC -s 1", {k502, k502With3G}},
        {"OsrcPreview", "OSRC -s 0", {k502}, {"OSRC -s 1"}},
        {"BlackAutoTake", "BLACK -m 1", both, {"AUTOTAKE -m 1"}, {}},
        {"UnblackAutoTake", "BLACK -m 0", both, {"AUTOTAKE -m 1"}, {"BLACK -m 1"}},
        {"BlackPreview", "BLACK -m 1", {k502}},
    };
    return commands;
}

const Command& CommandNamed(const std::string& name)
{
    return *std::ranges::find_if(Commands(), [&name](const Command& command) { return command.name == name; });
}

// Steps at which a short fault has cost a command's work: on the small model, a PIP TAKE that brings a decoder's
// source onto the path of an RGB one, cut as it comes and at the monitor's pass after it, which reads the decoder; a
// TAKE away from the protected source that the processor refuses; and on the large one an automatic TAKE whose new
// preview's route the converter refuses, so that the preview board shows what was there.
const SweepCase kSlice[] = {
    {"TakePipI2c301", CommandNamed("TakePip"), k301, "i2c", {kTheCommandsStart, "---------------END PIP"}},
    {"TakeVxp301", CommandNamed("Take"), k301, "vxp", {kTheCommandsStart}},
    {"IselAutoTakeI2c502", CommandNamed("IselAutoTake"), k502, "i2c", {"---------------END SELECT"}},
};

INSTANTIATE_TEST_SUITE_P(Slice, CommandCutAtEachStep, testing::ValuesIn(kSlice),
                         [](const auto& test) { return test.param.name; });

std::vector<SweepCase> FullTable()
{
    std::vector<SweepCase> table;
    for (const Command& command : Commands()) {
        for (const Model& model : command.models) {
            for (const auto& [fault, name] : {std::pair("spi", "Spi"), {"i2c", "I2c"}, {"vxp", "Vxp"}})
                table.push_back({std::string(command.name) + name + model.name, command, model, fault});
        }
    }
    return table;
}

INSTANTIATE_TEST_SUITE_P(DISABLED_Full, CommandCutAtEachStep, testing::ValuesIn(FullTable()),
                         [](const auto& test) { return test.param.name; });

} // namespace
