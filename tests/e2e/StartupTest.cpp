// The start-up gate and the control channels of the whole unit.

#include "Menu/client/MenuEvents.h"
#include "cmd/AlphaToNumericLUT.h"
#include "common/SysErrors.h"
#include "support/Transcript.h"
#include "util/Text.h"

#include <gmock/gmock.h>

using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;

namespace {

std::vector<tag_sAlphaToNumeric> AllCommands()
{
    std::vector<tag_sAlphaToNumeric> rows;
    for (const CommandTable& table : GetCommandTables())
        rows.insert(rows.end(), table.rows.begin(), table.rows.end());
    return rows;
}

/// A query that names an input, an output, a window and a logo, so that every command finds what it needs.
std::string QueryOf(const tag_sAlphaToNumeric& command, int input)
{
    return StringPrintf("%s -? -i%d -o1 -p1 -l1", command.name, input);
}

bool ShowsSplash(Unit& unit)
{
    return unit.Bench("screen").back().find("Initializing...") != std::string::npos;
}

void ExpectPanelWorks(Unit& unit)
{
    // A key that comes ahead of the unlock event is ignored.
    EXPECT_TRUE(Eventually([&] {
        unit.Bench("press 3");
        return unit.Ok("PREVIEW -?").starts_with("PREVIEW -i3 ");
    }));
    EXPECT_FALSE(ShowsSplash(unit));
}

/// Start-up waits 12 s for the menu's event socket. A folder in its place holds it there, with the ports open.
void HoldStartup(Unit& unit)
{
    unit.DeleteFile(kMenuSocketPath);
    unit.PutFile(std::string(kMenuSocketPath) + "/obstacle", "");
    unit.Launch();
}

void FinishStartup(Unit& unit)
{
    unit.DeleteFile(kMenuSocketPath);
    unit.WaitUntilReady();
}

TEST(Startup, AnswersOnlyQueriesAndHelp)
{
    Unit unit;
    HoldStartup(unit);
    ExpectReplies(unit, {
                            {"unitid -?", "UNITID -i 25 --min 1 --max 32 -e 0"},
                            {"UNITID -i 7", "UNITID -e -9986"},
                            {"RESET -f -?", "RESET -e -9986"},
                            {"ORES -o 1 --list", "ORES -e -9986"},
                            {"109 -?", "109 -e -9986"},
                            {"FOO", "FOO -e -9000"},
                        });

    // No source has been selected yet, which the queries must put up with.
    for (const tag_sAlphaToNumeric& command : AllCommands()) {
        const std::string name = command.name;
        EXPECT_EQ(unit.Ask(name + " --help"), unit.FileText("/var/mxr/help/" + name + ".help") + name + " -e 0\n");
        for (const int input : {1, 5, 9, 10})
            EXPECT_EQ(unit.Status(QueryOf(command, input)) != eERR_INIT_NOT_DONE, HasQueryForm(command.id)) << name;
    }

    FinishStartup(unit);
    EXPECT_EQ(Field(unit.Ok("UNITID -?"), "-i"), "25");
    EXPECT_THAT(unit.Bench("journal"), Not(testing::Contains("reboot")));
}

// The memories are read back once the start has finished; until then nothing is known of what they hold.
TEST(Startup, ReportsNoEdidBeforeItsMemoryIsReadBack)
{
    Unit unit;
    unit.PowerOn();
    unit.Ok("EDID -i 6 -f \"1920x1080p @60\"");
    unit.Ok("EDIDTYPE -i 6 -t 0");
    unit.PowerCut();

    HoldStartup(unit);
    ExpectReplies(
        unit, {{"EDID -i 6 -?", "EDID -i 6 -f \"Invalid EDID\" -e -9999"}, {"EDIDTYPE -i 6 -?", "EDIDTYPE -e -9999"}});
    FinishStartup(unit);
    ExpectReplies(unit, {{"EDID -i 6 -?", "EDID -i 6 -f \"1920x1080p @60\" -e 0"},
                         {"EDIDTYPE -i 6 -?", "EDIDTYPE -i 6 -t 0 --min 0 --max 1 -e 0"}});
}

TEST(Startup, EndsWithThePanelUnlockedWhateverWasSaved)
{
    Unit unit;
    unit.PowerOn();
    unit.Ok("LOCKOUT -m 1");
    unit.Ok("SAVE");
    unit.PowerCut();

    HoldStartup(unit);
    EXPECT_TRUE(Eventually([&] { return ShowsSplash(unit); }));
    FinishStartup(unit);
    ExpectPanelWorks(unit);
}

/// The gate relies on this.
TEST_F(Unit502, AQueryNeverActsWhateverElseItsLineHolds)
{
    Bench("plug 1 rgb 1024x768 @60");
    Bench("plug 5 dvi 1280x720p @60");
    PutOnAir(*this, 5); // which leaves input 1 on preview
    Ok("AUTOACQ -m 0");

    const auto askAll = [this](const std::string& options) {
        std::vector<std::string> replies;
        for (const tag_sAlphaToNumeric& command : AllCommands()) {
            for (const int input : {1, 5}) {
                if (HasQueryForm(command.id))
                    replies.push_back(Ask(QueryOf(command, input) + options));
            }
        }
        return replies;
    };
    const auto state = [&] {
        std::vector<std::string> lines = askAll("");
        for (const char* request : {"output program", "output preview", "vxp main", "edid 1", "edid 5", "journal"})
            std::ranges::copy(Bench(request), std::back_inserter(lines));
        return lines;
    };

    const std::vector<std::string> before = state();
    for (const std::string value : {"0", "1", "2", "110", "600", "10.0.0.1"}) {
        for (const std::string letters : {"bcfghm", "anrstvw"}) { // a line holds 15 words
            std::string options;
            for (const char letter : letters)
                options += std::string(" -") + letter + value;
            askAll(options);
        }
        ASSERT_THAT(state(), testing::ContainerEq(before)) << "after the value " << value;
    }
}

TEST_F(Unit502, EachClientGetsItsOwnReplies)
{
    Connection first = Connect();
    Connection second = Connect();
    Connection debug = Connect(9875);
    first.Send("unitid -?\n");
    second.Send("37 -?\r\n");
    debug.Send("\nFOO\n43\n");

    EXPECT_EQ(debug.Read(16), "\nFOO -e -9000\n\4\4"); // no 0x04 for the empty line, nothing else for the unused id
    EXPECT_EQ(second.ReadUntil('\4'), "37 -i 25 --min 1 --max 32 -e 0\n");
    EXPECT_EQ(first.ReadUntil('\4'), "UNITID -i 25 --min 1 --max 32 -e 0\n");
}

TEST_F(Unit502, AClientThatNeverReadsStopsNeitherOtherClientsNorThePanel)
{
    constexpr int kRequests = 2000; // 16 MB of replies: more than the sockets hold
    std::string flood;
    for (int n = 0; n < kRequests; ++n)
        flood += "KXTHELP\n";
    Connection deaf = Connect();
    deaf.Send(flood);

    for (int n = 0; n < kRequests; ++n)
        ASSERT_EQ(Status("KXTHELP"), eSUCCESS);
    ExpectPanelWorks(*this);
}

TEST_F(Unit502, AnOverlongLineChangesNothingAndHelpStaysInItsFolder)
{
    PutFile("/var/mxr/X.help", "not for clients\n");
    ExpectReplies(*this, {
                             {"UNITID -i 7" + std::string(277, ' ') + "UNITID -i 8", " -e -9987"},
                             {"UNITID -?", "UNITID -i 25 --min 1 --max 32 -e 0"},
                             {"../X --help", "../X -e -9999"},
                         });
}

TEST(Log, ShowsTheControllersLinesAndReachesAFile)
{
    Unit unit({.speed = 4}); // the link's time limits follow the unit's clock
    Listener controller(unit.Port(3000));
    unit.PowerOn();
    Connection console = unit.Connect();
    console.Send("CONMODE -m 1\n");
    Connection link = controller.Accept();
    link.ReadUntil('\r');
    link.Send("ACK\r");
    console.ReadUntil('\4');

    for (const char* piece : {"K", "C>UNIT", "ID -i 7", "\r"}) {
        const std::string printed = unit.Output();
        link.Send(piece);
        ASSERT_TRUE(Eventually([&] {
            return unit.Output().find("Receiving a command from Orvane", printed.size()) != std::string::npos;
        }));
    }
    EXPECT_THAT(link.ReadUntil('\4'), EndsWith("UNITID -e 0\n"));
    EXPECT_EQ(Field(unit.Ok("UNITID -?"), "-i"), "7");
    EXPECT_THAT(unit.Ok("LDMP -l 4"), HasSubstr("]Orvane Command being processed: UNITID -i 7\n"));

    EXPECT_FALSE(unit.HasFile("/var/mxr/log/debug.txt"));
    unit.Ok("LFEN -l 1 -m 1");
    EXPECT_TRUE(Eventually([&] { return unit.FileText("/var/mxr/log/debug.txt").starts_with("[D:"); }));
    EXPECT_FALSE(unit.HasFile("/var/mxr/log/error.txt"));
}

} // namespace
