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

#include "support/Sweep.h"
#include "util/Text.h"

#include <gmock/gmock.h>

namespace {

/// How long a fault lasts, in real time, and the unit's speed.
struct Length {
    double speed;
    std::chrono::milliseconds pulse;
};

constexpr Length kShort{kSweepSpeed, kSweepPulse};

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

/// What the sweep compares.
BoardView View(const SweepCase& sweep)
{
    return {sweep.model, sweep.board3G, Queries(sweep)};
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
    const BoardView view = View(sweep);
    const std::vector<std::string> reference = SteadySnapshot(unit, view);
    ASSERT_FALSE(steps.empty());
    LeaveOutWhatIsKept(sweep, steps);
    ASSERT_TRUE(KeepTheStepsAskedFor(steps, sweep.steps));

    // What differs between two healthy starts is masked; a second one shows whether the masks cover it.
    unit.PowerCycle();
    ExpectAsTheReference(unit, view, reference, "no fault", kSweepSettling);

    // What the two healthy starts printed, up to the monitor's passes after them.
    const std::vector<std::string> healthyLines = PrintedSteps(unit.Output(), printed);
    const std::set<std::string> healthy(healthyLines.begin(), healthyLines.end());

    printf("%zu steps\n", steps.size());
    for (const std::string& step : steps) {
        unit.PowerCut();
        const StepHit hit = LaunchHittingAStep(unit, step, sweep.fault, sweep.length.pulse);
        if (hit.step == std::string::npos)
            continue;
        ExpectAsTheReference(unit, view, reference, std::string(sweep.fault) + " at \"" + step + "\"", kSweepSettling);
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
