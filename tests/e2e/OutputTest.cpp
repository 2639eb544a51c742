/*
 * Sends the output commands to a unit and checks the replies, the output stages' registers, the
 * pictures on the outputs and what the settings file keeps. Connectors 1 and 2 share the program
 * output's settings and 3 and 4 the preview's, apart from the syncs, which each connector has for
 * itself. Several tests follow one order: a fault on the bus, commands that must answer with an
 * error, the end of the fault, then polling until the owed writes have arrived. OutputState
 * gathers what a unit reports and shows, so that it can be compared with a unit that had no fault.
 */
#include "common/SysErrors.h"
#include "support/FrontPanel.h"
#include "support/Transcript.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <iterator>

namespace {

using testing::HasSubstr;

constexpr const char* kProgramSettings = "/var/mxr/xml/output/OutputSettings1.xml";

constexpr int kPatternControl = 0x0C00;
constexpr int kRasterBoxOn = 1 << 8;
constexpr int kFirstPatternLine = 0x0C10;
constexpr int kLastPatternLine = 0x0C12;
// This is kLastPatternLine plus 0x800, the same register in the preview's block.
constexpr int kPreviewLastPatternLine = 0x1412;
constexpr int kAnalogSyncMode = 0x0C40;
constexpr int kCompositeSync = 1 << 1;
constexpr int kDviHSyncPositive = 0x0C44;

constexpr int kReclockerStatus = 0x1848;
constexpr int kLostLock = 1 << 0;
constexpr int kDcmLocked = 1 << 1;
constexpr int kSdiMode = 0x18A0;
constexpr int kTransmitterRunning = 0x18A2;

// Each entry of a list ends in a line break, and so does the closing line with the status, which
// is taken off. The list of OTPM gives 3 breaks and so 2 entries.
long ListLength(Unit& unit, const std::string& line)
{
    const std::string reply = unit.Ok(line);
    return std::count(reply.begin(), reply.end(), '\n') - 1;
}

// Counts matches that do not overlap. The part must not be empty, as the search would then stay at
// one place for ever.
long CountOf(const std::string& text, const std::string& part)
{
    long count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

/// The transmitter's register with bytes 1 and 2 of the payload identifier.
std::string PayloadIdentifier(Unit& unit)
{
    // Six characters are taken after the colon and space. Tests that need the SDI level compare
    // the last two, and the others compare the whole string between two moments.
    const std::string reply = unit.Ok("SPIR -s 2 -r A");
    return reply.substr(reply.find(": ") + 2, 6);
}

TEST_F(Unit502, OutputCommandsAnswerInTheirOwnForms)
{
    // A query through the second connector of a pair is answered with the number of the first, as
    // -o 4 with -o 3. OSYNC keeps the number that was asked for.
    ExpectReplies(*this,
                  {{"ORES -o 4 -?", "ORES -o 3 -f \"1024x768 @59.94\" -e 0"},
                   {"OTPM -o 2 -?", "OTPM -o 1 -m 0 --min 0 --max 1 -e 0"},
                   {"OTPM -o 1 --list", "0:\"Off\"\n1:\"On\"\nOTPM -e 0"},
                   {"OTPT -o 3 -?", "OTPT -o 3 -t 1 --min 1 --max 15 -e 0"},
                   {"ORBM -o 1 -?", "ORBM -o 1 -m 0 --min 0 --max 1 -e 0"},
                   {"OGM -o 1 -?", "OGM -o 1 -g 1.33 --min 1.00 --max 3.00 -e 0"},
                   {"OSYNC -o 2 -?", "OSYNC -o 2 -s 4 --min 1 --max 5 -e 0"},
                   {"OSYNC -o 4 --list", "1:\"+H+V\"\n2:\"+H-V\"\n3:\"-H+V\"\n4:\"-H-V\"\n5:\"CSync\"\nOSYNC -e 0"},
                   {"OSTAT -o 1 -?", "OSTAT -t \"\" -f \"1024x768 @59.94\" -e 0"},
                   {"OAVAIL -o 4 -?", "OAVAIL -o 4 -m 1 -e 0"},
                   {"OSDI -o 1 -?", "OSDI -o 1 -m 0 --min 0 --max 0 -e 0"},
                   {"OSDI -o 1 --list", "0:\"N/A\"\nOSDI -e 0"},
                   {"OSDISTAT -?", "OSDISTAT -s 0 -e 0"},
                   {"OGM -o 3 -g 2", "OGM -e -9998"},
                   {"OSDI -o 1 -m 2", "OSDI -e -9994"}});
    EXPECT_EQ(ListLength(*this, "ORES -o 1 --list"), 121);
    EXPECT_EQ(ListLength(*this, "OTPT -o 1 --list"), 15);

    for (const char* line :
         {"ORES -?", "ORES -o 5 -?", "ORES -o 1", "ORES -o 1 -n 141", "ORES -o 1 -f nonsense",
          "ORES -o 1 -f \"Invalid Signal\"", "ORES -o 1 -n 0 -f \"1280x720p @60\"", "OTPT -o 1 -t 0",
          "ORBM -o 1 --list", "OGM -o 1 -g 3.1", "OGM -o 1 -g nan", "OSTAT -o 1", "OSYNC -o 3 -s 5", "OSDI -o 3 -?"})
        EXPECT_EQ(Status(line), eERR_CMD_PARAM_ERROR) << line;
    EXPECT_EQ(Field(Ok("ORES -o 1 -?"), "-f"), "1024x768 @59.94");
}

TEST_F(Unit502, WithoutThe3GBoardNoSdiLevelIsKept)
{
    Ok("ORES -o 1 -f \"1920x1080p @60\"");
    const std::string identifier = PayloadIdentifier(*this);
    for (const char* line : {"OSDI -o 1 -m 2", "OSDI -o 1 -m 3"})
        EXPECT_EQ(Status(line), eERR_OUT_OF_RANGE) << line;
    EXPECT_EQ(PayloadIdentifier(*this), identifier);
    EXPECT_EQ(Ok("OSDI -o 1 -?"), "OSDI -o 1 -m 0 --min 0 --max 0 -e 0\n");

    Ok("OCSAV -o 1");
    PowerCycle();
    EXPECT_EQ(PayloadIdentifier(*this), identifier);

    // As a unit with the board saves a level.
    const std::string saved = FileText(kProgramSettings);
    // Each call cuts the power before it writes the file, so the running unit cannot overwrite it,
    // and starts from the same saved text. The replaced part runs from behind the tag, 11
    // characters on from its start, to the next angle bracket.
    const auto startWith = [&](const std::string& type) {
        PowerCut();
        const size_t start = saved.find("<SDI3GType>") + std::string("<SDI3GType>").size();
        PutFile(kProgramSettings, std::string(saved).replace(start, saved.find('<', start) - start, type));
        PowerOn();
        return PayloadIdentifier(*this);
    };
    // Level 3 cannot be used without the board, so a start with it must give the same identifier
    // as a start with 1.
    EXPECT_EQ(startWith("3"), startWith("1"));
    EXPECT_THAT(Output(), HasSubstr("SDI3GType is out of range, using its default"));
}

TEST_F(Unit301, ThereIsNoPreviewOutput)
{
    ExpectReplies(*this, {{"OAVAIL -o 2 -?", "OAVAIL -o 2 -m 1 -e 0"}, {"OAVAIL -o 3 -?", "OAVAIL -e -8999"}});
}

TEST_F(Unit502, OutputSettingsOutlastAPowerCutOnlyWhenSaved)
{
    const auto change = [this] {
        // -n 999 leaves the choice to the name in -f, whereas -n 0 beside a name is refused in the
        // first test.
        Ok("ORES -o 1 -n 999 -f \"1280x720p @60\"");
        // The format change has replaced the 4 that output 2 has with 1024x768, so the sync
        // settings below must come after ORES or they would be lost.
        EXPECT_EQ(Field(Ok("OSYNC -o 2 -?"), "-s"), "1"); // the format's own polarities
        Ok("OSYNC -o 1 -s 3");
        Ok("OSYNC -o 2 -s 5");
        Ok("OGM -o 1 -g 2.2");
        Ok("ORES -o 3 -f \"1920x1080p @60\"");
    };
    change();
    PowerCycle();
    EXPECT_EQ(ReadRegister(*this, kLastPatternLine), 802);
    EXPECT_EQ(Field(Ok("OGM -o 1 -?"), "-g"), "1.33");

    change();
    // A failed save has to be reported and must leave the running settings in place, because the
    // second OCSAV saves them without another change.
    BlockSavesOf(kProgramSettings);
    EXPECT_EQ(Status("OCSAV -o 1"), eERR_FAILED);
    AllowSavesOf(kProgramSettings);
    Ok("OCSAV -o 1");
    PowerCycle();
    EXPECT_EQ(Field(Ok("ORES -o 1 -?"), "-f"), "1280x720p @60");
    EXPECT_EQ(Field(Ok("OGM -o 1 -?"), "-g"), "2.20");
    EXPECT_EQ(ReadRegister(*this, kFirstPatternLine), 25);
    EXPECT_EQ(ReadRegister(*this, kLastPatternLine), 744);
    EXPECT_EQ(ReadRegister(*this, kDviHSyncPositive), 0);
    EXPECT_TRUE(ReadRegister(*this, kAnalogSyncMode) & kCompositeSync);
    EXPECT_EQ(ReadRegister(*this, kPreviewLastPatternLine), 802); // each output has its own file

    PutFile(kProgramSettings, FileText(kProgramSettings).substr(0, 150));
    PowerCycle();
    EXPECT_EQ(Field(Ok("ORES -o 1 -?"), "-f"), "1024x768 @59.94");
}

TEST_F(Unit502, TestPatternsAndTheRasterBox)
{
    Bench("plug 5 dvi 1280x720p @60");
    PutOnAir(*this, 5);

    // While the pattern is off, its type is stored without touching the picture. Once it is on, a
    // new type shows at once.
    Ok("OTPT -o 1 -t 3");
    EXPECT_EQ(Picture(*this), "input 5");
    Ok("OTPM -o 1 -m 1");
    Ok("ORBM -o 1 -m 1");
    EXPECT_EQ(Picture(*this), "pattern 3");
    Ok("OTPT -o 1 -t 5");
    EXPECT_EQ(Picture(*this), "pattern 5");
    EXPECT_NE(Picture(*this, "preview"), "pattern 5");

    Ok("OTPM -o 1 -m 0");
    EXPECT_EQ(Picture(*this), "input 5");
    EXPECT_TRUE(ReadRegister(*this, kPatternControl) & kRasterBoxOn);
}

TEST_F(Unit502, AnOutputSettingThatTheBusRefusedIsWrittenOnceItAnswers)
{
    Ok("OTPM -o 1 -m 1");
    Bench("fault spi on");
    for (const char* line : {"OTPT -o 1 -t 5", "ORBM -o 1 -m 1", "OSYNC -o 1 -s 3"})
        EXPECT_LT(Status(line), eSUCCESS) << line;
    Bench("fault spi off");
    EXPECT_TRUE(Eventually(
        [&] { return Picture(*this) == "pattern 5" && (ReadRegister(*this, kPatternControl) & kRasterBoxOn); }, 5s))
        << Picture(*this);
    // The output was set up at the start, and only then.
    const std::string log = Output();
    // A second initialization would deliver the owed writes too, and this count is what rules it
    // out.
    EXPECT_EQ(CountOf(log, "Output 1 initialized"), 1) << log;
}

TEST_F(Unit502, AFormatChangeKeepsWhatIsOnAir)
{
    Bench("plug 5 dvi-hdcp 1280x720p @60");
    PutOnAir(*this, 5);
    Ok("ISEL -i 5");
    Ok("ORES -o 1 -f \"1920x1080p @60\"");
    Ok("ORES -o 3 -f \"1280x720p @60\"");
    EXPECT_THAT(Bench("output program"), testing::IsSupersetOf({HasSubstr("input 5"), HasSubstr("1920x1080")}));
    EXPECT_THAT(Bench("output preview"), testing::IsSupersetOf({HasSubstr("input 5"), HasSubstr("1280x720")}));
    EXPECT_EQ(Ok("OSTAT -o 1 -?"), "OSTAT -t \" HDCP\" -f \"1920x1080p @60\" -e 0\n");

    Ok("BLACK -m 1");
    Ok("TAKE");
    Ok("ORES -o 1 -f \"1280x1024 @60\"");
    EXPECT_EQ(Picture(*this), "black");

    Bench("fault vxp on");
    EXPECT_LT(Status("ORES -o 3 -f \"1280x1024 @60\""), 0);
}

TEST_F(Unit502With3G, EachSdiFormatLocksAtItsRate)
{
    EXPECT_EQ(Ok("OSDISTAT -?"), "OSDISTAT -s 1 -e 0\n");
    // The board adds five formats to the program output's list. The preview has no SDI level to
    // set and keeps its 121.
    EXPECT_EQ(ListLength(*this, "ORES -o 1 --list"), 126);
    EXPECT_EQ(ListLength(*this, "ORES -o 3 --list"), 121);

    const struct {
        std::string format;
        int clockBit;
        // 0x31 for PAL is 0x01 with both flags, and 0x30 for 1920x1080i @50 is 0x00 with both.
        int mode; ///< with 0x10 to interlace and 0x20 for the field position
        int lastLine;
        std::string types;
    } cases[] = {
        {"NTSC (480i)", 1 << 3, 0x11, 509, "-m 0 --min 0 --max 0"},
        {"PAL (576i)", 1 << 3, 0x31, 619, "-m 0 --min 0 --max 0"},
        {"1280x720p @59.94", 1 << 4, 0x00, 744, "-m 1 --min 1 --max 1"},
        {"1920x1080i @50", 1 << 5, 0x30, 1120, "-m 1 --min 1 --max 1"},
        {"1920x1080p @59.94", 1 << 6, 0x02, 1120, "-m 2 --min 1 --max 3"},
        {"1920x1080p @60", 0, 0x02, 1120, "-m 2 --min 1 --max 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        Ok("ORES -o 1 -f \"" + c.format + '"');
        // The whole register is compared, so this also demands that kLostLock is clear and that no
        // other clock bit is set.
        EXPECT_EQ(ReadRegister(*this, kReclockerStatus), kDcmLocked | c.clockBit);
        EXPECT_EQ(ReadRegister(*this, kSdiMode), c.mode);
        EXPECT_EQ(ReadRegister(*this, kTransmitterRunning), 1);
        EXPECT_EQ(ReadRegister(*this, kLastPatternLine), c.lastLine); // the processor stays progressive
        EXPECT_THAT(Ok("OSDI -o 1 -?"), HasSubstr(c.types));
    }
    EXPECT_THAT(Output(), testing::Not(HasSubstr("ABEND")));

    Ok("ORES -o 1 -f \"1280x1024 @60\"");
    EXPECT_EQ(ReadRegister(*this, kTransmitterRunning), 0);

    // The other connectors carry the format all the same.
    Bench("fault sdi on");
    // Ok demands success, so a failed SDI stage must show in the register and in the log but not
    // in the answer.
    Ok("ORES -o 1 -f \"1280x720p @60\"");
    EXPECT_TRUE(ReadRegister(*this, kReclockerStatus) & kLostLock);
    EXPECT_THAT(Output(), HasSubstr("ABEND...si5324 NOT locked\nABEND...SetupReclocker failed\n"));
}

TEST_F(Unit502With3G, TheSdiLevelIsInThePayloadIdentifier)
{
    Ok("ORES -o 1 -f \"1920x1080p @50\"");
    EXPECT_EQ(Ok("OSDI -o 1 --list"), "2:\"3G Level A\"\n3:\"3G Level B\"\nOSDI -e 0\n");
    EXPECT_THAT(PayloadIdentifier(*this), testing::EndsWith("89"));

    Ok("OSDI -o 1 -m 3");
    const std::string levelB = PayloadIdentifier(*this);
    // Level A gives 89 in the last two digits and level B gives 8A. A change of the preview's
    // format must not disturb this, and after OCSAV it must outlast a power cycle.
    EXPECT_THAT(levelB, testing::EndsWith("8A"));

    Ok("ORES -o 3 -f \"1280x720p @60\"");
    EXPECT_EQ(PayloadIdentifier(*this), levelB);
    Ok("OCSAV -o 1");
    PowerCycle();
    EXPECT_EQ(PayloadIdentifier(*this), levelB);
}

/// What the output commands report.
std::vector<std::string> OutputQueries(Unit& unit)
{
    std::vector<std::string> lines;
    for (const char* query : {"ORES -o 1 -?", "ORES -o 3 -?", "OTPM -o 1 -?", "OTPM -o 3 -?", "OTPT -o 1 -?",
                              "OTPT -o 3 -?", "ORBM -o 1 -?", "ORBM -o 3 -?", "OSYNC -o 1 -?", "OSYNC -o 2 -?",
                              "OSYNC -o 3 -?", "OSYNC -o 4 -?", "OGM -o 1 -?", "OSDI -o 1 -?"})
        lines.push_back(unit.Ask(query));
    return lines;
}

/// The queries, then the output stages' registers, what the outputs show and the SDI payload identifier.
std::vector<std::string> OutputState(Unit& unit, bool board3G)
{
    // The queries report what was asked for even when the write failed, so the registers and
    // pictures are added to show what arrived.
    std::vector<std::string> lines = OutputQueries(unit);
    std::ranges::copy(OutputSetUp(unit, true, board3G), std::back_inserter(lines));
    if (board3G)
        lines.push_back(PayloadIdentifier(unit));
    return lines;
}

struct RefusedSettings {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    bool board3G;
    std::vector<std::string> before;          ///< with the bus answering
    std::vector<std::string> underFault;      ///< each refused
    std::vector<std::string> afterFault = {}; ///< at once when the bus answers again
};

void PrintTo(const RefusedSettings& row, std::ostream* out)
{
    *out << row.name;
}

// Several rows send one setting more than once, or send it back to where it was, as PatternOn does
// for output 3. The unit must then end with the latest value and not with one that came before it.
// The JustAfter rows send a format as soon as the bus answers, while older steps may still be
// owed.
const RefusedSettings kRefusedSettings[] = {
    {"ProgramFormat", false, {}, {"ORES -o 1 -f \"1280x720p @60\"", "ORES -o 1 -f \"1920x1080p @60\""}},
    {"PreviewFormat", false, {}, {"ORES -o 3 -f \"1280x720p @60\"", "ORES -o 3 -f \"1280x1024 @60\""}},
    {"Syncs", false, {}, {"OSYNC -o 1 -s 3", "OSYNC -o 1 -s 2", "OSYNC -o 2 -s 5", "OSYNC -o 4 -s 3"}},
    {"Gamma", false, {}, {"OGM -o 1 -g 2.2", "OGM -o 1 -g 1.8"}},
    {"PatternOn", false, {"OTPT -o 1 -t 5"}, {"OTPM -o 1 -m 1", "OTPM -o 3 -m 1", "OTPM -o 3 -m 0"}},
    {"PatternOff", false, {"OTPM -o 1 -m 1"}, {"OTPM -o 1 -m 0"}},
    {"PatternType",
     false,
     {"OTPM -o 1 -m 1", "OTPM -o 3 -m 1"},
     {"OTPT -o 1 -t 5", "OTPT -o 1 -t 7", "OTPT -o 3 -t 4"}},
    {"RasterBox", false, {}, {"ORBM -o 1 -m 1", "ORBM -o 3 -m 1", "ORBM -o 3 -m 0"}},
    {"FormatWhileOwed", false, {}, {"OSYNC -o 1 -s 3", "OTPM -o 1 -m 1", "ORES -o 1 -f \"1280x720p @60\""}},
    {"FormatJustAfter",
     false,
     {},
     {"OSYNC -o 1 -s 3", "OTPM -o 1 -m 1", "ORBM -o 1 -m 1"},
     {"ORES -o 1 -f \"1280x720p @60\"", "ORES -o 3 -f \"1280x720p @60\""}},
    {"SdiFormat3G", true, {}, {"ORES -o 1 -f \"1920x1080i @60\"", "ORES -o 1 -f \"1280x720p @60\""}},
    {"SdiOff3G", true, {"ORES -o 1 -f \"1920x1080p @60\""}, {"ORES -o 1 -f \"1280x1024 @60\""}},
    {"SdiStandard3G", true, {}, {"ORES -o 1 -f \"1280x1024 @60\"", "ORES -o 1 -f \"NTSC (480i)\""}},
    {"SdiLevel3G", true, {"ORES -o 1 -f \"1920x1080p @60\""}, {"OSDI -o 1 -m 3", "OSDI -o 1 -m 2", "OSDI -o 1 -m 3"}},
    {"SdiLevelThenFormat3G",
     true,
     {"ORES -o 1 -f \"1920x1080p @60\""},
     {"OSDI -o 1 -m 3", "ORES -o 1 -f \"1920x1080p @50\"", "OSDI -o 1 -m 3"}},
    {"FormatJustAfter3G",
     true,
     {"ORES -o 1 -f \"1920x1080p @60\""},
     {"OSDI -o 1 -m 3", "OTPM -o 1 -m 1"},
     {"ORES -o 1 -f \"1920x1080p @50\""}},
};

class ARefusedOutputSetting : public testing::TestWithParam<RefusedSettings> {};

INSTANTIATE_TEST_SUITE_P(, ARefusedOutputSetting, testing::ValuesIn(kRefusedSettings),
                         [](const auto& test) { return test.param.name; });

/// A unit that the bus fails through the settings ends as one that it never failed, which was given the same lines.
TEST_P(ARefusedOutputSetting, EndsAsWithoutTheFault)
{
    const RefusedSettings& row = GetParam();
    const std::vector<std::string> bench = {"plug 5 dvi 1280x720p @60"};
    // Both units get the same bench, the same input on air and the same preparation, so that the
    // fault is the one difference between them.
    Unit faulted({.board3G = row.board3G, .bench = bench});
    Unit healthy({.board3G = row.board3G, .bench = bench});
    faulted.PowerOn();
    healthy.PowerOn();
    for (Unit* unit : {&faulted, &healthy}) {
        PutOnAir(*unit, 5);
        for (const std::string& line : row.before)
            unit->Ok(line);
    }

    faulted.Bench("fault spi on");
    for (const std::string& line : row.underFault) {
        EXPECT_LT(faulted.Status(line), eSUCCESS) << line;
        healthy.Ok(line);
        EXPECT_EQ(OutputQueries(faulted), OutputQueries(healthy)) << "the queries report what was asked";
    }
    faulted.Bench("fault spi off");
    for (const std::string& line : row.afterFault) {
        faulted.Ok(line);
        healthy.Ok(line);
    }
    // The healthy unit's monitor settles its pictures too.
    std::vector<std::string> expected;
    std::vector<std::string> state;
    // Both states are read anew on each try, since both units can still be settling. The
    // assignment keeps the last one for the message.
    EXPECT_TRUE(Eventually(
        [&] {
            expected = OutputState(healthy, row.board3G);
            return (state = OutputState(faulted, row.board3G)) == expected;
        },
        10s))
        << Difference(expected, state);
}

// The owed steps are tried again in the background for 20 seconds while a query and two keys are
// timed, so a retry that held up the commands or the panel would show as a slow turn.
TEST(AnOutputSetUpOwedThroughADeadBus, LeavesTheCommandsAndThePanelTheirTurn)
{
    Unit unit({.speed = 1, .bench = {"plug 5 dvi 1280x720p @60"}});
    unit.PowerOn();
    PutOnAir(unit, 5);
    FrontPanel panel(unit);
    unit.Bench("fault spi on");
    for (const char* line : {"ORES -o 1 -f \"1280x720p @60\"", "OSYNC -o 1 -s 3", "OTPM -o 3 -m 1", "ORBM -o 1 -m 1"})
        EXPECT_LT(unit.Status(line), eSUCCESS) << line;

    const size_t logBefore = unit.Output().size();
    RealClock::duration slowestQuery{};
    RealClock::duration slowestKeys{};
    const auto measure = [](RealClock::duration& slowest, const auto& work) {
        const auto start = RealClock::now();
        work();
        slowest = std::max(slowest, RealClock::now() - start);
    };
    for (const auto end = RealClock::now() + 20s; RealClock::now() < end; SleepRealTime(200ms)) {
        measure(slowestQuery, [&] { EXPECT_EQ(Field(unit.Ask("OSYNC -o 1 -?"), "-s"), "3"); });
        measure(slowestKeys, [&] {
            panel.Down();
            panel.Home();
        });
    }
    EXPECT_LT(slowestQuery, 500ms);
    EXPECT_LT(slowestKeys, 2s);
    // A try of the owed steps every third pass of the monitor, each ending at its first refusal: the pattern's
    // geometry, whose last write is this one.
    EXPECT_LE(CountOf(unit.Output().substr(logBefore), "Failed FPGA Write at 8C12"), 20);

    unit.Bench("fault spi off");
    // The DVI sync starts as +H+V, so a 0 here comes from the owed -s 3, which is -H+V.
    EXPECT_TRUE(Eventually([&] { return ReadRegister(unit, kDviHSyncPositive) == 0; }));
    EXPECT_TRUE(Eventually([&] { return Picture(unit, "preview").starts_with("pattern"); }));
}

TEST(AnOutputSetUpOwedAtARestart, IsNotCarriedIntoTheNextStart)
{
    const std::vector<std::string> bench = {"plug 5 dvi 1280x720p @60"};
    Unit restarted({.bench = bench});
    Unit fresh({.bench = bench});
    restarted.PowerOn();
    fresh.PowerOn();
    restarted.Bench("fault spi on");
    for (const char* line : {"ORES -o 3 -f \"1280x720p @60\"", "OSYNC -o 1 -s 3", "OTPM -o 1 -m 1", "ORBM -o 3 -m 1"})
        EXPECT_LT(restarted.Status(line), eSUCCESS) << line;
    restarted.Ok("RESET -s");
    // The fault ends only after the reset was sent, so the refused steps were still owed when the
    // unit went down.
    restarted.Bench("fault spi off");
    restarted.WaitForReboot();
    // Nothing was saved with OCSAV, so both the settings and the owed writes must be gone, and the
    // unit must match one that was just powered on.
    EXPECT_EQ(OutputState(restarted, false), OutputState(fresh, false));
}

} // namespace
