// Black is a state of the program output. Only the user's own black or unblack changes it: BLACK, a TAKE that carries
// black mode, or ISEL -b. Every other road that fades the program output up (the start, a display mode, the takes of
// PIP and matrix mode, a give-back after a fault) leaves a black program black.

#include "support/Transcript.h"

#include <gmock/gmock.h>

#include <ostream>
#include <set>
#include <thread>

namespace {

/// What the outputs show, and what the unit answers about them.
struct Seen {
    std::string program; ///< the first line of the bench's view
    std::string preview; ///< the same for the preview output; empty without one
    std::string black;   ///< BLACK -? : the black mode
    bool programBlack{}; ///< PROGRAM -? carries -b

    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& seen, std::ostream* out)
{
    *out << "program " << seen.program << ", preview " << (seen.preview.empty() ? "-" : seen.preview) << ", BLACK -m"
         << seen.black << ", PROGRAM" << (seen.programBlack ? " -b" : " without -b");
}

/// One road, from a unit whose program and preview show input 1. A line is a command that must answer 0, or:
/// "ask LINE", a command whose status does not matter; "bench REQUEST"; "restart", a power cycle; "restart through
/// FAULT", a power cycle with the bench's fault on from the first moment and off a moment after.
struct Road {
    const char* name;
    int model;
    std::vector<std::string> lines;
    Seen seen; ///< once the unit has settled
};

void PrintTo(const Road& road, std::ostream* out)
{
    *out << road.name;
}

const Road kRoads[] = {
    // A start with black saved ends black, in every display mode and also when a bus fault holds it up.
    {"StartWithBlackSaved",
     502,
     {"PREVIEW -i 2", "BLACK -m 1", "TAKE", "SAVE", "restart"},
     {"black", "input 1", "1", true}},
    {"StartWithBlackSavedOn301",
     301,
     {"PREVIEW -i 2", "BLACK -m 1", "TAKE", "SAVE", "restart"},
     {"black", "", "1", true}},
    {"StartWithBlackSavedOn501",
     501,
     {"PREVIEW -i 2", "BLACK -m 1", "TAKE", "SAVE", "restart"},
     {"black", "", "1", true}},
    {"StartWithBlackSavedUnderAutoTake",
     502,
     {"AUTOTAKE -m 1", "BLACK -m 1", "SAVE", "restart"},
     {"black", "input 1", "1", true}},
    {"StartInPipModeWithBlackSaved",
     502,
     {"OUTMODE -m 2", "BLACK -m 1", "TAKE", "SAVE", "restart"},
     {"black", "black", "1", true}},
    {"StartInMatrixModeWithBlackSaved",
     502,
     {"PREVIEW -i 2", "OUTMODE -m 3", "BLACK -m 1", "SAVE", "restart"},
     {"black", "input 2", "1", true}},
    {"StartThroughAnSpiFault",
     502,
     {"BLACK -m 1", "TAKE", "SAVE", "restart through spi"},
     {"black", "input 1", "1", true}},
    {"StartThroughAVxpFault",
     502,
     {"BLACK -m 1", "TAKE", "SAVE", "restart through vxp"},
     {"black", "input 1", "1", true}},

    // A display mode's set-up fades the outputs down and up again around its work.
    {"SameDisplayModeAgain", 502, {"BLACK -m 1", "TAKE", "OUTMODE -m 1"}, {"black", "input 1", "1", true}},
    {"PipModeUnderAutoTake", 502, {"AUTOTAKE -m 1", "BLACK -m 1", "OUTMODE -m 2"}, {"black", "black", "1", true}},
    {"MatrixModeUnderAutoTake", 502, {"AUTOTAKE -m 1", "BLACK -m 1", "OUTMODE -m 3"}, {"black", "input 1", "1", true}},
    {"PipModeOn301", 301, {"BLACK -m 1", "TAKE", "OUTMODE -m 2"}, {"black", "", "1", true}},
    {"FullScreenOutOfPipOn501",
     501,
     {"AUTOTAKE -m 1", "BLACK -m 1", "OUTMODE -m 2", "OUTMODE -m 1"},
     {"black", "", "1", true}},
    {"MatrixModeOverAnSpiFault",
     502,
     {"BLACK -m 1", "TAKE", "bench fault spi on", "ask OUTMODE -m 3", "bench fault spi off"},
     {"black", "input 1", "1", true}},
    // The takes that put the inputs back in place for a display mode carry no pended black.
    {"PipModeWithBlackPended", 502, {"PREVIEW -i 2", "BLACK -m 1", "OUTMODE -m 2"}, {"windows", "black", "1", false}},
    {"FullScreenOutOfPipWithBlackPended",
     502,
     {"PREVIEW -i 2", "OUTMODE -m 2", "BLACK -m 1", "OUTMODE -m 1"},
     {"input 1", "background", "1", false}},

    // Matrix mode with auto-take on: each selection is taken at once, and BLACK acts at once.
    {"MatrixProgramSourceUnderAutoTake",
     502,
     {"PREVIEW -i 2", "OUTMODE -m 3", "AUTOTAKE -m 1", "BLACK -m 1", "PIPISEL -p 2 -i 3"},
     {"black", "input 2", "1", true}},
    {"MatrixSourceOfBothUnderAutoTake",
     502,
     {"PREVIEW -i 2", "OUTMODE -m 3", "AUTOTAKE -m 1", "BLACK -m 1", "PIPISEL -p 0 -i 3"},
     {"black", "input 3", "1", true}},
    {"MatrixSourceKeyUnderAutoTake",
     502,
     {"PREVIEW -i 2", "OUTMODE -m 3", "AUTOTAKE -m 1", "BLACK -m 1", "bench press 3"},
     {"black", "input 3", "1", true}},
    {"MatrixPreviewSourceUnderAutoTake",
     502,
     {"PREVIEW -i 2", "OUTMODE -m 3", "AUTOTAKE -m 1", "BLACK -m 1", "PIPISEL -p 1 -i 3"},
     {"black", "input 3", "1", true}},

    // Matrix mode with auto-take off: the preview output is a live window, and the TAKE carries black to the program.
    {"MatrixBlackLeavesTheLiveWindow",
     502,
     {"PREVIEW -i 2", "OUTMODE -m 3", "BLACK -m 1"},
     {"input 1", "input 2", "1", false}},
    {"MatrixTakeOfTheProgramWindow",
     502,
     {"PREVIEW -i 2", "OUTMODE -m 3", "BLACK -m 1", "PIPISEL -p 2 -i 3", "TAKE"},
     {"black", "input 2", "1", true}},
    {"MatrixTakeOfThePreviewWindow",
     502,
     {"PREVIEW -i 2", "OUTMODE -m 3", "BLACK -m 1", "PIPISEL -p 1 -i 3", "TAKE"},
     {"black", "input 3", "1", true}},
    {"MatrixTakeOutOfBlack",
     502,
     {"PREVIEW -i 2", "OUTMODE -m 3", "BLACK -m 1", "TAKE", "BLACK -m 0", "PIPISEL -p 1 -i 3", "TAKE"},
     {"input 1", "input 3", "0", false}},

    // PIP mode: the TAKE carries black to the program, with a window's change or alone.
    {"PipTakeOfAWindow",
     502,
     {"OUTMODE -m 2", "BLACK -m 1", "PIPISEL -p 1 -i 3", "TAKE"},
     {"black", "black", "1", true}},
    {"PipTakeOfBlackAlone", 502, {"OUTMODE -m 2", "BLACK -m 1", "TAKE"}, {"black", "black", "1", true}},
    {"PipTakeOutOfBlack",
     502,
     {"OUTMODE -m 2", "BLACK -m 1", "TAKE", "BLACK -m 0", "PIPISEL -p 1 -i 3", "TAKE"},
     {"windows", "black", "0", false}},

    // Auto-take on makes the black mode what the program shows, for BLACK acts at once from then on.
    {"AutoTakeDropsAPendedBlack", 502, {"BLACK -m 1", "AUTOTAKE -m 1"}, {"input 1", "input 1", "0", false}},
    {"AutoTakeDropsAPendedEndOfBlack",
     502,
     {"BLACK -m 1", "TAKE", "BLACK -m 0", "AUTOTAKE -m 1"},
     {"black", "input 1", "1", true}},
    // Executive mode takes each selection, and with it the black.
    {"ExecutiveModeTakesBlackWithASource",
     502,
     {"LOCKOUT -m 2", "BLACK -m 1", "ISEL -i 2"},
     {"black", "input 2", "1", true}},
};

class BlackRoad : public testing::TestWithParam<Road>, protected Unit {
protected:
    BlackRoad()
        : Unit({.model = GetParam().model,
                .bench = {"plug 1 rgb 1024x768 @60", "plug 2 rgb 1024x768 @60", "plug 3 rgb 800x600 @60"}})
    {
    }

    void SetUp() override
    {
        PowerOn();
        ASSERT_TRUE(Eventually([&] { return Picture(*this) == "input 1"; }));
        Ok("CONTEXT -m 0"); // or a source key would open the Input level
    }

    void Follow(const std::string& line)
    {
        constexpr std::string_view kAsk = "ask ";
        constexpr std::string_view kBench = "bench ";
        constexpr std::string_view kRestartThrough = "restart through ";
        if (line.starts_with(kAsk)) {
            Ask(line.substr(kAsk.size()));
        } else if (line.starts_with(kBench)) {
            Bench(line.substr(kBench.size()));
        } else if (line == "restart") {
            PowerCycle();
        } else if (line.starts_with(kRestartThrough)) {
            const std::string fault = line.substr(kRestartThrough.size());
            PowerCut();
            Config().bench = {"fault " + fault + " on"};
            Launch();
            Bench("journal"); // the bench answers as the application starts
            std::this_thread::sleep_for(300ms);
            Bench("fault " + fault + " off");
            WaitUntilReady();
        } else {
            Ok(line);
        }
    }

    Seen Now()
    {
        return {.program = Picture(*this),
                .preview = GetParam().model == 502 ? Picture(*this, "preview") : "",
                .black = Field(Ok("BLACK -?"), "-m"),
                .programBlack = Ok("PROGRAM -?").find(" -b ") != std::string::npos};
    }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(, BlackRoad, testing::ValuesIn(kRoads), [](const auto& test) { return test.param.name; });

TEST_P(BlackRoad, ShowsWhatTheUnitReports)
{
    const Road& road = GetParam();
    for (const std::string& line : road.lines)
        Follow(line);
    // What a fault kept from the hardware follows once the input monitor has given it back.
    Eventually([&] { return Now() == road.seen; }, 10s);
    EXPECT_EQ(Now(), road.seen);
}

namespace {

class BlackThroughTheStart : public testing::Test, protected Unit {
protected:
    BlackThroughTheStart() : Unit({.model = 502, .bench = {"plug 1 rgb 1024x768 @60"}}) {}
};

} // namespace

// A program saved black shows no picture at any moment of the start, not only at its end.
TEST_F(BlackThroughTheStart, ShowsNoPictureOnTheProgram)
{
    PowerOn();
    ASSERT_TRUE(Eventually([&] { return Picture(*this) == "input 1"; }));
    Ok("BLACK -m 1");
    Ok("TAKE");
    Ok("SAVE");
    PowerCut();

    const size_t printed = Output().size();
    Launch();
    std::set<std::string> shown;
    ASSERT_TRUE(Eventually([&] {
        shown.insert(Picture(*this));
        return Output().find("END TAKE", printed) != std::string::npos;
    }));
    WaitUntilReady();
    shown.insert(Picture(*this));
    EXPECT_THAT(shown, testing::Each(testing::Not(testing::StartsWith("input")))) << testing::PrintToString(shown);
}
