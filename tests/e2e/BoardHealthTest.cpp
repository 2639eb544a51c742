// The unit watching its own hardware: the self-tests' verdicts, the EDID memories, HDCP blanking, the fan and the
// overheat warning.

#include "support/Transcript.h"
#include "util/Text.h"

#include <gmock/gmock.h>
#include <map>
#include <set>

using testing::HasSubstr;

namespace {

using Devices = std::set<std::string>;

/// Runs DIAG and sorts the devices of its report by their result.
std::map<std::string, Devices> Diagnose(Unit& unit)
{
    // The status is kept so that the report read afterwards can be checked against it. DIAGD
    // prints the report, which is what gets parsed.
    const int status = unit.Status("DIAG -f");
    std::map<std::string, Devices> report;
    for (const std::string& line : Split(unit.Ok("DIAGD"), '\n')) {
        const size_t colon = line.find(':');
        // The result is all that follows the colon, and the name runs from column 2 with its
        // padding cut. In "  DDR  :PASS" the colon is at 7 and the last non-space before it at 4,
        // so 4 - 1 = 3 characters are taken: "DDR".
        if (line.starts_with("  ") && colon != std::string::npos)
            report[line.substr(colon + 1)].insert(line.substr(2, line.find_last_not_of(' ', colon - 1) - 1));
    }
    // A device that is N/A does not make DIAG fail. contains() is used because operator[] would
    // add an empty FAIL entry.
    EXPECT_EQ(status, report.contains("FAIL") ? -9999 : 0);
    return report;
}

struct Variant {
    int model;
    bool board3G;
    const char* name;
};

class EveryVariant : public testing::TestWithParam<Variant> {};

class Hdcp : public Unit502 {
protected:
    void SetUp() override
    {
        // Set before PowerOn, so both sources are there from the start: input 5 is protected,
        // input 6 is not.
        Config().bench = {"plug 5 dvi-hdcp 1280x720p @60", "plug 6 dvi 1280x720p @60"};
        PowerOn();
    }

    // Polls, for a change at a source or display reaches the picture without a command whose reply
    // could be waited for.
    bool ComesOnAir(const std::string& picture)
    {
        return Eventually([&] { return Picture(*this) == picture; });
    }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(, EveryVariant,
                         testing::Values(Variant{301, false, "MXR-301"}, Variant{301, true, "MXR-301 3G"},
                                         Variant{501, false, "MXR-501"}, Variant{501, true, "MXR-501 3G"},
                                         Variant{502, false, "MXR-502"}, Variant{502, true, "MXR-502 3G"}));

TEST_P(EveryVariant, PassesDiagOnExactlyWhatIsFitted)
{
    const Variant& variant = GetParam();
    Unit unit({.model = variant.model, .board3G = variant.board3G});
    unit.PowerOn();
    EXPECT_THAT(unit.Ok("SYSNAME -?"), HasSubstr(StringPrintf("\"%s\"", variant.name)));

    // The three conditions add up: a 301 without the 3G board lacks 2 + 4 + 3 = 9 devices, and a
    // 502 with it lacks none.
    Devices absent;
    if (variant.model == 301)
        absent.insert({"DVI C receiver", "DVI D receiver"});
    if (variant.model != 502)
        absent.insert({"Mezzanine", "Preview DVI TX", "Virtex LX15 FPGA", "Mezzanine VXP"});
    if (!variant.board3G)
        absent.insert({"Spartan S200 FPGA", "GS2961", "GS2962"});

    // Not const, because operator[] adds an empty set for a result that no device had, which then
    // compares equal to Devices{}.
    auto report = Diagnose(unit);
    EXPECT_EQ(report["FAIL"], Devices{});
    EXPECT_EQ(report["N/A"], absent);
    // Catches a device that is left out of the report or listed under some other result.
    EXPECT_EQ(report["PASS"].size() + absent.size(), 30U);
}

TEST_F(Unit502With3G, DiagFailsOnExactlyTheLinesOfAFault)
{
    // Taken while the unit is healthy: whatever passes now, less the four devices below, must fail
    // under the SPI fault.
    Devices behindSpi = Diagnose(*this)["PASS"];
    for (const char* device : {"ClockGen", "Decoder", "ADC", "Front Panel"})
        behindSpi.erase(device);

    const std::pair<std::string, Devices> faults[] = {
        {"spi", behindSpi},
        {"i2c", {"ClockGen", "Decoder", "ADC"}},
        {"vxp", {"VXP", "Mezzanine VXP"}},
        {"edid",
         {"EDID A receiver", "EDID B receiver", "EDID C receiver", "EDID D receiver", "Analog 1 EDID RX",
          "Analog 2 EDID RX", "Analog 3 EDID RX", "Analog 4 EDID RX"}},
        {"ddr", {"DDR"}},
    };
    for (const auto& [fault, failing] : faults) {
        SCOPED_TRACE(fault);
        Bench("fault " + fault + " on");
        EXPECT_EQ(Diagnose(*this)["FAIL"], failing);
        Bench("fault " + fault + " off");
        // The fault must leave nothing behind, or it would show up in the next one's set.
        EXPECT_EQ(Diagnose(*this)["FAIL"], Devices{});
    }
}

TEST_F(Unit502With3G, AnEdidKeepsItsFormatNameOverAPowerCut)
{
    // Its totals give 72.19 Hz, which no rate of the format table matches.
    Ok("EDID -i 5 -f \"800x600 @72\"");
    const std::string memory = Bench("edid 5").front();
    EXPECT_THAT(memory, HasSubstr("fc004d58522d3530322033470a")); // the name descriptor: "MXR-502 3G\n"

    // No SAVE comes before this, so the name has to outlast the power cut without one.
    PowerCycle();
    EXPECT_EQ(Field(Ok("EDID -i 5 -?"), "-f"), "800x600 @72");
    EXPECT_EQ(Bench("edid 5").front(), memory);
}

TEST_F(Hdcp, AProtectedSourceReachesCompliantDisplaysOnly)
{
    Bench("sink program plain");
    Ok("ISEL -i 5");
    EXPECT_EQ(Picture(*this, "preview"), "blanked");
    Ok("TAKE");
    EXPECT_EQ(Picture(*this), "blanked");

    Bench("sink program hdcp");
    EXPECT_TRUE(ComesOnAir("input 5"));
    // With no display attached, the protected input is blanked as on a plain one.
    Bench("sink program none");
    EXPECT_TRUE(ComesOnAir("blanked"));

    // The test pattern is shown in place of the blanking, and switching it off must bring back the
    // blanking, not the input.
    Ok("OTPM -o 1 -m 1");
    EXPECT_THAT(Picture(*this), testing::StartsWith("pattern"));
    Ok("OTPM -o 1 -m 0");
    EXPECT_EQ(Picture(*this), "blanked");

    // The program display is still "none" here, so only protected sources are held back.
    PutOnAir(*this, 6);
    EXPECT_TRUE(ComesOnAir("input 6"));
}

TEST_F(Hdcp, ASourceThatStartsToEncryptOnAirIsBlanked)
{
    Bench("sink program plain");
    PutOnAir(*this, 6);
    EXPECT_EQ(Picture(*this), "input 6");
    // The same input changes under the running program, with no command to prompt the unit.
    Bench("plug 6 dvi-hdcp 1280x720p @60");
    EXPECT_TRUE(ComesOnAir("blanked"));
}

TEST_F(Unit301, TheFanReturnsToTheTemperatureAfterAManualSpeed)
{
    const auto comesTo = [this](int drive) { return Eventually([&] { return ReadRegister(*this, 0x01FC) == drive; }); };

    Bench("temp 40");
    EXPECT_TRUE(comesTo(46));
    Ok("FANCTRL -a 0 -s 80");
    EXPECT_TRUE(comesTo(100));
    // The temperature is still 40, so the drive must return to 46, whatever speed the command
    // carries.
    Ok("FANCTRL -a 1 -s 1");
    EXPECT_TRUE(comesTo(46));
    Bench("temp 60");
    EXPECT_TRUE(comesTo(125));
}

TEST_F(Unit301, ThePanelWarnsOfOverheating)
{
    Bench("temp 65.0625");
    // Value() turns the matcher into a plain bool, so that early looks at the screen can miss
    // without failing the test.
    EXPECT_TRUE(Eventually(
        [this] { return testing::Value(Bench("screen"), testing::Contains(HasSubstr("OVER TEMPERATURE"))); }));
}
