// A start that a short bus fault cuts at each of its steps ends as the same start without the fault.
//
// A unit with saved settings of every kind is started once without a fault for the reference. Then, for each step
// that that start's log names, the unit is started again, a fault is switched on the moment the step's line appears
// and off a moment later, and once the monitor has had its passes the whole modelled board must equal the reference.
//
// Each fault comes in two lengths: a short pulse, and one that outlasts the start's time for retries, after which the
// start moves on while the fault lasts and the monitor gives back what it still owes.
//
// The slice below runs with the other tests. The whole table is disabled here and run by `make sweep`, one process
// per case.

#include "support/Transcript.h"
#include "util/Text.h"

#include <gmock/gmock.h>

#include <optional>
#include <regex>
#include <thread>

namespace {

/// How long a fault lasts, in real time, and the unit's speed.
struct Length {
    double speed;
    std::chrono::milliseconds pulse;
};

// Slow enough for a short pulse to land inside each step, fast enough for the monitor's passes.
constexpr Length kShort{5, 350ms};

// 80 s of the unit's clock: past the 60 s that the start's retries share from the FPGAs' bring-up on, whatever the
// step, in a few seconds of real time.
constexpr Length kPastTheBound{20, 4000ms};

struct SweepCase {
    const char* name;
    int model;
    bool board3G;
    const char* fault;
    /// Only the steps whose line contains one of these; all of them when empty.
    std::vector<const char*> steps = {};
    Length length = kShort;
};

void PrintTo(const SweepCase& sweep, std::ostream* out)
{
    *out << sweep.name;
}

/// After the start, how long the board may take to become as the reference.
constexpr auto kSettling = 8s;

bool HasPreviewBoard(const SweepCase& sweep)
{
    return sweep.model == 502;
}

/// Sources on an RGB, a decoder's and a DVI input, and on the SDI input where there is one.
std::vector<std::string> Sources(const SweepCase& sweep)
{
    std::vector<std::string> sources = {"plug 1 rgb 1024x768 @60", "plug 2 cvbs NTSC (480i)",
                                        "plug 5 dvi 1280x720p @60"};
    if (sweep.board3G)
        sources.emplace_back("plug 9 sdi 1280x720p @60");
    return sources;
}

/// Settings of every kind, saved. The 502 shows the program on its preview output (OSRC), which needs full-screen
/// mode; the other models are left in PIP mode.
std::vector<std::string> SavedSettings(const SweepCase& sweep)
{
    std::vector<std::string> lines = {// Outputs.
                                      R"(ORES -o 1 -f "1280x720p @60")", "OSYNC -o 2 -s 5", "OGM -o 1 -g 2.2",
                                      "OTPT -o 1 -t 11", "ORBM -o 1 -m 1", "OCSAV -o 1",
                                      // EDIDs.
                                      "EDID -i 5 -n 20", "EDIDTYPE -i 6 -t 0", "EDID -i 1 -n 30",
                                      // Input adjustments.
                                      "IBRT -i 1 -b 110", "ICNT -i 5 -c 90", "ICSAV -i 1", "ICSAV -i 5",
                                      // A logo of the program picture, as logo and as background.
                                      "PREVIEW -i 5", "TAKE", "LOGOSAVE -l 1", "LOGOSEL -l 1", "BACKGND -o 1 -b 3",
                                      "RBACKGND -r 10 -g 64 -b 128",
                                      // Program and preview.
                                      "PREVIEW -i 1",
                                      // PIP windows.
                                      "OUTMODE -m 2", "PIPHPOS -p 1 -o 10", "PIPHSIZE -p 1 -w 500", "PIPISEL -p 1 -i 5",
                                      "PIPISEL -p 2 -i 1", "PIPSAV -p 1 -f 1", "PIPSAV -p 2 -f 2"};
    if (HasPreviewBoard(sweep)) {
        for (const char* line : {R"(ORES -o 3 -f "1024x768 @60")", "OTPT -o 3 -t 5", "OTPM -o 3 -m 1", "OCSAV -o 3",
                                 "BACKGND -o 3 -b 4", "OUTMODE -m 1", "OSRC -s 1"})
            lines.emplace_back(line);
    } else {
        lines.emplace_back("TAKE");
    }
    for (const char* line : {"TRNTIME -s 0.5", "SAVE"})
        lines.emplace_back(line);
    return lines;
}

/// The replies to the queries of what was saved.
std::vector<std::string> Queries(const SweepCase& sweep)
{
    std::vector<std::string> queries = {"PROGRAM -?",      "PREVIEW -?",       "OUTMODE -?",       "OSRC -?",
                                        "ORES -o 1 -?",    "OSYNC -o 1 -?",    "OSYNC -o 2 -?",    "OGM -o 1 -?",
                                        "OTPT -o 1 -?",    "OTPM -o 1 -?",     "ORBM -o 1 -?",     "EDID -i 1 -?",
                                        "EDID -i 5 -?",    "EDIDTYPE -i 5 -?", "EDIDTYPE -i 6 -?", "IBRT -i 1 -?",
                                        "ICNT -i 5 -?",    "LOGOSEL -?",       "BACKGND -o 1 -?",  "RBACKGND -?",
                                        "TRNTIME -?",      "PIPHPOS -p 1 -?",  "PIPHSIZE -p 1 -?", "PIPSTAT -p 1 -?",
                                        "PIPSTAT -p 2 -?", "FREEZE -?",        "BLACK -?",         "OSTAT -o 1 -?"};
    if (HasPreviewBoard(sweep)) {
        for (const char* query : {"ORES -o 3 -?", "OTPT -o 3 -?", "OTPM -o 3 -?", "BACKGND -o 3 -?", "OSTAT -o 3 -?"})
            queries.emplace_back(query);
    }
    return queries;
}

/// What may differ from the reference on purpose: the part of a line that `pattern` matches becomes `replacement`, or
/// the line is left out where there is none.
struct Mask {
    std::regex pattern;
    const char* replacement;
    const char* reason;
};

const std::vector<Mask>& Masks()
{
    // Two healthy starts agree on every line: the models settle at once, and no counter, sensor or measurement is
    // among the lines.
    static const std::vector<Mask> masks = {
        {std::regex("^(vxp \\w+: layer \\d fade \\d) \\d+$"), "$1 (steps)",
         "A set-up that is given back after a fault cuts to the picture where the start's TAKE faded, so the last fade's "
         "number of steps says only how the picture came."},
        {std::regex("^(registers fpga: 0E02) [0-9A-F]{4}$"), "$1 (step)",
         "The mixer's fade step, for the same reason."},
        {std::regex("^(registers fpga: [01]11[02468A]) [0-9A-F]{4}$"), "$1 (last transfer)",
         "The processors' serial masters hold the words of their last transfer, whichever it was."},
        {std::regex("^(registers fpga: [01]104) 000[23]$"), "$1 (main code)",
         "A processor that its driver reset as a last resort was restarted into its main code (2), where a power-up "
         "starts it (3): it runs the same code either way."},
        {std::regex("^(registers fpga: 0E00) (D100|F001)$"), "$1 (windows at 1)",
         "In PIP mode the start's TAKE moves the window that comes on to the logo background's other side (D100), and "
         "the layers that are given back after a fault are forced there at once (F001): both windows end at 1."},
        {std::regex("^vxp \\w+: layer \\d select 1$"), nullptr,
         "A processor's layers are live from its start. A given-back set-up selects live video on a layer that shows "
         "it already, where a healthy start had no need to; the layers' state is in the outputs' lines."},
        {std::regex("^vxp mezz: layer \\d fade 0 \\(steps\\)$"), nullptr,
         "A reset of the preview board's processor leaves its layers up, and the give-back fades them up once more; a "
         "start that shows the program on the preview output never fades them. Whether a layer is up is in the "
         "outputs' lines."},
    };
    return masks;
}

/// Empty for a line that is left out.
std::optional<std::string> Masked(std::string line)
{
    for (const Mask& mask : Masks()) {
        if (!mask.replacement && std::regex_search(line, mask.pattern))
            return std::nullopt;
        if (mask.replacement)
            line = std::regex_replace(line, mask.pattern, mask.replacement);
    }
    return line;
}

/// The whole modelled board, and the replies to the queries, a line each with the request in front.
std::vector<std::string> Snapshot(Unit& unit, const SweepCase& sweep)
{
    std::vector<std::string> requests = {"registers fpga", "registers i2c",  "registers sdi",
                                         "vxp main",       "output program", "leds",
                                         "bank 0",         "bank 1",         "bank 2"};
    if (HasPreviewBoard(sweep)) {
        requests.emplace_back("vxp mezz");
        requests.emplace_back("output preview");
    }
    for (int input = 1; input <= (sweep.model == 301 ? 6 : 8); ++input)
        requests.push_back(StringPrintf("edid %d", input));

    std::vector<std::string> lines;
    const auto add = [&lines](const std::string& line) {
        if (std::optional<std::string> masked = Masked(line))
            lines.push_back(std::move(*masked));
    };
    for (const std::string& request : requests) {
        for (const std::string& line : unit.Bench(request))
            add(request + ": " + line);
    }
    for (const std::string& query : Queries(sweep))
        add("query " + query + ": " + unit.Ask(query));
    return lines;
}

/// Waits until two snapshots in a row are equal, and returns the last.
std::vector<std::string> SteadySnapshot(Unit& unit, const SweepCase& sweep)
{
    std::vector<std::string> last = Snapshot(unit, sweep);
    for (int tries = 0; tries < 20; ++tries) {
        std::this_thread::sleep_for(1s);
        std::vector<std::string> next = Snapshot(unit, sweep);
        if (next == last)
            return next;
        last = std::move(next);
    }
    ADD_FAILURE() << "the board never came to rest";
    return last;
}

/// Waits for the reference's snapshot; on a timeout, fails with what differs.
void ExpectAsTheReference(Unit& unit, const SweepCase& sweep, const std::vector<std::string>& reference,
                          const std::string& step)
{
    std::vector<std::string> now;
    const bool same = Eventually([&] { return (now = Snapshot(unit, sweep)) == reference; }, kSettling);
    EXPECT_TRUE(same) << sweep.fault << " at \"" << step << "\":\n" << Difference(reference, now);
}

/// Prints where the pulse came: a step that the start had reached before the fault was on, and the lines that the
/// healthy starts never printed (a pulse that leaves no trace, on the log or the board, has tested nothing).
void NoteWhereThePulseCame(const std::string& output, const StepHit& hit, const std::set<std::string>& healthy,
                           const std::string& step)
{
    const size_t stepLine = output.rfind('\n', hit.step) + 1;
    std::vector<std::string> passed = PrintedSteps(output.substr(0, hit.faultOn), stepLine);
    std::erase_if(passed, [&](const std::string& line) { return line == step || !healthy.contains(line); });
    std::vector<std::string> lines = PrintedSteps(output, stepLine);
    std::erase_if(lines, [&healthy](const std::string& line) { return healthy.contains(line); });
    std::string note = "  \"" + step + "\":";
    if (!passed.empty())
        note += " the fault came at \"" + passed.back() + "\";";
    if (lines.empty())
        note += " no line that a healthy start lacks";
    else
        note +=
            StringPrintf(" %zu lines that a healthy start lacks, first \"%s\"", lines.size(), lines.front().c_str());
    printf("%s\n", note.c_str());
}

/// The steps at which what the fault cuts is kept on purpose, and so not compared: an spi fault that outlasts the
/// start's time for retries from the FPGAs' bring-up on leaves them in reset, since bringing them up later would reset
/// them under everything that the start had set by then (docs/architecture.md, "Start-up"). The bring-up follows the
/// bus's creation at once.
void LeaveOutWhatIsKept(const SweepCase& sweep, std::vector<std::string>& steps)
{
    if (std::string_view(sweep.fault) != "spi" || sweep.length.pulse == kShort.pulse)
        return;
    const auto bus = std::ranges::find_if(steps, [](const std::string& step) { return step.starts_with("[SPI]"); });
    if (bus != steps.end())
        steps.erase(steps.begin(), bus + 1);
}

class StartCutAtEachStep : public testing::TestWithParam<SweepCase> {};

TEST_P(StartCutAtEachStep, EndsAsTheStartWithoutTheFault)
{
    const SweepCase& sweep = GetParam();
    Unit unit({.model = sweep.model, .board3G = sweep.board3G, .speed = sweep.length.speed, .bench = Sources(sweep)});
    unit.PowerOn();
    for (const std::string& line : SavedSettings(sweep))
        unit.Ok(line);

    unit.PowerCut();
    const size_t printed = unit.Output().size();
    unit.PowerOn();
    std::vector<std::string> steps = PrintedSteps(unit.Output(), printed);
    const std::vector<std::string> reference = SteadySnapshot(unit, sweep);
    ASSERT_FALSE(steps.empty());
    // MXR_SWEEP_STEPS, a list of steps split by "|", runs those alone: each is the start of a step's line.
    if (const char* only = getenv("MXR_SWEEP_STEPS")) {
        const std::vector<std::string> wanted = Split(only, '|');
        std::erase_if(steps, [&wanted](const std::string& step) {
            return std::ranges::none_of(wanted, [&step](const std::string& start) { return step.starts_with(start); });
        });
    }
    LeaveOutWhatIsKept(sweep, steps);
    if (!sweep.steps.empty()) {
        std::erase_if(steps, [&sweep](const std::string& step) {
            return std::ranges::none_of(sweep.steps, [&step](const char* wanted) { return step.find(wanted) == 0; });
        });
        ASSERT_EQ(steps.size(), sweep.steps.size()) << testing::PrintToString(steps);
    }

    // What differs between two healthy starts is masked; a second one shows whether the masks cover it.
    unit.PowerCycle();
    ExpectAsTheReference(unit, sweep, reference, "no fault");

    // What the two healthy starts printed, up to the monitor's passes after them.
    const std::vector<std::string> healthyLines = PrintedSteps(unit.Output(), printed);
    const std::set<std::string> healthy(healthyLines.begin(), healthyLines.end());

    printf("%zu steps\n", steps.size());
    for (const std::string& step : steps) {
        unit.PowerCut();
        const StepHit hit = LaunchHittingAStep(unit, step, sweep.fault, sweep.length.pulse);
        if (hit.step == std::string::npos)
            continue;
        ExpectAsTheReference(unit, sweep, reference, step);
        NoteWhereThePulseCame(unit.Output(), hit, healthy, step);
    }
}

// Steps at which a short fault has cost writes of the start: on the largest model the processors' bring-up, the
// output's set-up and the loading of the logos, and with the 3G board the first selection; on the small one the analog
// path's set-up.
const SweepCase kSlice[] = {
    {"Spi502",
     502,
     false,
     "spi",
     {"Initializing main board scaler", "Current output format Empty,  New format",
      "Resolution matches, load frame store with logo"}},
    {"I2c301", 301, false, "i2c", {"Creating ADCal class"}},
    {"Vxp502With3G", 502, true, "vxp", {"---------------START SELECT"}},
    // Past the bound, in PIP mode: the start's first selection of an analog input, whose path and measurement block
    // no later picture of the start sets up again.
    {"I2c301PastTheBound", 301, false, "i2c", {"---------------START SELECT", "Creating ADCal class"}, kPastTheBound},
    {"Spi501PastTheBound", 501, false, "spi", {"MenuManager socket created"}, kPastTheBound},
};

INSTANTIATE_TEST_SUITE_P(Slice, StartCutAtEachStep, testing::ValuesIn(kSlice),
                         [](const auto& test) { return test.param.name; });

std::vector<SweepCase> FullTable()
{
    std::vector<SweepCase> table;
    // An edid fault meets nothing of the start, however long it lasts.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const char* model : {"502", "301", "501", "502With3G"}) {
            for (const char* fault : {"Spi", "I2c", "Vxp", "Edid"})
                all.push_back(std::string(fault) + model);
            for (const char* fault : {"Spi", "I2c", "Vxp"})
                all.push_back(std::string(fault) + model + "PastTheBound");
        }
        return all;
    }();
    size_t name = 0;
    for (const auto& [model, board3G] : {std::pair(502, false), {301, false}, {501, false}, {502, true}}) {
        for (const char* fault : {"spi", "i2c", "vxp", "edid"})
            table.push_back({names[name++].c_str(), model, board3G, fault});
        for (const char* fault : {"spi", "i2c", "vxp"})
            table.push_back({names[name++].c_str(), model, board3G, fault, {}, kPastTheBound});
    }
    return table;
}

INSTANTIATE_TEST_SUITE_P(DISABLED_Full, StartCutAtEachStep, testing::ValuesIn(FullTable()),
                         [](const auto& test) { return test.param.name; });

} // namespace
