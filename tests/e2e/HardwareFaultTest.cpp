// Hardware that fails in the middle of a show, and recovers.

#include "common/SysErrors.h"
#include "support/Show.h"
#include "support/Transcript.h"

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
