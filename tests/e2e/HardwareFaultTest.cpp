// Hardware that fails in the middle of a show, and recovers.

#include "common/SysErrors.h"
#include "support/Show.h"
#include "support/Transcript.h"

#include <algorithm>
#include <functional>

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
    {"vxp",
     {"IBRT -i 5 -b 90", "IHCROP -i 5 -w 1000", "FREEZE -m 1", "FREEZE -m 0", "BLKVID -m 1", "BLKVID -m 0",
      "BACKGND -o 1 -b 4", "RBACKGND -r 10", "TAKE", kNewFormat, "DIAG -f"}},
    {"edid", {"EDID -i 5 -n 20", "EDIDTYPE -i 6 -t 0", "DIAG -f"}},
    {"panel", {"DIAG -f"}},
    {"ddr", {"TESTFS", "DIAG -f"}},

    // The flash is read only at start-up, and the other connectors carry the picture without the SDI clock.
    {"flash", {}},
    {"sdi", {}},
};

class HardwareFault : public testing::TestWithParam<Fault> {};

INSTANTIATE_TEST_SUITE_P(, HardwareFault, testing::ValuesIn(kFaults), [](const auto& test) { return test.param.name; });

TEST_P(HardwareFault, IsReportedAndLeavesNoTrace)
{
    const Fault& fault = GetParam();
    Unit unit({.board3G = true, .speed = 500, .bench = ShowSources()});
    unit.PowerOn();
    PutOnAir(unit, 5);
    unit.Ok("PREVIEW -i 1");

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

bool ProgramIsFrozen(Unit& unit, size_t)
{
    const std::vector<std::string> layers = unit.Bench("output program");
    return std::ranges::any_of(layers, [](const std::string& line) { return line.find(" frozen ") != line.npos; });
}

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
};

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
    config.bench = ShowSources();
    Unit unit(config);
    unit.PowerOn();
    PutOnAir(unit, 5);
    unit.Ok("PREVIEW -i 1");
    for (const char* line : glitch.before)
        unit.Ok(line);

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

    const bool preview = unit.Config().model == 502;
    const auto showsWhatIsReported = [&] {
        const std::vector<std::string> program = unit.Bench("output program");
        if (program.front() != "input " + Field(unit.Ok("PROGRAM -?"), "-i") ||
            std::ranges::any_of(program, [](const std::string& line) { return line.find(" frozen ") != line.npos; }))
            return false;
        return !preview || Picture(unit, "preview") == "input " + Field(unit.Ok("PREVIEW -?"), "-i");
    };
    EXPECT_TRUE(Eventually(showsWhatIsReported, 10s))
        << testing::PrintToString(unit.Bench("output program")) << " / " << unit.Ask("PROGRAM -?") << " / "
        << (preview ? Picture(unit, "preview") : "") << " / " << unit.Ask("PREVIEW -?");
    EXPECT_EQ(Field(unit.Ok("FREEZE -?"), "-m"), "0");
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
    EXPECT_LT(Status("FREEZE -m 1"), eSUCCESS); // runs only once the acquisition is over
    EXPECT_EQ(Field(Ok("FREEZE -?"), "-m"), "0");

    Bench("fault vxp off");
    EXPECT_TRUE(Eventually([&] { return Picture(*this) == "input 5"; }));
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
