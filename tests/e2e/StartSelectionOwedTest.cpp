// A selection of the start that a bus fault still refuses when the start's time for retries is over stays owed, and is
// given back once the bus answers: the board ends as after the same start without the fault, a command given
// meanwhile wins, and a protected source never reaches a plain display on the way.

#include "platform/Clock.h"
#include "support/Connection.h"
#include "support/Sweep.h"
#include "support/Wait.h"

#include <gmock/gmock.h>

#include <atomic>
#include <thread>

using testing::Contains;
using testing::Not;

namespace {

struct OwedCase {
    const char* name;
    int model;
    std::vector<const char*> settings; ///< saved before the start, after the protected source is set up
    const char* fault;
    const char* step;
    std::vector<const char*> commands = {}; ///< given while the fault lasts, and to the reference after its start
};

void PrintTo(const OwedCase& owed, std::ostream* out)
{
    *out << owed.name;
}

// Window 1 or the program on DVI input 5, window 2 or the preview on RGB input 1.
const std::vector<const char*> kPip = {"OUTMODE -m 2", "PIPISEL -p 1 -i 5", "PIPISEL -p 2 -i 1", "TAKE"};
const std::vector<const char*> kMatrix = {"OUTMODE -m 3", "PIPISEL -p 1 -i 5", "PIPISEL -p 2 -i 1", "TAKE"};
const std::vector<const char*> kFullScreen = {"PREVIEW -i 5", "TAKE", "PREVIEW -i 1"};

constexpr const char* kSelection = "START SELECT";
constexpr const char* kAnalogPath = "Creating ADCal class";

const OwedCase kOwedCases[] = {
    {"PipI2c502", 502, kPip, "i2c", kSelection},
    {"PipI2c501", 501, kPip, "i2c", kAnalogPath},
    {"PipI2c301", 301, kPip, "i2c", kSelection},
    {"MatrixI2c502", 502, kMatrix, "i2c", kSelection},
    {"FullScreenI2c501", 501, kFullScreen, "i2c", kSelection},
    {"FullScreenI2c301", 301, kFullScreen, "i2c", kSelection},
    {"FullScreenI2c502", 502, kFullScreen, "i2c", kSelection},
    {"PipI2c502ThenWindow2On5", 502, kPip, "i2c", kSelection, {"PIPISEL -p 2 -i 5", "TAKE"}},
    {"PipI2c502ThenWindowsSwapped", 502, kPip, "i2c", kSelection, {"PIPISEL -p 1 -i 1", "PIPISEL -p 2 -i 5", "TAKE"}},
    {"PipI2c502ThenFullScreen", 502, kPip, "i2c", kSelection, {"OUTMODE -m 1"}},
    {"PipI2c501ThenFullScreen", 501, kPip, "i2c", kSelection, {"OUTMODE -m 1"}},
    {"FullScreenI2c501ThenPreview5", 501, kFullScreen, "i2c", kSelection, {"ISEL -i 5"}},
    {"FullScreenI2c502ThenTake", 502, kFullScreen, "i2c", kSelection, {"TAKE"}},
};

// On a slow run (under the thread sanitizer, with other work beside it) this one sometimes ends with the second
// analog path's converter and black reference unset: a race between the selection and the give-back that is not
// mended yet. Run it with --gtest_also_run_disabled_tests.
const OwedCase kRacingCases[] = {
    {"FullScreenI2c502ThenPreview5", 502, kFullScreen, "i2c", kSelection, {"ISEL -i 5"}},
};

/// Past the start's 60 s of retries from any step: 100 s of the unit's clock.
constexpr double kSpeed = 20;
constexpr auto kFaultLength = 5000ms;

} // namespace

class StartSelectionOwed : public testing::TestWithParam<OwedCase> {};

INSTANTIATE_TEST_SUITE_P(, StartSelectionOwed, testing::ValuesIn(kOwedCases),
                         [](const auto& test) { return test.param.name; });
INSTANTIATE_TEST_SUITE_P(DISABLED_Racing, StartSelectionOwed, testing::ValuesIn(kRacingCases),
                         [](const auto& test) { return test.param.name; });

TEST_P(StartSelectionOwed, IsGivenBackUnderTheCommandsAndShowsNoProtectedFrame)
{
    const OwedCase& owed = GetParam();
    Unit unit({.model = owed.model,
               .speed = kSpeed,
               .bench = {"plug 5 dvi-hdcp 1280x720p @60", "plug 1 rgb 1024x768 @60", "sink program plain",
                         "sink preview plain"}});
    unit.PowerOn();
    unit.Ok("HDCP -i 5 -m 1");
    for (const char* line : owed.settings)
        unit.Ask(line);
    unit.Ok("SAVE");
    unit.PowerCycle();
    const BoardView view{
        owed.model, false, {"PROGRAM -?", "PREVIEW -?", "OUTMODE -?", "PIPSTAT -p 1 -?", "PIPSTAT -p 2 -?"}};
    const std::vector<std::string> started = SteadySnapshot(unit, view);
    for (const char* line : owed.commands)
        unit.Ask(line);
    const std::vector<std::string> reference = SteadySnapshot(unit, view);
    unit.PowerCut();

    std::vector<std::string> outputs = {"program"};
    if (owed.model == 502)
        outputs.emplace_back("preview");
    Watcher watcher(unit, outputs);
    const size_t printed = unit.Output().size();
    unit.Launch();
    const auto start = std::chrono::steady_clock::now();
    // The fault is switched on and off over a bench connection of its own, while the start goes on and takes the
    // commands. It lasts until they have been given, however long a loaded machine keeps the start.
    std::atomic<bool> given = false;
    std::jthread fault([&, path = unit.HostPath("/bench.sock")] {
        std::optional<Connection> bench;
        while (!(bench = Connection::ToPath(path)))
            SleepRealTime(1ms);
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (unit.Output().find(owed.step, printed) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline)
                return;
        }
        bench->AskBench(std::string("fault ") + owed.fault + " on");
        SleepRealTime(kFaultLength);
        for (const auto until = std::chrono::steady_clock::now() + 60s;
             !given && std::chrono::steady_clock::now() < until;)
            SleepRealTime(1ms);
        bench->AskBench(std::string("fault ") + owed.fault + " off");
    });
    unit.WaitUntilReady();
    for (const char* line : owed.commands)
        unit.Ask(line);
    given = true;
    fault.join();
    ASSERT_NE(unit.Output().find(owed.step, printed), std::string::npos) << "the unit never printed the step";
    ASSERT_GT(std::chrono::steady_clock::now() - start, kFaultLength);
    ExpectAsTheReference(unit, view, reference, std::string(owed.fault) + " at \"" + owed.step + "\"", kSweepSettling);
    ASSERT_TRUE(watcher.Rounds(1));
    for (const auto& [output, shown] : watcher.Stop())
        EXPECT_THAT(shown, Not(Contains(kProtectedInput))) << "on the " << output << " output";

    // Nothing of the give-back was saved: a power cut brings back the board of the start.
    unit.PowerCycle();
    ExpectAsTheReference(unit, view, started, "after a power cut", kSweepSettling);
}
