// Hardware that fails in the middle of a show, and recovers.

#include "common/SysErrors.h"
#include "support/Show.h"
#include "support/Transcript.h"
#include "util/Text.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <thread>

namespace {

constexpr const char* kNewFormat = "ORES -o 1 -f \"1280x720p @60\"";

struct Fault {
    std::string name;
    std::vector<const char*>
        failing; ///< commands that need the broken part, with input 5 on air and input 1 on preview
};

const Fault kFaults[] = {
    {"spi",
     {"IBRT -i 5 -b 90", "OTPM -o 1 -m 1", "OTPM -o 1 -m 0", "ORBM -o 1 -m 1", "OGM -o 1 -g 2", "OSYNC -o 1 -s 2",
      "EDID -i 5 -n 20", "TEMP -?", "CBLEQ -i 5 -c 3", "HDCP -i 5 -m 1", "FANCTRL -a 0 -s 50", "LOGOSAVE -l 1", "TAKE",
      kNewFormat, "OUTMODE -m 2", "OUTMODE -m 1", "DIAG -f"}},
    {"i2c", {"ICPHO -i 1 -a a -p 2", "ISLICE -i 1 -t 100", "ISYNC -i 1 -s 1", "IR -a 98 -r 0", "DIAG -f"}},
    // A freeze asked for once a refused adjustment has left the program owed its set-up waits for that.
    {"vxp",
     {"FREEZE -m 1", "FREEZE -m 0", "IBRT -i 5 -b 90", "IHCROP -i 5 -w 1000", "BLKVID -m 1", "BLKVID -m 0",
      "BACKGND -o 1 -b 4", "RBACKGND -r 10", "TAKE", kNewFormat, "DIAG -f"}},
    {"edid", {"EDID -i 5 -n 20", "EDIDTYPE -i 6 -t 0", "DIAG -f"}},
    {"panel", {"DIAG -f"}},
    {"ddr", {"TESTFS", "DIAG -f"}},

    // The flash is read only at start-up, and the other connectors carry the picture without the SDI clock.
    {"flash", {}},
    {"sdi", {}},
};

/// Starts the unit with input 5 on air and input 1 on preview.
void PowerOnWithFiveOnAirAndOneOnPreview(Unit& unit)
{
    unit.PowerOn();
    PutOnAir(unit, 5);
    unit.Ok("PREVIEW -i 1");
}

class HardwareFault : public testing::TestWithParam<Fault> {};

INSTANTIATE_TEST_SUITE_P(, HardwareFault, testing::ValuesIn(kFaults), [](const auto& test) { return test.param.name; });

TEST_P(HardwareFault, IsReportedAndLeavesNoTrace)
{
    const Fault& fault = GetParam();
    Unit unit({.board3G = true, .speed = 500, .bench = ShowSources()});
    PowerOnWithFiveOnAirAndOneOnPreview(unit);

    unit.Bench("fault " + fault.name + " on");
    for (const char* line : fault.failing)
        EXPECT_LT(unit.Status(line), eSUCCESS) << line;
    unit.Ask(kNewFormat);
    unit.Bench("fault " + fault.name + " off");

    // The operator tries again.
    unit.Ok(kNewFormat);
    for (const char* line : fault.failing)
        unit.Ok(line);

    // A loose contact: the fault comes and goes while commands run.
    Random random;
    Connection operatorConsole = unit.Connect();
    for (int step = 0; step < 100; ++step) {
        operatorConsole.Send(ShowCommand(random) + '\n');
        unit.Bench("fault " + fault.name + (random.OneIn(2) ? " on" : " off"));
        StatusOf(operatorConsole.ReadUntil('\x04'));
        if (random.OneIn(5))
            unit.BenchRefusal(CablingRequest(random));
    }
    unit.Bench("fault " + fault.name + " off");

    ExpectSwitchingWorks(unit);
    EXPECT_EQ(unit.Status("DIAG -f"), eSUCCESS) << unit.Ask("DIAGD");
    unit.Bench("press 3");
    EXPECT_TRUE(Eventually([&] { return Field(unit.Ok("PREVIEW -?"), "-i") == "3"; }));
}

/// A fault that hits a command after it has taken the pictures off the outputs or frozen one, and before it gives them
/// back.
struct Glitch {
    std::string name;
    UnitConfig unit;
    std::vector<const char*> before; ///< with input 5 on air and input 1 on preview
    std::string command;
    std::string fault;
    /// Whether the command has come so far. Without it the fault lasts the whole command.
    std::function<bool(Unit&, size_t printed)> inside;
};

auto Printed(const char* text)
{
    return [text](Unit& unit, size_t printed) { return unit.Output().find(text, printed) != std::string::npos; };
}

/// A glitch that begins that long after the command was sent.
auto After(std::chrono::milliseconds delay)
{
    return [delay](Unit&, size_t) {
        std::this_thread::sleep_for(delay);
        return true;
    };
}

bool ProgramIsFrozen(Unit& unit, size_t)
{
    const std::vector<std::string> layers = unit.Bench("output program");
    return std::ranges::any_of(layers, [](const std::string& line) { return line.find(" frozen ") != line.npos; });
}

/// Input 5 on program and input 1 on preview, and the others that the glitches select.
const std::vector<std::string> kSources = {"plug 1 rgb 1024x768 @60", "plug 2 yuv 1280x720p @60",
                                           "plug 3 rgb 1280x720p @60", "plug 5 dvi 1024x768 @60"};

/// Where each source's picture lies when it fills the XGA output: a wide one keeps its proportions.
const std::map<int, std::string> kFullScreenWindow = {
    {1, "1024x768 at 0,0"}, {2, "1024x576 at 0,96"}, {3, "1024x576 at 0,96"}, {5, "1024x768 at 0,0"}};

const std::vector<const char*> kMatrixWithNewSources = {"OUTMODE -m 3", "PIPISEL -p 2 -i 1", "PIPISEL -p 1 -i 5"};
const std::vector<const char*> kPipWithNewSource = {"OUTMODE -m 2", "PIPISEL -p 1 -i 2"};

const Glitch kGlitches[] = {
    {"Diag", {.speed = 20}, {}, "DIAG", "spi", Printed("SPI Tests")},
    // Of the same size, so that no picture has to be fitted anew.
    {"NewRate", {.speed = 1}, {}, "ORES -o 1 -f \"1024x768 @75\"", "spi", Printed("UpdateOutputTiming")},
    {"LogoCapture", {.speed = 1}, {}, "LOGOSAVE -l 1", "vxp", ProgramIsFrozen},
    {"LogoCaptureOn501", {.model = 501, .speed = 1}, {}, "LOGOSAVE -l 2", "spi", ProgramIsFrozen},
    {"EndOfBlack", {}, {"AUTOTAKE -m 1", "BLACK -m 1"}, "BLACK -m 0", "spi", nullptr},
    {"EndOfThePreviewsBlack", {}, {"BLACK -m 1"}, "BLACK -m 0", "spi", nullptr},
    {"TakeOutOfBlack", {}, {"BLACK -m 1", "TAKE", "BLACK -m 0", "ISEL -i 1"}, "TAKE", "spi", nullptr},
    {"DisplayModeOverAFreeze", {}, {"FREEZE -m 1"}, "OUTMODE -m 1", "vxp", nullptr},
    {"NewPreviewOnThePreviewBoard", {.speed = 1}, {}, "TAKE", "spi", Printed("Start SetupMezzPreviewInput")},
    {"PreviewOutputToTheProgram", {}, {}, "OSRC -s 1", "spi", nullptr},
    {"PreviewOutputBackToThePreview", {}, {"OSRC -s 1"}, "OSRC -s 0", "spi", nullptr},

    // Work that a fault cuts short is finished from the records once the hardware answers.
    {"RouteOfAMatrixTake", {.speed = 1}, kMatrixWithNewSources, "TAKE", "i2c", nullptr},
    {"RouteOfAPreview", {.speed = 1}, {}, "PREVIEW -i 2", "i2c", nullptr},
    {"ScalingOfAPreview", {.speed = 1}, {}, "PREVIEW -i 3", "vxp", After(200ms)},
    {"ScalingOfAMatrixTake", {.speed = 1}, {"OUTMODE -m 3", "PIPISEL -p 1 -i 3"}, "TAKE", "vxp", After(300ms)},
    {"FullScreenOutOfPip", {.speed = 1}, {"OUTMODE -m 2"}, "OUTMODE -m 1", "vxp", nullptr},
    {"FullScreenOutOfPipLater", {.speed = 1}, {"OUTMODE -m 2"}, "OUTMODE -m 1", "vxp", After(100ms)},
    {"FullScreenOutOfPipOverTheBus", {.speed = 1}, {"OUTMODE -m 2"}, "OUTMODE -m 1", "spi", After(20ms)},
    {"MatrixOutOfPip", {.speed = 1}, {"OUTMODE -m 2"}, "OUTMODE -m 3", "spi", nullptr},
    {"FullScreenTake", {.speed = 1}, {}, "TAKE", "spi", nullptr},
    {"FullScreenTakeOn301", {.model = 301, .speed = 1}, {}, "TAKE", "spi", After(20ms)},
    {"PipTakeEarly", {.speed = 1}, kPipWithNewSource, "TAKE", "spi", After(50ms)},
    {"PipTakeLate", {.speed = 1}, kPipWithNewSource, "TAKE", "spi", After(900ms)},
    {"PipTakeOverTheProcessors", {.speed = 1}, kPipWithNewSource, "TAKE", "vxp", After(300ms)},
    {"PipTakeOn301", {.model = 301, .speed = 1}, kPipWithNewSource, "TAKE", "spi", After(500ms)},
};

/// What the outputs show that the unit does not report, or nothing: the inputs, each at its place, and live.
std::string ShownAgainstReported(Unit& unit)
{
    const std::string program = Field(unit.Ok("PROGRAM -?"), "-i");
    const std::string preview = Field(unit.Ok("PREVIEW -?"), "-i");
    const std::vector<std::string> onProgram = unit.Bench("output program");
    std::string fault;
    if (std::ranges::any_of(onProgram, [](const std::string& line) { return line.find(" frozen ") != line.npos; }))
        fault += "a frozen layer; ";

    const auto layer = [](const std::vector<std::string>& lines, int number) {
        const std::string prefix = "layer " + std::to_string(number) + " ";
        const auto found =
            std::ranges::find_if(lines, [&](const std::string& line) { return line.starts_with(prefix); });
        return found == lines.end() ? std::string("no layer") : *found;
    };
    if (Field(unit.Ok("OUTMODE -?"), "-m") == "2") {
        // Window 1 is layer 0 and shows the preview input, window 2 is layer 1 and shows the program input.
        for (const auto& [window, input] : {std::pair(1, preview), {2, program}}) {
            const std::string line = layer(onProgram, window - 1);
            const bool on = Field(unit.Ok("PIPSTAT -p " + std::to_string(window) + " -?"), "-m") == "1";
            if (line.find("input " + input + " ") == line.npos || line.find(on ? " up " : " down ") == line.npos)
                fault += "window " + std::to_string(window) + (on ? " on" : " off") + " shows " + line + "; ";
        }
        return fault;
    }

    const auto expect = [&](const std::string& output, const std::vector<std::string>& lines, const std::string& input,
                            const std::string& window) {
        const auto up = std::ranges::find_if(lines, [](const std::string& line) {
            return line.starts_with("layer ") && line.find(" up ") != line.npos && line.find(" none ") == line.npos;
        });
        if (lines.front() != "input " + input || up == lines.end() || !up->ends_with(window))
            fault += "the " + output + " output shows " + testing::PrintToString(lines) + " for input " + input +
                     " at " + window + "; ";
    };
    expect("program", onProgram, program, kFullScreenWindow.at(std::stoi(program)));
    if (unit.Config().model == 502) {
        // The preview board that repeats the program output fills its own with it.
        if (Field(unit.Ok("OSRC -?"), "-s") == "1")
            expect("preview", unit.Bench("output preview"), program, "program live up 1024x768 at 0,0");
        else
            expect("preview", unit.Bench("output preview"), preview, kFullScreenWindow.at(std::stoi(preview)));
    }
    return fault;
}

/// Waits until the outputs show what the unit reports; a failure tells what they show instead.
testing::AssertionResult ShowsWhatItReports(Unit& unit)
{
    std::string fault;
    if (Eventually([&] { return (fault = ShownAgainstReported(unit)).empty(); }, 10s))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << fault;
}

void PrintTo(const Glitch& glitch, std::ostream* out)
{
    *out << glitch.name;
}

class FaultThatClears : public testing::TestWithParam<Glitch> {};

INSTANTIATE_TEST_SUITE_P(, FaultThatClears, testing::ValuesIn(kGlitches),
                         [](const auto& test) { return test.param.name; });

TEST_P(FaultThatClears, LeavesNoOutputDarkOrFrozen)
{
    const Glitch& glitch = GetParam();
    UnitConfig config = glitch.unit;
    config.bench = kSources;
    Unit unit(config);
    PowerOnWithFiveOnAirAndOneOnPreview(unit);
    for (const char* line : glitch.before)
        unit.Ok(line);
    // The HDCP modes and switch, which no glitch changes
    const char* readHdcpControl = "FRR -r 31E -c 1";
    const std::string hdcpControl = unit.Ok(readHdcpControl);

    Connection console = unit.Connect();
    const size_t printed = unit.Output().size();
    if (!glitch.inside)
        unit.Bench("fault " + glitch.fault + " on");
    console.Send(glitch.command + '\n');
    if (glitch.inside) {
        ASSERT_TRUE(Eventually([&] { return glitch.inside(unit, printed); }, 10s));
        unit.Bench("fault " + glitch.fault + " on");
    }
    const std::string reply = console.ReadUntil('\x04');
    unit.Bench("fault " + glitch.fault + " off");
    EXPECT_LT(StatusOf(reply), eSUCCESS) << reply;

    EXPECT_TRUE(ShowsWhatItReports(unit)) << unit.Ask("PROGRAM -?") << " / " << unit.Ask("PREVIEW -?");
    EXPECT_EQ(Field(unit.Ok("FREEZE -?"), "-m"), "0");
    EXPECT_TRUE(Eventually([&] { return unit.Ok(readHdcpControl) == hdcpControl; }, 10s))
        << unit.Ask(readHdcpControl) << " against " << hdcpControl;

    // What the unit reports is what it has, and what it then does holds: a full-screen TAKE puts the preview on air.
    const std::string preview = Field(unit.Ok("PREVIEW -?"), "-i");
    unit.Ok("TAKE");
    if (Field(unit.Ok("OUTMODE -?"), "-m") == "1") {
        EXPECT_EQ(Field(unit.Ok("PROGRAM -?"), "-i"), preview);
    }
    EXPECT_TRUE(ShowsWhatItReports(unit));
}

TEST(ProcessorReset, LeavesTheLayersAsTheModeHasThem)
{
    // In each mode a line that keeps the processor busy.
    for (const auto& [mode, line] : {std::pair("1", "PREVIEW -i 2"), {"3", "OUTMODE -m 3"}}) {
        Unit unit({.speed = 1, .bench = kSources});
        PowerOnWithFiveOnAirAndOneOnPreview(unit);
        unit.Ok(std::string("OUTMODE -m ") + mode);

        // A processor that stays silent long enough is reset, and comes back with every layer up.
        const size_t printed = unit.Output().size();
        unit.Bench("fault vxp on");
        for (int tries = 0; tries < 40; ++tries) {
            if (unit.Output().find("Resetting chip as last resort done", printed) != std::string::npos)
                break;
            EXPECT_LT(unit.Status(line), eSUCCESS) << mode;
        }
        ASSERT_NE(unit.Output().find("Resetting chip as last resort done", printed), std::string::npos) << mode;
        unit.Bench("fault vxp off");

        EXPECT_TRUE(ShowsWhatItReports(unit)) << "mode " << mode;
        EXPECT_TRUE(Eventually(
            [&] {
                const std::vector<std::string> lines = unit.Bench("output program");
                return std::ranges::count_if(lines, [](const std::string& line) {
                           return line.starts_with("layer ") && line.find(" up ") != line.npos;
                       }) == 1;
            },
            10s))
            << "mode " << mode << ": " << testing::PrintToString(unit.Bench("output program"));
    }
}

/// The names of the settings that a processor holds: "port 0 deinterlacer", "output timing".
std::set<std::string> SettingsHeld(Unit& unit, const std::string& processor)
{
    std::set<std::string> names;
    for (const std::string& line : unit.Bench("vxp " + processor)) {
        const std::vector<std::string> words = Split(line, ' ');
        if (words.size() > 2 && (words[0] == "port" || words[0] == "layer"))
            names.insert(words[0] + ' ' + words[1] + ' ' + words[2]);
        else if (words.size() > 1 && words[0] == "output")
            names.insert(words[0] + ' ' + words[1]);
    }
    return names;
}

/// Silences the processors and sends the lines in turn, each of which they have to answer, until the driver of each
/// has reset it as a last resort: it has lost its output timing then. The processors stay silent.
void SilenceUntilReset(Unit& unit, const std::vector<std::string>& processors, const std::vector<std::string>& lines,
                       int tries = 40)
{
    unit.Bench("fault vxp on");
    const auto reset = [&] {
        return std::ranges::none_of(
            processors, [&](const std::string& each) { return SettingsHeld(unit, each).contains("output timing"); });
    };
    for (int count = 0; count < tries && !reset(); ++count) {
        const std::string& line = lines[count % lines.size()];
        EXPECT_LT(unit.Status(line), eSUCCESS) << line;
    }
    ASSERT_TRUE(reset()) << lines.front();
}

/// Sends a line that the processor has to answer until its driver has reset it as a last resort.
void ResetProcessor(Unit& unit, const std::string& processor, const std::string& line)
{
    SilenceUntilReset(unit, {processor}, {line});
    unit.Bench("fault vxp off");
}

TEST(ProcessorReset, GivesBackEverySettingThatTheProcessorsLost)
{
    Unit unit({.speed = 1, .bench = kSources});
    PowerOnWithFiveOnAirAndOneOnPreview(unit);
    unit.Ok("PIPFREEZE -p 1");
    const std::set<std::string> main = SettingsHeld(unit, "main");
    const std::set<std::string> mezz = SettingsHeld(unit, "mezz");

    // An adjustment of the preview speaks to both processors. Each that stays silent long enough is reset, and forgets
    // its settings.
    ASSERT_NO_FATAL_FAILURE(SilenceUntilReset(unit, {"main", "mezz"}, {"IBRT -i 1 -b 80", "IBRT -i 1 -b 90"}, 80));
    unit.Bench("fault vxp off");

    // The preview is frozen again, on the input that it had, and the program is live.
    const auto frozen = testing::ElementsAre("input 5", testing::StartsWith("layer 0 input 1 frozen down"),
                                             testing::StartsWith("layer 1 input 5 live up"));
    EXPECT_TRUE(Eventually([&] { return testing::Value(unit.Bench("output program"), frozen); }, 10s))
        << testing::PrintToString(unit.Bench("output program"));
    EXPECT_EQ(Field(unit.Ok("PIPFREEZE -p 1 -?"), "-m"), "1");
    const auto missing = [&unit](const std::string& processor, const std::set<std::string>& held) {
        std::string names;
        for (const std::string& name : held) {
            if (!SettingsHeld(unit, processor).contains(name))
                names += name + "; ";
        }
        return names;
    };
    EXPECT_EQ(missing("main", main), "");
    EXPECT_EQ(missing("mezz", mezz), "");

    unit.Ok("PIPFREEZE -p 1");
    EXPECT_TRUE(ShowsWhatItReports(unit));
}

struct ImagesCase {
    const char* name;
    std::vector<const char*> lines; ///< after input 4 went on air; inputs 4 and 6 have no source
    const char* busy;               ///< a line that the processor has to answer
    const char* processor = "main";
    int model = 502;
};

class ImagesAfterAReset : public testing::TestWithParam<ImagesCase> {};

INSTANTIATE_TEST_SUITE_P(, ImagesAfterAReset,
                         testing::Values(ImagesCase{"FullScreen", {"PREVIEW -i 6"}, "FREEZE -m 0"},
                                         ImagesCase{"FullScreenLogo", {"PREVIEW -i 10"}, "FREEZE -m 0"},
                                         ImagesCase{"Pip", {"PREVIEW -i 6", "OUTMODE -m 2"}, "PIPFREEZE -p 2 -m 0"},
                                         ImagesCase{"Matrix", {"PREVIEW -i 6", "OUTMODE -m 3"}, "PIPFREEZE -p 2 -m 0"},
                                         ImagesCase{"FullScreenOn301", {"PREVIEW -i 6"}, "FREEZE -m 0", "main", 301},
                                         ImagesCase{"PreviewBoard", {"PREVIEW -i 6"}, "BACKGND -o 3 -b 1", "mezz"},
                                         ImagesCase{"PreviewBoardShowingTheProgram",
                                                    {"PREVIEW -i 6", "OSRC -s 1"},
                                                    "BACKGND -o 3 -b 1",
                                                    "mezz"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_P(ImagesAfterAReset, ShowWhatTheyShowedBefore)
{
    Unit unit({.model = GetParam().model, .speed = 1, .bench = {"plug 5 dvi 1024x768 @60"}});
    unit.PowerOn();
    PutOnAir(unit, 5);
    unit.Ok("LOGOSAVE -l 1");
    unit.Ok("LOGOSEL -l 1");
    // A selection of an input without a source answers that it found none.
    unit.Ask("ISEL -i 4");
    unit.Ok("TAKE");
    for (const char* line : GetParam().lines)
        unit.Ask(line);
    const std::vector<std::string> program = unit.Bench("output program");
    const bool board = GetParam().model == 502;
    const std::vector<std::string> preview = board ? unit.Bench("output preview") : std::vector<std::string>{};
    ASSERT_THAT(program, testing::Contains(testing::HasSubstr(" flat ")));

    ResetProcessor(unit, GetParam().processor, GetParam().busy);

    EXPECT_TRUE(Eventually([&] { return unit.Bench("output program") == program; }, 10s))
        << testing::PrintToString(program) << " / " << testing::PrintToString(unit.Bench("output program"));
    // A preview board that repeats the program output repeats its flat frame too, whatever its own image.
    EXPECT_TRUE(!board || Eventually([&] { return unit.Bench("output preview").front() == preview.front(); }, 10s))
        << testing::PrintToString(preview) << " / " << testing::PrintToString(unit.Bench("output preview"));
}

TEST(ProcessorReset, ShowsASourceThatReturnedDuringTheFault)
{
    Unit unit({.speed = 1, .bench = {"plug 5 dvi 1024x768 @60"}});
    unit.PowerOn();
    PutOnAir(unit, 5);
    unit.Bench("unplug 5");
    ASSERT_TRUE(Eventually([&] { return unit.Bench("output program").front() == "background"; }, 10s));

    unit.Bench("plug 5 dvi 1024x768 @60");
    ResetProcessor(unit, "main", "FREEZE -m 0");
    const auto live = testing::ElementsAre("input 5", testing::_, testing::StartsWith("layer 1 input 5 live up"));
    EXPECT_TRUE(Eventually([&] { return testing::Value(unit.Bench("output program"), live); }, 10s))
        << testing::PrintToString(unit.Bench("output program"));
}

TEST(ProcessorReset, OfThePreviewBoardAloneGivesBackWhatItLost)
{
    // The preview output repeats the preview, and then the program.
    for (const char* source : {"0", "1"}) {
        Unit unit({.speed = 1, .bench = kSources});
        PowerOnWithFiveOnAirAndOneOnPreview(unit);
        unit.Ok(std::string("OSRC -s ") + source);
        const std::vector<std::string> program = unit.Bench("output program");
        const std::vector<std::string> preview = unit.Bench("output preview");
        const std::set<std::string> main = SettingsHeld(unit, "main");
        const std::set<std::string> mezz = SettingsHeld(unit, "mezz");

        // The preview output's background is the preview board's alone.
        ASSERT_NO_FATAL_FAILURE(SilenceUntilReset(unit, {"mezz"}, {"BACKGND -o 3 -b 2", "BACKGND -o 3 -b 1"}))
            << source;
        EXPECT_EQ(SettingsHeld(unit, "main"), main) << source;
        unit.Bench("fault vxp off");

        EXPECT_TRUE(Eventually([&] { return SettingsHeld(unit, "mezz") == mezz; }, 10s)) << source;
        EXPECT_TRUE(Eventually([&] { return unit.Bench("output preview") == preview; }, 10s))
            << source << ": " << testing::PrintToString(unit.Bench("output preview"));
        EXPECT_EQ(unit.Bench("output program"), program) << source;
    }
}

TEST(ProcessorReset, OfThePreviewBoardFreezesTheWindowThatItRepeatsAgain)
{
    Unit unit({.speed = 1, .bench = kSources});
    PowerOnWithFiveOnAirAndOneOnPreview(unit);
    unit.Ok("OUTMODE -m 3");
    unit.Ok("PIPFREEZE -p 1");
    const std::vector<std::string> preview = unit.Bench("output preview");
    ASSERT_THAT(preview, testing::Contains(testing::HasSubstr(" frozen ")));

    ResetProcessor(unit, "mezz", "BACKGND -o 3 -b 1");
    EXPECT_TRUE(Eventually([&] { return unit.Bench("output preview") == preview; }, 10s))
        << testing::PrintToString(preview) << " / " << testing::PrintToString(unit.Bench("output preview"));
    EXPECT_EQ(Field(unit.Ok("PIPFREEZE -p 1 -?"), "-m"), "1");
}

TEST(ProcessorReset, DuringCalibrationIsGivenBackWhenItEnds)
{
    Unit unit({.speed = 1, .bench = kSources});
    PowerOnWithFiveOnAirAndOneOnPreview(unit);
    unit.Ok("PIPFREEZE -p 1");
    const std::vector<std::string> program = unit.Bench("output program");
    const std::set<std::string> main = SettingsHeld(unit, "main");

    unit.Ok("CALMODE -m 1");
    ResetProcessor(unit, "main", "BACKGND -o 1 -b 1");
    unit.Ok("RGBCAL -d 1 -p");
    unit.Ok("CALMODE -m 0");

    EXPECT_TRUE(Eventually([&] { return unit.Bench("output program") == program; }, 10s))
        << testing::PrintToString(program) << " / " << testing::PrintToString(unit.Bench("output program"));
    EXPECT_TRUE(Eventually([&] { return SettingsHeld(unit, "main") == main; }, 10s));
}

TEST(ProcessorReset, ThenAPowerCutStartsAsSaved)
{
    // Before the settings are given back, and after.
    for (const bool givenBack : {false, true}) {
        Unit unit({.speed = 1, .bench = kSources});
        PowerOnWithFiveOnAirAndOneOnPreview(unit);
        unit.Ok("OUTMODE -m 2");
        unit.Ok("SAVE");
        const std::vector<std::string> program = unit.Bench("output program");

        ResetProcessor(unit, "main", "IBRT -i 5 -b 90");
        if (givenBack) {
            EXPECT_TRUE(Eventually([&] { return unit.Bench("output program") == program; }, 10s)) << givenBack;
        } else {
            unit.Bench("fault vxp on");
        }
        unit.PowerCut();
        unit.PowerOn();

        EXPECT_EQ(Field(unit.Ok("OUTMODE -?"), "-m"), "2") << givenBack;
        EXPECT_TRUE(ShowsWhatItReports(unit)) << givenBack;
    }
}

TEST(ProcessorReset, DuringALogoCaptureLeavesTheProgramLive)
{
    Unit unit({.speed = 1, .bench = kSources});
    PowerOnWithFiveOnAirAndOneOnPreview(unit);

    Connection console = unit.Connect();
    console.Send("LOGOSAVE -l 1\n");
    ASSERT_TRUE(Eventually([&] { return ProgramIsFrozen(unit, 0); }, 10s));
    unit.Bench("fault vxp on");
    EXPECT_LT(StatusOf(console.ReadUntil('\x04')), eSUCCESS);
    ResetProcessor(unit, "main", "BACKGND -o 1 -b 1");

    EXPECT_TRUE(ShowsWhatItReports(unit));
    EXPECT_EQ(Field(unit.Ok("FREEZE -?"), "-m"), "0");
    unit.Ok("LOGOSAVE -l 1");
    EXPECT_TRUE(ShowsWhatItReports(unit));
}

TEST(ProcessorReset, WhileAnotherConsoleChangesThePicture)
{
    for (const char* line : {"TAKE", "OUTMODE -m 2", "OUTMODE -m 3"}) {
        Unit unit({.speed = 1, .bench = kSources});
        PowerOnWithFiveOnAirAndOneOnPreview(unit);

        Connection other = unit.Connect();
        unit.Bench("fault vxp on");
        other.Send(std::string(line) + '\n');
        ResetProcessor(unit, "main", "BACKGND -o 1 -b 1");
        EXPECT_LT(StatusOf(other.ReadUntil('\x04')), eSUCCESS) << line;

        EXPECT_TRUE(ShowsWhatItReports(unit)) << line;
        EXPECT_EQ(Field(unit.Ok("FREEZE -?"), "-m"), "0") << line;
    }
}

TEST(ProcessorReset, WhileThePanelTakes)
{
    Unit unit({.speed = 1, .bench = kSources});
    PowerOnWithFiveOnAirAndOneOnPreview(unit);

    unit.Bench("fault vxp on");
    unit.Bench("press TAKE");
    ResetProcessor(unit, "main", "BACKGND -o 1 -b 1");

    EXPECT_TRUE(ShowsWhatItReports(unit));
    EXPECT_TRUE(Eventually([&] { return std::ranges::count(unit.Bench("leds"), "FREEZE 0") == 1; }, 10s))
        << testing::PrintToString(unit.Bench("leds"));
}

TEST(ProcessorReset, FreezesTheProgramAsAsked)
{
    enum class When { Before, DuringTheFault, InCalibrationAfterIt };
    struct Case {
        const char* mode;
        const char* freeze; ///< the program's freeze, which toggles in "PIPFREEZE"
        const char* query;
        When when;
    };
    for (const Case& step : {Case{"1", "FREEZE -m 1", "FREEZE -?", When::Before},
                             Case{"2", "PIPFREEZE -p 2", "PIPFREEZE -p 2 -?", When::Before},
                             Case{"3", "PIPFREEZE -p 2", "PIPFREEZE -p 2 -?", When::Before},
                             Case{"1", "FREEZE -m 1", "FREEZE -?", When::DuringTheFault},
                             Case{"2", "PIPFREEZE -p 2", "PIPFREEZE -p 2 -?", When::InCalibrationAfterIt}}) {
        Unit unit({.speed = 1, .bench = kSources});
        PowerOnWithFiveOnAirAndOneOnPreview(unit);
        unit.Ok(std::string("OUTMODE -m ") + step.mode);
        const std::string name =
            std::string(step.freeze) + " in mode " + step.mode + " case " + std::to_string(static_cast<int>(step.when));

        if (step.when == When::Before)
            unit.Ok(step.freeze);
        if (step.when == When::DuringTheFault) {
            // A freeze that did not take is reported, and the program stays live.
            unit.Bench("fault vxp on");
            EXPECT_LT(unit.Status(step.freeze), eSUCCESS) << name;
        }
        if (step.when == When::InCalibrationAfterIt)
            unit.Ok("CALMODE -m 1");
        ResetProcessor(unit, "main", "BACKGND -o 1 -b 1");
        if (step.when == When::InCalibrationAfterIt) {
            unit.Ok(step.freeze);
            unit.Ok("CALMODE -m 0");
        }

        const bool asked = step.when != When::DuringTheFault;
        const auto frozen =
            testing::Contains(testing::StartsWith(asked ? "layer 1 input 5 frozen up" : "layer 1 input 5 live up"));
        EXPECT_TRUE(Eventually([&] { return testing::Value(unit.Bench("output program"), frozen); }, 10s))
            << name << ": " << testing::PrintToString(unit.Bench("output program"));
        EXPECT_EQ(Field(unit.Ok(step.query), "-m"), asked ? "1" : "0") << name;
        if (asked)
            unit.Ok(step.mode == std::string("1") ? "FREEZE -m 0" : step.freeze);
        EXPECT_TRUE(ShowsWhatItReports(unit)) << name;
    }
}

TEST(OutputFormat, ThatTheProcessorRefusedComesOnceItAnswers)
{
    Unit unit({.bench = kSources});
    PowerOnWithFiveOnAirAndOneOnPreview(unit);

    // Each output shows its XGA source within the HD raster, pillar-boxed.
    for (const auto& [option, output] : {std::pair("1", "program"), {"3", "preview"}}) {
        unit.Bench("fault vxp on");
        EXPECT_LT(unit.Status(std::string("ORES -o ") + option + " -f \"1280x720p @60\""), eSUCCESS) << output;
        unit.Bench("fault vxp off");

        const auto shown = testing::Contains(testing::EndsWith(" live up 960x720 at 160,0"));
        const auto fits = [&] {
            const std::vector<std::string> lines = unit.Bench(std::string("output ") + output);
            return lines.front().starts_with("input ") && testing::Value(lines, shown);
        };
        EXPECT_TRUE(Eventually(fits, 10s))
            << output << ": " << testing::PrintToString(unit.Bench(std::string("output ") + output));
    }
}

TEST_F(Unit502, ASourceThatReturnsDuringAFaultIsShownAfterIt)
{
    Bench("plug 5 dvi 1280x720p @60");
    PutOnAir(*this, 5);
    Bench("unplug 5");
    ASSERT_TRUE(Eventually([&] { return Picture(*this) == "background"; }));

    Bench("fault vxp on");
    const size_t printed = Output().size();
    Bench("plug 5 dvi 1280x720p @60");
    ASSERT_TRUE(Eventually([&] { return Output().find("Acquire program input(5)", printed) != std::string::npos; }));
    // Runs only once the acquisition is over, which found the source but could not set the program up for it: the
    // freeze waits for the set-up.
    EXPECT_EQ(Status("FREEZE -m 1"), eSUCCESS);
    EXPECT_EQ(Field(Ok("FREEZE -?"), "-m"), "1");

    Bench("fault vxp off");
    const auto frozen = testing::Contains(testing::HasSubstr(" input 5 frozen up "));
    EXPECT_TRUE(Eventually([&] {
        return Picture(*this) == "input 5" && testing::Value(Bench("output program"), frozen);
    })) << testing::PrintToString(Bench("output program"));
}

TEST(OwedFreeze, IsNotTakenForTheStateThatWasAskedFor)
{
    Unit unit({.speed = 1, .bench = ShowSources()});
    unit.PowerOn();
    PutOnAir(unit, 5);

    // The capture cannot give the program back its picture, so the unfreeze is owed while the next line runs.
    for (const char* line : {"LOGOSAVE -l 2", "FREEZE -m 0", "PIPFREEZE -p 2"}) {
        Connection console = unit.Connect();
        console.Send("LOGOSAVE -l 1\n");
        ASSERT_TRUE(Eventually([&] { return ProgramIsFrozen(unit, 0); }, 10s)) << line;
        unit.Bench("fault vxp on");
        EXPECT_LT(StatusOf(console.ReadUntil('\x04')), eSUCCESS) << line;
        EXPECT_LT(unit.Status(line), eSUCCESS) << line;
        unit.Bench("fault vxp off");

        EXPECT_TRUE(Eventually([&] { return !ProgramIsFrozen(unit, 0); }, 10s))
            << line << ": " << testing::PrintToString(unit.Bench("output program"));
        EXPECT_EQ(Field(unit.Ok("FREEZE -?"), "-m"), "0") << line;
        EXPECT_TRUE(Eventually([&] { return std::ranges::count(unit.Bench("leds"), "FREEZE 0") == 1; }, 10s))
            << line << ": " << testing::PrintToString(unit.Bench("leds"));
    }
}

/// A freeze asked for while a bus fault keeps a destination from being set up for its new input.
struct FreezeCase {
    const char* name;
    int model;
    std::vector<const char*> before; ///< with input 5 on air and input 1 on preview
    std::vector<const char*> during; ///< under the fault; the last asks for the freeze, "press" ones on the panel
    const char* query;               ///< that reports the freeze
    const char* shows;               ///< the selection query whose input is frozen
    const char* unfreeze;
};

void PrintTo(const FreezeCase& step, std::ostream* out)
{
    *out << step.name;
}

class FreezeWhileASetUpIsOwed : public testing::TestWithParam<FreezeCase> {};

INSTANTIATE_TEST_SUITE_P(, FreezeWhileASetUpIsOwed,
                         testing::Values(FreezeCase{"FullScreen",
                                                    502,
                                                    {},
                                                    {"TAKE", "PREVIEW -i 3", "TAKE", "FREEZE -m 1"},
                                                    "FREEZE -?",
                                                    "PROGRAM -?",
                                                    "FREEZE -m 0"},
                                         FreezeCase{"FullScreenOn301",
                                                    301,
                                                    {},
                                                    {"TAKE", "PREVIEW -i 3", "TAKE", "FREEZE -m 1"},
                                                    "FREEZE -?",
                                                    "PROGRAM -?",
                                                    "FREEZE -m 0"},
                                         FreezeCase{"FreezeKey",
                                                    502,
                                                    {},
                                                    {"TAKE", "PREVIEW -i 3", "TAKE", "press FREEZE"},
                                                    "FREEZE -?",
                                                    "PROGRAM -?",
                                                    "FREEZE -m 0"},
                                         FreezeCase{"PreviewOutputShowingTheProgram",
                                                    502,
                                                    {"OSRC -s 1"},
                                                    {"TAKE", "PREVIEW -i 3", "TAKE", "FREEZE -m 1"},
                                                    "FREEZE -?",
                                                    "PROGRAM -?",
                                                    "FREEZE -m 0"},
                                         FreezeCase{"Matrix",
                                                    502,
                                                    {"OUTMODE -m 3"},
                                                    {"PIPISEL -p 2 -i 3", "TAKE", "PIPFREEZE -p 2"},
                                                    "PIPFREEZE -p 2 -?",
                                                    "PROGRAM -?",
                                                    "PIPFREEZE -p 2"},
                                         FreezeCase{"PipWindowOneOn301",
                                                    301,
                                                    {"OUTMODE -m 2", "PIPISEL -p 1 -i 6", "TAKE"},
                                                    {"PIPISEL -p 1 -i 3", "TAKE", "PIPFREEZE -p 1"},
                                                    "PIPFREEZE -p 1 -?",
                                                    "PREVIEW -?",
                                                    "PIPFREEZE -p 1"},
                                         FreezeCase{"PipWindowOneFromThePanel",
                                                    502,
                                                    {"OUTMODE -m 2", "PIPISEL -p 1 -i 6", "TAKE"},
                                                    {"PIPISEL -p 1 -i 3", "TAKE", "press PIP1+FREEZE"},
                                                    "PIPFREEZE -p 1 -?",
                                                    "PREVIEW -?",
                                                    "PIPFREEZE -p 1"},
                                         FreezeCase{"PipWindowTwo",
                                                    502,
                                                    {"OUTMODE -m 2"},
                                                    {"PIPISEL -p 2 -i 3", "TAKE", "PIPFREEZE -p 2"},
                                                    "PIPFREEZE -p 2 -?",
                                                    "PROGRAM -?",
                                                    "PIPFREEZE -p 2"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_P(FreezeWhileASetUpIsOwed, HoldsThePictureOfTheInputThatTheUnitReports)
{
    const FreezeCase& step = GetParam();
    std::vector<std::string> sources = kSources;
    sources.emplace_back("plug 6 dvi 1024x768 @60");
    Unit unit({.model = step.model, .speed = 5, .bench = sources});
    PowerOnWithFiveOnAirAndOneOnPreview(unit);
    for (const char* line : step.before)
        unit.Ok(line);

    unit.Bench("fault i2c on");
    for (const std::string line : step.during) {
        if (line.starts_with("press "))
            unit.Bench(line);
        else
            unit.Ask(line);
    }
    EXPECT_EQ(Field(unit.Ok(step.query), "-m"), "1");
    unit.Bench("fault i2c off");

    // The one frozen layer holds the input that the unit reports, and the preview output that repeats the program
    // output shows it too.
    const std::string input = Field(unit.Ok(step.shows), "-i");
    const auto frozen = [&] {
        const std::vector<std::string> lines = unit.Bench("output program");
        const auto count =
            std::ranges::count_if(lines, [](const std::string& line) { return line.find(" frozen ") != line.npos; });
        const bool held = std::ranges::any_of(lines, [&](const std::string& line) {
            return line.starts_with("layer ") && line.find(" input " + input + " frozen ") != line.npos;
        });
        const bool repeated =
            Field(unit.Ask("OSRC -?"), "-s") != "1" || unit.Bench("output preview").front() == "input " + input;
        return count == 1 && held && repeated;
    };
    EXPECT_TRUE(Eventually(frozen, 10s)) << "input " << input << ": "
                                         << testing::PrintToString(unit.Bench("output program"));
    EXPECT_EQ(Field(unit.Ok(step.query), "-m"), "1");

    unit.Ok(step.unfreeze);
    EXPECT_TRUE(ShowsWhatItReports(unit));
    EXPECT_EQ(Field(unit.Ok(step.query), "-m"), "0");
}

TEST(OwedFreeze, EndsWithTheTakeThatReplacesThePicture)
{
    struct Case {
        const char* mode;
        std::vector<const char*> during; ///< under the fault: a freeze that is owed, then what replaces its picture
    };
    for (const Case& step : {Case{"1", {"TAKE", "PREVIEW -i 3", "TAKE", "FREEZE -m 1", "TAKE"}},
                             Case{"3", {"PIPISEL -p 1 -i 3", "TAKE", "PIPFREEZE -p 1", "PIPISEL -p 1 -i 2", "TAKE"}},
                             Case{"2", {"PIPISEL -p 1 -i 3", "TAKE", "PIPFREEZE -p 1", "PIPISEL -p 1 -i 2", "TAKE"}}}) {
        Unit unit({.speed = 5, .bench = kSources});
        PowerOnWithFiveOnAirAndOneOnPreview(unit);
        unit.Ok(std::string("OUTMODE -m ") + step.mode);
        unit.Bench("fault i2c on");
        for (const char* line : step.during)
            unit.Ask(line);
        unit.Bench("fault i2c off");

        EXPECT_TRUE(ShowsWhatItReports(unit)) << step.mode;
        EXPECT_EQ(Field(unit.Ok("FREEZE -?"), "-m"), "0") << step.mode;
        EXPECT_EQ(Field(unit.Ok("PIPFREEZE -p 1 -?"), "-m"), "0") << step.mode;
    }
}

/// Leaves the preview owed its set-up for input 3 while it still carries input 1, with the hardware answering again.
/// The input monitor gives nothing back while the fault keeps it from making the HDCP decision that the selection owes,
/// so it sets the preview up at its first pass after the fault: what the test asks meanwhile meets either the owed
/// set-up or the one given back, and must be right with both.
void OweThePreviewItsSetUp(Unit& unit)
{
    PowerOnWithFiveOnAirAndOneOnPreview(unit);
    unit.Ok("PREVIEW -i 3"); // which saves its own configuration
    unit.Ok("PREVIEW -i 1");

    unit.Bench("fault spi on");
    EXPECT_LT(unit.Status("PREVIEW -i 3"), eSUCCESS);
    unit.Bench("fault spi off");
}

TEST(OwedFreeze, EndsWithoutChangingThePictureOfAnOwedSetUp)
{
    Unit unit({.speed = 5, .bench = kSources});
    PowerOnWithFiveOnAirAndOneOnPreview(unit);
    unit.Bench("fault i2c on");
    for (const char* line : {"TAKE", "PREVIEW -i 3", "TAKE"})
        unit.Ask(line);
    const std::vector<std::string> program = unit.Bench("output program");

    // What the program's destination carries is not input 3, so the unfreeze cannot judge its signal.
    unit.Ok("FREEZE -m 1");
    unit.Ok("FREEZE -m 0");
    EXPECT_EQ(unit.Bench("output program"), program);
    unit.Bench("fault i2c off");
    EXPECT_TRUE(ShowsWhatItReports(unit));
}

TEST(OwedFreeze, HoldsTheNewPictureThoughTheLayerKeptTheOldFreeze)
{
    // Window 1 is frozen on input 3. Each road gives it input 2 under a bus fault that also keeps the layer frozen,
    // and the freeze asked for then must hold input 2's picture, not the frame kept from before.
    struct Road {
        const char* name;
        std::vector<const char*> before;
        std::vector<const char*> during;
    };
    for (const Road& road :
         {Road{"full screen", {"PREVIEW -i 3"}, {"ISEL -i 2"}},
          Road{"PIP", {"OUTMODE -m 2", "PIPISEL -p 1 -i 3", "TAKE"}, {"PIPISEL -p 1 -i 2", "TAKE"}}}) {
        Unit unit({.speed = 5, .bench = kSources});
        unit.PowerOn();
        PutOnAir(unit, 5);
        for (const char* line : road.before)
            unit.Ok(line);
        unit.Ok("PIPFREEZE -p 1");
        unit.Bench("fault spi on");
        for (const char* line : road.during)
            unit.Ask(line);
        unit.Ok("PIPFREEZE -p 1");
        EXPECT_EQ(Field(unit.Ok("PIPFREEZE -p 1 -?"), "-m"), "1") << road.name;
        unit.Bench("fault spi off");
        const auto holds = [&] {
            const std::vector<std::string> lines = unit.Bench("output program");
            return std::ranges::any_of(
                lines, [](const std::string& line) { return line.find("input 2 frozen") != line.npos; });
        };
        EXPECT_TRUE(Eventually(holds, 10s))
            << road.name << ": " << testing::PrintToString(unit.Bench("output program"));
    }
}

TEST(InputMonitor, MeasuresADestinationOnlyOnceItsOwedSetUpHasTaken)
{
    Unit unit({.speed = 1, .bench = kSources});
    ASSERT_NO_FATAL_FAILURE(OweThePreviewItsSetUp(unit));

    // Input 1's signal must not be taken for input 3's.
    std::string format;
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < 3s) {
        format = Field(unit.Ok("ISTAT -i 3 -p 0 -?"), "-f");
        if (format.find("1024x768") != std::string::npos)
            break;
    }
    EXPECT_THAT(format, testing::HasSubstr("1280x720p"));
    EXPECT_TRUE(ShowsWhatItReports(unit));
}

TEST(InputMonitor, TakesADecoderThatTheBusKeepsFromAnsweringForTheSourceThatItHas)
{
    Unit unit({.model = 301, .speed = 5, .bench = {"plug 1 rgb 1024x768 @60", "plug 2 cvbs NTSC (480i)"}});
    unit.PowerOn();
    // The decoder's picture on the path whose converter input 1 set up: an acquisition would set it up anew.
    unit.Ok("PREVIEW -i 1");
    unit.Ok("TAKE");
    PutOnAir(unit, 2);
    std::vector<std::string> before = unit.Bench("registers i2c");
    ASSERT_TRUE(Eventually([&] { return std::exchange(before, unit.Bench("registers i2c")) == before; }));

    const size_t printed = unit.Output().size();
    unit.Bench("fault i2c on");
    // Each of the monitor's passes reads the decoder.
    const auto failedReads = [&] {
        const std::string output = unit.Output().substr(printed);
        size_t reads = 0;
        for (size_t at = 0; (at = output.find("Failed ADV7188 Read", at)) != std::string::npos; ++at)
            ++reads;
        return reads;
    };
    EXPECT_TRUE(Eventually([&] { return failedReads() >= 5; }));
    unit.Bench("fault i2c off");

    EXPECT_EQ(unit.Output().find("Acquire", printed), std::string::npos) << unit.Output().substr(printed);
    EXPECT_TRUE(Eventually([&] { return unit.Bench("registers i2c") == before; }, 5s))
        << Difference(before, unit.Bench("registers i2c"));
    EXPECT_EQ(Picture(unit), "input 2");
}

// The route of a decoder's input that the bus refused leaves the RGB input before it on the path: an acquisition
// there would take that source for this one, and save it as this input's.
TEST(InputMonitor, AcquiresNothingOverARouteThatTheBusRefused)
{
    struct Road {
        const char* name;
        std::vector<const char*> saved;
        std::vector<const char*> before;
        const char* selection;
    };
    const Road roads[] = {
        {"full screen", {"PREVIEW -i 1", "TAKE", "PREVIEW -i 6", "TAKE"}, {"PREVIEW -i 1"}, "ISEL -i 2"},
        {"PIP", {"PREVIEW -i 1", "TAKE", "PREVIEW -i 6", "TAKE", "OUTMODE -m 2"}, {"PIPISEL -p 1 -i 2"}, "TAKE"}};
    for (const Road& road : roads) {
        Unit unit({.model = 301,
                   .speed = 5,
                   .bench = {"plug 1 rgb 1024x768 @60", "plug 2 cvbs NTSC (480i)", "plug 6 dvi 1280x720p @60"}});
        unit.PowerOn();
        for (const char* line : road.saved)
            unit.Ok(line);
        unit.Ok("SAVE");
        const auto select = [&](const char* fault) {
            unit.PowerCycle();
            for (const char* line : road.before)
                unit.Ask(line);
            const size_t printed = unit.Output().size();
            if (fault)
                unit.Bench(std::string("fault ") + fault + " on");
            unit.Ask(road.selection);
            if (fault)
                unit.Bench(std::string("fault ") + fault + " off");
            return printed;
        };
        const auto steady = [&] {
            std::vector<std::string> board = unit.Bench("registers i2c");
            EXPECT_TRUE(Eventually([&] {
                SleepRealTime(500ms);
                return std::exchange(board, unit.Bench("registers i2c")) == board;
            }));
            return board;
        };
        select(nullptr); // saves input 2's configuration
        steady();
        select(nullptr);
        const std::vector<std::string> healthy = steady();

        const size_t printed = select("i2c");
        std::vector<std::string> now;
        EXPECT_TRUE(Eventually([&] { return (now = unit.Bench("registers i2c")) == healthy; }, 8s))
            << road.name << ":\n"
            << Difference(healthy, now);
        EXPECT_EQ(unit.Output().find("Matched to custom library file 1", printed), std::string::npos) << road.name;
        EXPECT_EQ(Field(unit.Ok("IRES -i 2 -?"), "-f"), "NTSC (480i)") << road.name;
    }
}

TEST(AutoConfig, OfAPictureThatIsOwedItsSetUpWaitsForIt)
{
    Unit unit({.speed = 1, .bench = kSources});
    ASSERT_NO_FATAL_FAILURE(OweThePreviewItsSetUp(unit));

    // Input 1's picture must not be taken for input 3's.
    unit.Ok("IAUTOC");
    EXPECT_TRUE(ShowsWhatItReports(unit));
    EXPECT_EQ(Field(unit.Ok("IHTOTAL -i 3 -?"), "-t"), "1650");
}

TEST(LogoCapture, OfAPictureThatIsOwedItsSetUpWaitsForIt)
{
    // The program, and in PIP mode the window of the preview, which the still shows too.
    for (const auto& [mode, lines] : {std::pair("1", std::vector<const char*>{"TAKE", "PREVIEW -i 3", "TAKE"}),
                                      {"2", {"PIPISEL -p 1 -i 3", "TAKE"}}}) {
        Unit unit({.speed = 5, .bench = kSources});
        PowerOnWithFiveOnAirAndOneOnPreview(unit);
        unit.Ok(std::string("OUTMODE -m ") + mode);
        unit.Bench("fault i2c on");
        for (const char* line : lines)
            unit.Ask(line);

        // A still of what the destination carried before would be taken for its input's.
        EXPECT_LT(unit.Status("LOGOSAVE -l 1"), eSUCCESS) << mode;
        EXPECT_EQ(Field(unit.Ok("LOGOSTAT -l 1 -?"), "-s"), "[EMPTY]") << mode;
        EXPECT_EQ(Field(unit.Ok("FREEZE -?"), "-m"), "0") << mode;
        unit.Bench("fault i2c off");

        unit.Ok("LOGOSAVE -l 1");
        EXPECT_TRUE(ShowsWhatItReports(unit)) << mode;
    }
}

TEST_F(Unit502, AnAdjustmentThatTheProcessorRefusedIsMadeOnceItAnswers)
{
    Bench("plug 5 dvi 1024x768 @60");
    PutOnAir(*this, 5);
    const std::string port = Field(Ok("PROGRAM -?"), "-s") == "a" ? "port 0 picture-level" : "port 1 picture-level";
    const auto level = [&] {
        const std::vector<std::string> lines = Bench("vxp main");
        const auto found = std::ranges::find_if(lines, [&](const std::string& line) { return line.starts_with(port); });
        return found == lines.end() ? std::string("none") : *found;
    };
    const std::string before = level();

    Bench("fault vxp on");
    EXPECT_LT(Status("IBRT -i 5 -b 90"), eSUCCESS);
    Bench("fault vxp off");
    EXPECT_TRUE(Eventually([&] { return level() != before; })) << level();

    // As the stored setting asks.
    const std::string recovered = level();
    Ok("IBRT -i 5 -b 90");
    EXPECT_EQ(level(), recovered);
}

TEST_F(Unit502, ABackgroundThatTheProcessorRefusedIsShownOnceItAnswers)
{
    const auto background = [&](const std::string& vxp) {
        const std::vector<std::string> lines = Bench("vxp " + vxp);
        const auto found =
            std::ranges::find_if(lines, [](const std::string& line) { return line.starts_with("output background"); });
        return found == lines.end() ? std::string("none") : *found;
    };
    Ok("RBACKGND -r 10 -g 20 -b 30");

    struct Case {
        const char* line;
        const char* vxp;
    };
    for (const Case& step : {Case{"BACKGND -o 1 -b 2", "main"}, Case{"BACKGND -o 3 -b 2", "mezz"},
                             Case{"BACKGND -o 1 -b 4", "main"}, Case{"RBACKGND -r 40 -g 50 -b 60", "main"}}) {
        const std::string before = background(step.vxp);
        Bench("fault vxp on");
        EXPECT_LT(Status(step.line), eSUCCESS) << step.line;
        Bench("fault vxp off");
        EXPECT_TRUE(Eventually([&] { return background(step.vxp) != before; })) << step.line << ": " << before;

        // As the stored setting asks.
        const std::string recovered = background(step.vxp);
        Ok(step.line);
        EXPECT_EQ(background(step.vxp), recovered) << step.line;
    }
}

TEST_F(Unit502, WindowsReportHardwareThatDidNotFollow)
{
    Ok("OUTMODE -m 2");
    Ok("PIPISEL -p 1 -i 2");
    Bench("fault vxp on");
    for (const char* line : {"PIPHSIZE -p 1 -w 500", "PIPFULL -p 1", "PIPRST -p 2", "TAKE"})
        EXPECT_LT(Status(line), eSUCCESS) << line;
    Bench("fault vxp off");

    Ok("OUTMODE -m 3");
    Ok("PIPISEL -p 1 -i 3");
    Bench("fault spi on");
    EXPECT_LT(Status("TAKE"), eSUCCESS);
}

} // namespace
