// A bus that fails in the first moments of a power-up, and then answers.

#include "Menu/client/MenuEvents.h"
#include "common/SysErrors.h"
#include "support/Show.h"
#include "support/Transcript.h"
#include "util/Text.h"

#include <gmock/gmock.h>

#include <thread>

namespace {

struct StartFault {
    const char* name;
    int model;
    const char* fault;
    std::chrono::milliseconds length; ///< from the moment the bench answers
};

void PrintTo(const StartFault& fault, std::ostream* out)
{
    *out << fault.name;
}

// At this speed the start reaches the processors' bring-up within the first of these faults.
constexpr double kSpeed = 10;

const StartFault kStartFaults[] = {
    {"SpiOn502", 502, "spi", 500ms},      {"SpiOn301", 301, "spi", 300ms}, {"SpiOn501", 501, "spi", 1000ms},
    {"ShortSpiOn502", 502, "spi", 100ms}, {"I2cOn502", 502, "i2c", 500ms}, {"VxpOn301", 301, "vxp", 500ms},
    {"EdidOn502", 502, "edid", 500ms},
};

class FaultAtPowerUp : public testing::TestWithParam<StartFault> {};

INSTANTIATE_TEST_SUITE_P(, FaultAtPowerUp, testing::ValuesIn(kStartFaults),
                         [](const auto& test) { return test.param.name; });

/// Whether the program output shows `input` live and nothing else, at `window` when one is given.
bool ShowsLive(Unit& unit, const std::string& input, const std::string& window = "")
{
    const std::vector<std::string> lines = unit.Bench("output program");
    const std::string layer = "input " + input + " live up " + window;
    return lines.front() == "input " + input && std::ranges::any_of(lines, [&layer](const std::string& line) {
               return line.starts_with("layer ") && line.find(layer) != line.npos;
           });
}

bool ShowsInputOneLive(Unit& unit)
{
    return ShowsLive(unit, "1", "1024x768 at 0,0");
}

/// Starts the unit with `fault` on from the first moment, and clears it `length` after the bench answers.
void LaunchThroughAFault(Unit& unit, const std::string& fault, std::chrono::milliseconds length)
{
    unit.Config().bench.push_back("fault " + fault + " on");
    unit.Launch();
    unit.Bench("journal"); // the bench answers as the application starts
    std::this_thread::sleep_for(length);
    unit.Bench("fault " + fault + " off");
    unit.WaitUntilReady();
}

TEST_P(FaultAtPowerUp, FinishesTheStartOnceTheHardwareAnswers)
{
    const StartFault& fault = GetParam();
    Unit unit({.model = fault.model, .speed = kSpeed, .bench = {"plug 1 rgb 1024x768 @60"}});
    unit.PowerOn();
    ASSERT_EQ(Field(unit.Ok("PROGRAM -?"), "-i"), "1"); // as the factory has it
    ASSERT_TRUE(Eventually([&] { return ShowsInputOneLive(unit); }));
    const std::string name = unit.Ok("SYSNAME -?");
    const auto readBack = [&unit] {
        std::string replies;
        for (const char* line : {"EDID -i 1 -?", "EDID -i 5 -?", "EDIDTYPE -i 5 -?", "FANCTRL -?", "TEMP -?"})
            replies += unit.Ask(line);
        return replies;
    };
    const std::string healthy = readBack();
    unit.PowerCut();

    LaunchThroughAFault(unit, fault.fault, fault.length);

    EXPECT_TRUE(Eventually([&] { return ShowsInputOneLive(unit); }, 10s))
        << testing::PrintToString(unit.Bench("output program"));
    EXPECT_EQ(Field(unit.Ok("PROGRAM -?"), "-i"), "1");
    // The straps that tell the model were read, however long the bus took to answer.
    EXPECT_EQ(unit.Ok("SYSNAME -?"), name);
    EXPECT_EQ(unit.Status("OAVAIL -o 3 -?") == eSUCCESS, fault.model == 502) << unit.Ask("OAVAIL -o 3 -?");
    EXPECT_TRUE(Eventually([&] { return readBack() == healthy; }, 10s)) << readBack() << "against\n" << healthy;
    ExpectSwitchingWorks(unit);
}

// A start that the bus holds up to its end: the processors' drivers cannot open, and the commands say why.
TEST(FaultThroughThePowerUp, IsReportedUntilTheProcessorsComeUp)
{
    Unit unit({.speed = 50, .bench = {"plug 1 rgb 1024x768 @60", "plug 5 dvi 1280x720p @60", "fault spi on"}});
    unit.PowerOn();
    for (const char* line : {"PREVIEW -i 5", "TAKE"}) {
        const int status = unit.Status(line);
        EXPECT_LT(status, eSUCCESS) << line;
        EXPECT_NE(status, eERR_INIT_NOT_DONE) << line;
    }
    unit.Bench("fault spi off");

    // The records follow the commands that the bus refused, and once it answers the program output follows them.
    EXPECT_EQ(Field(unit.Ok("PROGRAM -?"), "-i"), "5");
    EXPECT_TRUE(Eventually([&] { return ShowsLive(unit, "5"); }, 10s))
        << testing::PrintToString(unit.Bench("output program"));
    ExpectSwitchingWorks(unit);
}

/// The registers of the analog paths' converters and decoders, and the FPGAs' run registers.
std::vector<std::string> ChipSetUp(Unit& unit)
{
    std::vector<std::string> lines;
    for (const char* line : {"IR -a 98 -r 0 -c 30", "IR -a 9A -r 0 -c 30", "IR -a 40 -r 0 -c 40", "IR -a 42 -r 0 -c 40",
                             "FRR -r 2 -c 1", "FRR -r 802 -c 1", "FRR -r 1002 -c 1"})
        std::ranges::copy(Split(unit.Ok(line), '\n'), std::back_inserter(lines));
    return lines;
}

TEST(ChipsAfterAFaultAtPowerUp, AreSetUpAsWithoutIt)
{
    // The converters and decoders are set up after the FPGAs, which start at once.
    for (const auto& [fault, length] : {std::pair("i2c", 500ms), {"spi", 100ms}}) {
        Unit unit({.speed = kSpeed, .bench = {"plug 1 rgb 1024x768 @60", "plug 2 cvbs NTSC (480i)"}});
        unit.PowerOn();
        const std::vector<std::string> healthy = ChipSetUp(unit);
        unit.PowerCut();

        LaunchThroughAFault(unit, fault, length);
        std::vector<std::string> chips;
        EXPECT_TRUE(Eventually([&] { return (chips = ChipSetUp(unit)) == healthy; }, 10s))
            << fault << ": " << testing::PrintToString(chips) << " against " << testing::PrintToString(healthy);
    }
}

/// What the end of the start sets up: the DVI inputs' equalisers, the preview board's outlines and labels of the PIP
/// windows, and the pictures.
std::vector<std::string> LateSetUp(Unit& unit)
{
    std::vector<std::string> lines;
    for (const char* line : {"FRR -r 310 -c 20", "FRR -r 1200 -c 2C"})
        std::ranges::copy(Split(unit.Ok(line), '\n'), std::back_inserter(lines));
    for (const char* output : {"output program", "output preview"})
        std::ranges::copy(unit.Bench(output), std::back_inserter(lines));
    return lines;
}

TEST(FaultAtTheEndOfTheStart, LeavesTheBoardAsAStartWithoutIt)
{
    const std::vector<std::vector<const char*>> setUps = {{"CBLEQ -i 5 -c 3"},
                                                          {"OUTMODE -m 2", "PIPISEL -p 1 -i 5", "TAKE"}};
    for (const std::vector<const char*>& setUp : setUps) {
        SCOPED_TRACE(setUp.front());
        Unit unit({.speed = kSpeed, .bench = {"plug 1 rgb 1024x768 @60", "plug 5 dvi 1280x720p @60"}});
        unit.PowerOn();
        for (const char* line : setUp)
            unit.Ok(line);
        unit.Ok("SAVE");
        unit.PowerCycle();
        const std::vector<std::string> healthy = LateSetUp(unit);
        unit.PowerCut();

        // The start waits for the menu's event socket, and a folder in its place holds it there, with the bus
        // failing.
        unit.DeleteFile(kMenuSocketPath);
        unit.PutFile(std::string(kMenuSocketPath) + "/obstacle", "");
        const size_t printed = unit.Output().size();
        unit.Launch();
        ASSERT_TRUE(
            Eventually([&] { return unit.Output().find("Waiting for MenuManager", printed) != std::string::npos; }));
        unit.Bench("fault spi on");
        unit.DeleteFile(kMenuSocketPath);
        ASSERT_TRUE(Eventually([&] { return unit.TakesCommands(); }, 30s));
        unit.Bench("fault spi off");
        unit.WaitUntilReady();

        std::vector<std::string> late;
        EXPECT_TRUE(Eventually([&] { return (late = LateSetUp(unit)) == healthy; }, 10s))
            << testing::PrintToString(late) << " against " << testing::PrintToString(healthy);
    }
}

constexpr double kStepSpeed = 5;

/// A bus fault that comes as the log names a step of the start, and lasts `length`.
struct StepFault {
    const char* name;
    int model;
    bool pip;
    const char* fault;
    const char* step; ///< the line of the log that the fault follows
    std::chrono::milliseconds length;
    bool board3G = false;
    const char* format = nullptr; ///< of the program output, when not the factory's
    bool factoryReset = false;    ///< the start is the one of a RESET -f
    double speed = kStepSpeed;
};

void PrintTo(const StepFault& fault, std::ostream* out)
{
    *out << fault.name;
}

/// The fault made to outlast the start's 60 s of retries from any step: 80 s of the unit's clock.
StepFault PastTheBound(StepFault fault)
{
    fault.length = 4000ms;
    fault.speed = 20;
    return fault;
}

const StepFault kStepFaults[] = {
    {"ProgramOn502", 502, false, "spi", "[OutputManager] mutex init started", 300ms},
    {"PreviewOn502", 502, false, "spi", "Output 1 initialized", 300ms},
    {"PreviewInPipOn502", 502, true, "spi", "Output 1 initialized", 400ms},
    {"ProgramOn301", 301, false, "spi", "[OutputManager] mutex init started", 300ms},
    {"ProgramInPipOn301", 301, true, "spi", "[OutputManager] mutex init started", 400ms},
    {"SdiOn301", 301, false, "spi", "[OutputManager] mutex init started", 300ms, true, "1280x720p @60"},
};

// Slow enough for the bench to switch the fault on while the step that it watches for still runs.
constexpr double kOutputStepSpeed = 1;

class FaultInTheOutputsSetUp : public testing::TestWithParam<StepFault> {};

INSTANTIATE_TEST_SUITE_P(, FaultInTheOutputsSetUp, testing::ValuesIn(kStepFaults),
                         [](const auto& test) { return test.param.name; });

TEST_P(FaultInTheOutputsSetUp, LeavesTheOutputsAsAStartWithoutIt)
{
    const StepFault& fault = GetParam();
    const bool preview = fault.model == 502;
    Unit unit({.model = fault.model,
               .board3G = fault.board3G,
               .speed = kOutputStepSpeed,
               .bench = {"plug 1 rgb 1024x768 @60"}});
    unit.PowerOn();
    unit.Ok("LOGOSAVE -l 1");
    if (fault.format)
        unit.Ok(StringPrintf("ORES -o 1 -f \"%s\"", fault.format));
    // A pattern and a raster box on the output whose set-up the fault cuts short, and syncs other than the defaults.
    const int output = preview ? 3 : 1;
    for (const char* line : {"OTPM -o %d -m 1", "ORBM -o %d -m 1", "OSYNC -o %d -s 3", "OCSAV -o %d"})
        unit.Ok(StringPrintf(line, output));
    if (fault.pip)
        unit.Ok("OUTMODE -m 2");
    unit.Ok("SAVE");
    unit.PowerCycle();
    const std::vector<std::string> healthy = OutputSetUp(unit, preview, fault.board3G);
    unit.PowerCut();

    LaunchHittingAStep(unit, fault.step, fault.fault, fault.length);
    EXPECT_NE(unit.Output().find("failed in InitOutput"), std::string::npos) << "the fault missed the outputs' set-up";

    std::vector<std::string> outputs;
    EXPECT_TRUE(Eventually([&] { return (outputs = OutputSetUp(unit, preview, fault.board3G)) == healthy; }, 10s))
        << testing::PrintToString(outputs) << " against " << testing::PrintToString(healthy);
    EXPECT_EQ(Field(unit.Ok(StringPrintf("OTPM -o %d -?", output)), "-m"), "1");

    // A later change of format does its whole work: the logo is judged again, which is saved (8) and valid (1) only
    // at its own size.
    const bool fits = !fault.format;
    EXPECT_EQ(Field(unit.Ok("LOGOSEL -?"), "-v"), fits ? "9" : "8");
    unit.Ok(StringPrintf("ORES -o 1 -f \"%s\"", fits ? "1280x720p @60" : "1024x768 @60"));
    EXPECT_EQ(Field(unit.Ok("LOGOSEL -?"), "-v"), fits ? "8" : "9");
}

/// The log's last line before the input manager is made.
constexpr const char* kInputManagerStep = "[CmdsDebug] mutex init started";
constexpr const char* kLogoLoadStep = "load frame store with logo1";

/// Saves the settings of `setUp`, in PIP mode when `pip`.
void SetUpAndSave(Unit& unit, bool pip, const std::vector<std::string>& setUp)
{
    if (pip) {
        for (const char* line : {"OUTMODE -m 2", "PIPISEL -p 1 -i 5", "TAKE"})
            unit.Ok(line);
    }
    for (const std::string& line : setUp)
        unit.Ok(line);
    unit.Ok("SAVE");
}

// A logo bank is 8 chunks a line; a frame 1024 pixels wide fills 4 of them.
constexpr int kChunksPerBankLine = 8;
constexpr int kChunksPerLogoLine = 4;
constexpr int kLogoLines = 768;

/// The frame store's playout (its line size, the bank that plays out, its mode) and the first words of chunks of the
/// first bank, from its first line to its last.
std::vector<int> FrameStore(Unit& unit)
{
    std::vector<int> words;
    for (const int address : {0x0B20, 0x0B44, 0x0B78})
        words.push_back(ReadRegister(unit, address));
    for (const int line : {0, 1, kLogoLines / 2, kLogoLines - 2, kLogoLines - 1}) {
        for (const int chunk : {0, kChunksPerLogoLine - 1}) {
            const int address = line * kChunksPerBankLine + chunk;
            for (const std::string& write : {std::string("FRW -r B00 -d 40"), StringPrintf("FRW -r B04 -d %X", address),
                                             std::string("FRW -r B0A -d 1")})
                unit.Ok(write);
            words.push_back(ReadRegister(unit, 0x0B06));
        }
    }
    unit.Ok("FRW -r B00 -d 0");
    return words;
}

class LogoLoadFault : public testing::TestWithParam<StepFault> {};

const StepFault kLogoLoadFaults[] = {
    {"FullScreen502", 502, false, "spi", kLogoLoadStep, 350ms},
    {"FullScreen301", 301, false, "spi", kLogoLoadStep, 350ms},
    {"Pip502", 502, true, "spi", kLogoLoadStep, 350ms},
    {"Pip301", 301, true, "spi", kLogoLoadStep, 350ms},
};

INSTANTIATE_TEST_SUITE_P(, LogoLoadFault, testing::ValuesIn(kLogoLoadFaults),
                         [](const auto& test) { return test.param.name; });

TEST_P(LogoLoadFault, LoadsTheLogoOnceTheBusAnswers)
{
    const StepFault& fault = GetParam();
    Unit unit({.model = fault.model, .speed = kStepSpeed, .bench = {"plug 5 dvi 1280x720p @60"}});
    unit.PowerOn();
    PutOnAir(unit, 5);
    SetUpAndSave(unit, fault.pip, {"LOGOSAVE -l 1", "LOGOSEL -l 1", "BACKGND -o 1 -b 3"});
    unit.PowerCycle();
    const std::vector<int> healthy = FrameStore(unit);
    const std::vector<std::string> program = unit.Bench("output program");
    unit.PowerCut();

    LaunchHittingAStep(unit, fault.step, fault.fault, fault.length);
    std::vector<int> loaded;
    EXPECT_TRUE(Eventually([&] { return (loaded = FrameStore(unit)) == healthy; }, 5s))
        << testing::PrintToString(loaded) << " against " << testing::PrintToString(healthy);
    EXPECT_EQ(unit.Bench("output program"), program);
    EXPECT_EQ(Field(unit.Ok("LOGOSEL -?"), "-v"), "9");
}

TEST(LogoLoadOfAFormatChange, IsMadeOnceTheBusAnswers)
{
    Unit unit({.speed = kStepSpeed, .bench = {"plug 5 dvi 1280x720p @60"}});
    unit.PowerOn();
    PutOnAir(unit, 5);
    for (const char* line : {"LOGOSAVE -l 1", "LOGOSEL -l 1"})
        unit.Ok(line);
    const std::vector<int> healthy = FrameStore(unit);

    // A start at another size leaves the logo out of its bank, and the change back to its size loads it.
    for (const char* line : {"ORES -o 1 -f \"1280x720p @60\"", "OCSAV -o 1"})
        unit.Ok(line);
    unit.PowerCycle();
    const size_t printed = unit.Output().size();
    std::thread fault([&] {
        ASSERT_TRUE(Eventually([&] { return unit.Output().find(kLogoLoadStep, printed) != std::string::npos; }, 30s));
        unit.Bench("fault spi on");
        std::this_thread::sleep_for(350ms);
        unit.Bench("fault spi off");
    });
    unit.Ask("ORES -o 1 -f \"1024x768 @60\"");
    fault.join();
    std::vector<int> loaded;
    EXPECT_TRUE(Eventually([&] { return (loaded = FrameStore(unit)) == healthy; }, 5s))
        << testing::PrintToString(loaded) << " against " << testing::PrintToString(healthy);
}

/// The records of both processors (the preview board's only on the 502) that begin with `what`.
std::vector<std::string> ProcessorRecords(Unit& unit, int model, std::string_view what)
{
    std::vector<std::string> lines;
    for (const char* vxp : {"vxp main", "vxp mezz"}) {
        if (model != 502 && std::string(vxp) == "vxp mezz")
            continue;
        for (const std::string& line : unit.Bench(vxp)) {
            if (line.starts_with(what))
                lines.push_back(std::string(vxp) + ": " + line);
        }
    }
    return lines;
}

/// What the processors were told of the outputs' backgrounds.
std::vector<std::string> Backgrounds(Unit& unit, int model)
{
    return ProcessorRecords(unit, model, "output background");
}

class BackgroundFault : public testing::TestWithParam<StepFault> {};

const StepFault kBackgroundFaults[] = {
    {"FullScreen502", 502, false, "vxp", kInputManagerStep, 400ms},
    {"Pip502", 502, true, "vxp", kInputManagerStep, 400ms},
    {"FullScreen301", 301, false, "spi", kInputManagerStep, 400ms},
    {"Pip301", 301, true, "spi", kInputManagerStep, 400ms},
    {"FactoryResetInPip502", 502, true, "spi", kInputManagerStep, 400ms, false, nullptr, true},
    {"FactoryResetInPip301", 301, true, "spi", kInputManagerStep, 400ms, false, nullptr, true},
};

INSTANTIATE_TEST_SUITE_P(, BackgroundFault, testing::ValuesIn(kBackgroundFaults),
                         [](const auto& test) { return test.param.name; });

TEST_P(BackgroundFault, AtTheInputManagersStartIsSetOnceTheHardwareAnswers)
{
    const StepFault& fault = GetParam();
    Unit unit({.model = fault.model, .speed = kStepSpeed, .bench = {"plug 5 dvi 1280x720p @60"}});
    std::vector<std::string> setUp = {"BACKGND -o 1 -b 2"};
    if (fault.model == 502)
        setUp.emplace_back("BACKGND -o 3 -b 2");
    unit.PowerOn();
    SetUpAndSave(unit, fault.pip, setUp);
    // A factory reset starts with the factory's black, which the processors, still grey, must be given.
    const auto start = [&](bool faulty) {
        if (fault.factoryReset) {
            const size_t printed = unit.Output().size();
            ASSERT_EQ(unit.Ask("RESET -f"), "RESET -e 0\n");
            if (faulty)
                HitAStep(unit, printed, fault.step, fault.fault, fault.length);
            unit.WaitForReboot();
        } else if (faulty) {
            unit.PowerCut();
            LaunchHittingAStep(unit, fault.step, fault.fault, fault.length);
        } else {
            unit.PowerCycle();
        }
    };
    start(false);
    const std::vector<std::string> healthy = Backgrounds(unit, fault.model);
    ASSERT_FALSE(healthy.empty());
    if (fault.factoryReset)
        SetUpAndSave(unit, fault.pip, setUp);

    start(true);
    EXPECT_EQ(Field(unit.Ok("BACKGND -o 1 -?"), "-b"), fault.factoryReset ? "1" : "2");
    std::vector<std::string> backgrounds;
    EXPECT_TRUE(Eventually([&] { return (backgrounds = Backgrounds(unit, fault.model)) == healthy; }, 5s))
        << testing::PrintToString(backgrounds) << " against " << testing::PrintToString(healthy);
}

/// What the preview board's processor holds, and the logo mixer's last command. A layer's fade record tells only how
/// the picture came.
std::vector<std::string> PreviewFeed(Unit& unit)
{
    std::vector<std::string> lines;
    for (const std::string& line : unit.Bench("vxp mezz")) {
        if (line.find(" fade ") == std::string::npos)
            lines.push_back("vxp mezz: " + line);
    }
    for (const std::string& line : unit.Bench("registers fpga")) {
        if (line.starts_with("0E00 "))
            lines.push_back("registers fpga: " + line);
    }
    return lines;
}

class FaultWithTheProgramOnThePreviewOutput : public testing::TestWithParam<StepFault> {};

// The first line of each name comes from the program output's processor; the fault reaches into the preview board's
// set-up behind it. The TAKE's logo mixer command follows the menu's socket.
const StepFault kProgramOnPreviewFaults[] = {
    {"MezzTimingOn3G", 502, false, "vxp", "UpdateInputTiming Scaler(1)", 100ms, true},
    {"OutputTimingOn3G", 502, false, "vxp", "Current output format Empty", 350ms, true},
    {"InputTimingOn3G", 502, false, "vxp", "Current input format Empty", 350ms, true},
    {"TakeOn502", 502, false, "spi", "MenuManager socket created", 350ms},
    {"TakeOn3G", 502, false, "spi", "MenuManager socket created", 350ms, true},
};

INSTANTIATE_TEST_SUITE_P(, FaultWithTheProgramOnThePreviewOutput, testing::ValuesIn(kProgramOnPreviewFaults),
                         [](const auto& test) { return test.param.name; });

TEST_P(FaultWithTheProgramOnThePreviewOutput, LeavesThePreviewBoardAsAStartWithoutIt)
{
    const StepFault& fault = GetParam();
    Unit unit({.model = fault.model,
               .board3G = fault.board3G,
               .speed = kStepSpeed,
               .bench = {"plug 1 rgb 1024x768 @60", "plug 5 dvi 1280x720p @60"}});
    unit.PowerOn();
    for (const char* line :
         {R"(ORES -o 1 -f "1280x720p @60")", "OCSAV -o 1", "PREVIEW -i 5", "TAKE", "PREVIEW -i 1", "OSRC -s 1", "SAVE"})
        unit.Ok(line);
    unit.PowerCycle();
    const std::vector<std::string> healthy = PreviewFeed(unit);
    unit.PowerCut();

    LaunchHittingAStep(unit, fault.step, fault.fault, fault.length);
    std::vector<std::string> feed;
    EXPECT_TRUE(Eventually([&] { return (feed = PreviewFeed(unit)) == healthy; }, 8s))
        << testing::PrintToString(feed) << " against " << testing::PrintToString(healthy);
}

class SdiChipsAfterAFault : public testing::TestWithParam<StepFault> {};

/// The log's last line before the SDI chips are made.
constexpr const char* kSdiChipsStep = "FormatsMgr: VideoFormatsStd created";

const StepFault kSdiChipFaults[] = {
    {"On502", 502, false, "spi", kSdiChipsStep, 350ms},
    {"On301", 301, false, "spi", kSdiChipsStep, 350ms},
    {"On502With3G", 502, false, "spi", kSdiChipsStep, 350ms, true, "1280x720p @60"},
};

INSTANTIATE_TEST_SUITE_P(, SdiChipsAfterAFault, testing::ValuesIn(kSdiChipFaults),
                         [](const auto& test) { return test.param.name; });

TEST_P(SdiChipsAfterAFault, AreSetUpAsWithoutIt)
{
    const StepFault& fault = GetParam();
    Unit unit({.model = fault.model, .board3G = fault.board3G, .speed = kStepSpeed});
    unit.PowerOn();
    if (fault.format) {
        unit.Ok(StringPrintf("ORES -o 1 -f \"%s\"", fault.format));
        unit.Ok("OCSAV -o 1");
    }
    unit.PowerCycle();
    const std::vector<std::string> healthy = unit.Bench("registers sdi");
    unit.PowerCut();

    LaunchHittingAStep(unit, fault.step, fault.fault, fault.length);
    std::vector<std::string> chips;
    EXPECT_TRUE(Eventually([&] { return (chips = unit.Bench("registers sdi")) == healthy; }, 5s))
        << testing::PrintToString(chips) << " against " << testing::PrintToString(healthy);
}

/// The converters', decoders' and clock chip's registers, and the FPGA's two measurement blocks.
std::vector<std::string> AnalogPathSetUp(Unit& unit)
{
    std::vector<std::string> lines = unit.Bench("registers i2c");
    for (const std::string& line : unit.Bench("registers fpga")) {
        const int address = std::stoi(line.substr(0, line.find(' ')), nullptr, 16);
        if ((address >= 0x099C && address <= 0x09CC) || (address >= 0x0D9C && address <= 0x0DCC))
            lines.push_back("fpga " + line);
    }
    return lines;
}

class AnalogPathFault : public testing::TestWithParam<StepFault> {};

// Input 1 carries RGB, on the program in full screen and in PIP window 2 beside a DVI input.
const StepFault kAnalogPathFaults[] = {
    {"FullScreenI2c301", 301, false, "i2c", "Creating ADCal class", 350ms},
    {"PipI2c301", 301, true, "i2c", "Creating ADCal class", 350ms},
    {"PipI2cAtTheSocket301", 301, true, "i2c", "MenuManager socket created", 350ms},
    {"PipSpiAtTheSocket301", 301, true, "spi", "MenuManager socket created", 350ms},
    {"FullScreenI2c501", 501, false, "i2c", "Creating ADCal class", 350ms},
    {"PipI2c501", 501, true, "i2c", "Creating ADCal class", 350ms},
    {"PipI2cAtTheFormat501", 501, true, "i2c", "Current input format", 350ms},
    {"PipI2cAtTheSelection501", 501, true, "i2c", "START SELECT", 350ms},
    // The start moves on with its first selection owed, and the pictures after it book input 1 on the other
    // destination and path.
    PastTheBound({"PipI2cPastTheBound502", 502, true, "i2c", "START SELECT"}),
    PastTheBound({"PipSpiAtTheSocketPastTheBound502", 502, true, "spi", "MenuManager socket created"}),
    PastTheBound({"PipI2cPastTheBound501", 501, true, "i2c", "Creating ADCal class"}),
};

INSTANTIATE_TEST_SUITE_P(, AnalogPathFault, testing::ValuesIn(kAnalogPathFaults),
                         [](const auto& test) { return test.param.name; });

TEST_P(AnalogPathFault, LeavesTheConvertersAsAStartWithoutIt)
{
    const StepFault& fault = GetParam();
    Unit unit(
        {.model = fault.model, .speed = fault.speed, .bench = {"plug 1 rgb 1024x768 @60", "plug 5 dvi 1280x720p @60"}});
    unit.PowerOn();
    if (fault.pip) {
        for (const char* line : {"OUTMODE -m 2", "PIPISEL -p 1 -i 5", "PIPISEL -p 2 -i 1", "TAKE"})
            unit.Ok(line);
    }
    unit.Ok("SAVE");
    unit.PowerCycle();
    const std::vector<std::string> healthy = AnalogPathSetUp(unit);
    const std::vector<std::string> program = unit.Bench("output program");
    unit.PowerCut();

    const size_t printed = unit.Output().size();
    LaunchHittingAStep(unit, fault.step, fault.fault, fault.length);
    const std::string start = unit.Output().substr(printed);
    EXPECT_TRUE(start.find("Failed AD9984") != start.npos || start.find("assert in RouteAnalog") != start.npos)
        << "the fault missed the analog path";
    std::vector<std::string> now;
    EXPECT_TRUE(Eventually([&] { return (now = AnalogPathSetUp(unit)) == healthy; }, 8s)) << Difference(healthy, now);
    std::vector<std::string> shown;
    EXPECT_TRUE(Eventually([&] { return (shown = unit.Bench("output program")) == program; }, 8s))
        << Difference(program, shown);
}

/// What the processors hold of their ports' settings: those of their bring-up, and those that each picture gives.
std::vector<std::string> ProcessorPorts(Unit& unit, int model)
{
    return ProcessorRecords(unit, model, "port ");
}

class ProcessorBringUpFault : public testing::TestWithParam<StepFault> {};

// The processor's bring-up checks its firmware and gives its ports their first settings after this line.
const StepFault kProcessorBringUpFaults[] = {
    {"On301", 301, false, "spi", "Initializing FPGA", 350ms},
    {"On502", 502, false, "spi", "Initializing FPGA", 350ms},
};

INSTANTIATE_TEST_SUITE_P(, ProcessorBringUpFault, testing::ValuesIn(kProcessorBringUpFaults),
                         [](const auto& test) { return test.param.name; });

// A firmware check that the bus cut short must not cost the processor the settings that its bring-up gives.
TEST_P(ProcessorBringUpFault, GivesTheProcessorsTheirSettingsOnceTheBusAnswers)
{
    const StepFault& fault = GetParam();
    Unit unit({.model = fault.model, .speed = kStepSpeed, .bench = {"plug 1 rgb 1024x768 @60"}});
    unit.PowerOn();
    // The source's own timing, saved, so that the pictures do not depend on an acquisition at the start.
    unit.Ok("ICSAV -i 1");
    unit.PowerCycle();
    const std::vector<std::string> healthy = ProcessorPorts(unit, fault.model);
    unit.PowerCut();

    const size_t printed = unit.Output().size();
    LaunchHittingAStep(unit, fault.step, fault.fault, fault.length);
    ASSERT_NE(unit.Output().find("Failed FPGA", printed), std::string::npos) << "the fault missed the bring-up";
    std::vector<std::string> ports;
    EXPECT_TRUE(Eventually([&] { return (ports = ProcessorPorts(unit, fault.model)) == healthy; }, 8s))
        << testing::PrintToString(ports) << " against " << testing::PrintToString(healthy);
}

class AcquisitionAtTheBringUp : public testing::TestWithParam<StepFault> {};

const StepFault kAcquisitionAtTheBringUpFaults[] = {
    {"On502", 502, false, "spi", "Initializing FPGA", 350ms},
    {"PipOn502", 502, true, "spi", "Initializing FPGA", 350ms},
};

INSTANTIATE_TEST_SUITE_P(, AcquisitionAtTheBringUp, testing::ValuesIn(kAcquisitionAtTheBringUpFaults),
                         [](const auto& test) { return test.param.name; });

/// What a start makes of input 1: the processors' ports, the input's status and format, and the program output.
std::vector<std::string> InputOnePicture(Unit& unit, int model)
{
    std::vector<std::string> lines = ProcessorPorts(unit, model);
    for (const char* query : {"ISTAT -i 1 -p 1 -?", "IRES -i 1 -?", "ITYPE -i 1 -?"})
        lines.push_back(unit.Ok(query));
    for (const std::string& line : unit.Bench("output program"))
        lines.push_back("output program: " + line);
    return lines;
}

// Input 1, the 502's program input, holds another format than its source's, one close enough to pass for it: only an
// acquisition finds the source's own. A bus that kept the start's selection from measuring leaves that acquisition
// to the input monitor.
TEST_P(AcquisitionAtTheBringUp, AcquiresTheSourceAsAStartWithoutIt)
{
    const StepFault& fault = GetParam();
    const UnitConfig config = {
        .model = fault.model, .speed = kStepSpeed, .bench = {"plug 1 rgb 1024x768 @60", "plug 5 dvi 1280x720p @60"}};
    // Two units alike, since a start saves what it acquired.
    const auto factoryNew = [&](Unit& unit) {
        if (!fault.pip)
            return;
        unit.PowerOn();
        // The first start saved what it acquired.
        for (const char* line : {"OUTMODE -m 2", "PIPISEL -p 1 -i 5", "TAKE", "SAVE", "ICDEL -i 1"})
            unit.Ok(line);
        unit.PowerCut();
    };
    Unit healthyUnit(config);
    factoryNew(healthyUnit);
    const size_t before = healthyUnit.Output().size();
    healthyUnit.PowerOn();
    ASSERT_NE(healthyUnit.Output().find("SetupInput:AutoAcquire successfull", before), std::string::npos)
        << "the start without the fault did not acquire";
    const std::vector<std::string> healthy = InputOnePicture(healthyUnit, fault.model);

    Unit unit(config);
    factoryNew(unit);
    const size_t printed = unit.Output().size();
    LaunchHittingAStep(unit, fault.step, fault.fault, fault.length);
    ASSERT_NE(unit.Output().find("Failed FPGA", printed), std::string::npos) << "the fault missed the bring-up";
    std::vector<std::string> now;
    EXPECT_TRUE(Eventually([&] { return (now = InputOnePicture(unit, fault.model)) == healthy; }, 8s))
        << Difference(healthy, now);
}

class SilenceInTheStartsSelection : public testing::TestWithParam<StepFault> {};

// Long enough for the driver to reset the silent processor while the start gives its first selection again.
const StepFault kSelectionSilences[] = {
    {"FullScreen502", 502, false, "vxp", "START SELECT", 3s},
    {"Pip301", 301, true, "vxp", "START SELECT", 3s},
};

INSTANTIATE_TEST_SUITE_P(, SilenceInTheStartsSelection, testing::ValuesIn(kSelectionSilences),
                         [](const auto& test) { return test.param.name; });

TEST_P(SilenceInTheStartsSelection, HoldsNeitherTheStartNorTheCommands)
{
    const StepFault& fault = GetParam();
    Unit unit(
        {.model = fault.model, .speed = kStepSpeed, .bench = {"plug 1 rgb 1024x768 @60", "plug 5 dvi 1280x720p @60"}});
    unit.PowerOn();
    for (const char* line :
         fault.pip ? std::vector<const char*>{"OUTMODE -m 2", "PIPISEL -p 1 -i 5", "PIPISEL -p 2 -i 1", "TAKE"}
                   : std::vector<const char*>{"PREVIEW -i 5", "TAKE", "PREVIEW -i 1"})
        unit.Ok(line);
    unit.Ok("SAVE");
    unit.PowerCut();

    const size_t printed = unit.Output().size();
    unit.Launch();
    HitAStep(unit, printed, fault.step, fault.fault, fault.length);
    // Two seconds are ten of the unit's: the start's bound is sixty.
    const auto asked = RealClock::now();
    EXPECT_THAT(unit.Ask("OUTMODE -?"), testing::StartsWith("OUTMODE -m"));
    EXPECT_LT(RealClock::now() - asked, 2s) << "a query waited for the start";
    unit.WaitUntilReady();
    EXPECT_THAT(unit.Output().substr(printed), testing::HasSubstr("Resetting chip as last resort"))
        << "the processor was never silent long enough";
}

/// Where the log names one of `lines` after `from`, read without a pause; npos after kPatience.
size_t WaitForLine(Unit& unit, size_t from, std::initializer_list<const char*> lines)
{
    const auto deadline = RealClock::now() + kPatience;
    do {
        const std::string output = unit.Output();
        for (const char* line : lines) {
            if (const size_t at = output.find(line, from); at != std::string::npos)
                return at;
        }
    } while (RealClock::now() < deadline);
    return std::string::npos;
}

// The start's selection of an analog input with a saved configuration, whose route a bus fault refuses, measures no
// source there. The fault ends as soon as the selection has either looked for a saved configuration of what it measured
// or begun to give its set-up again: the input keeps its saved adjustments, in the file too.
TEST(FaultAtTheStartsAnalogSelection, LeavesTheSavedConfigurationOfItsInput)
{
    Unit unit({.model = 502,
               .speed = 5,
               .bench = {"plug 1 rgb 1024x768 @60", "plug 2 cvbs NTSC (480i)", "plug 5 dvi 1280x720p @60"}});
    unit.PowerOn();
    for (const char* line : {"IBRT -i 1 -b 110", "ICNT -i 5 -c 90", "ICSAV -i 1", "ICSAV -i 5", "PREVIEW -i 5", "TAKE",
                             "PREVIEW -i 1", "OSRC -s 1", "SAVE"})
        unit.Ok(line);
    unit.PowerCut();

    const size_t printed = unit.Output().size();
    unit.Launch();
    const size_t logos = WaitForLine(unit, printed, {"No Saved file for Logo"});
    ASSERT_NE(logos, std::string::npos);
    unit.Bench("fault i2c on");
    const size_t cut = WaitForLine(unit, logos, {"InputConfigTimingMatch dest(", "Start SetUpAgain 1"});
    unit.Bench("fault i2c off");
    ASSERT_NE(cut, std::string::npos) << "the fault never met the selection";
    unit.WaitUntilReady();
    EXPECT_TRUE(Eventually([&] { return Field(unit.Ok("IBRT -i 1 -?"), "-b") == "110.00"; }));

    unit.PowerCycle();
    EXPECT_EQ(Field(unit.Ok("IBRT -i 1 -?"), "-b"), "110.00");
}

} // namespace
