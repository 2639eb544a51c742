// Every command, with what its help file describes and with what no help file describes.

#include "cmd/AlphaToNumericLUT.h"
#include "common/CommandIds.h"
#include "common/SysErrors.h"
#include "support/CommandHelp.h"
#include "support/Show.h"
#include "util/Text.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <set>

using namespace std::literals;
using testing::Not;

namespace {

constexpr double kSpeed = 500;

/// No option's range holds any of these, however it is read.
const std::string kBadValues[] = {"",
                                  "\"\"",
                                  "nan",
                                  "inf",
                                  "-99999",
                                  "2147483647",
                                  "-2147483648",
                                  "4294967297",
                                  "99999999999999999999999999999999999999999",
                                  std::string(150, '9'),
                                  std::string(150, 'x'),
                                  "%s%n%s%n",
                                  "../../../etc/x",
                                  "\x80\xFF\x01\x1B",
                                  "\"",
                                  "\0"s};

/// These mean something to one reader of numbers or another.
const std::string kOddValues[] = {"0",  "-1",  "-0",  "0.0001", "1e-45", "1e38",  "0x10",  "1x",
                                  "+3", "255", "256", "32767",  "32768", "65535", "65536", "-32769"};

/// The status of a reply. The ids without a handler and the controller's prompts answer nothing.
int CheckedStatus(const std::string& reply)
{
    // Silence is mapped to eERR_NO_RESPONSE here, so callers can compare one status whether or not
    // a reply came; the help test relies on this for the names that end in '>'.
    if (reply.empty())
        return eERR_NO_RESPONSE;
    const int status = StatusOf(reply);
    // The tail is rebuilt from the parsed number and compared with the reply, so status 0 must end
    // in exactly " -e 0\n". Text after the status, other spacing or a missing newline fails the
    // test, yet the status is still returned because EXPECT does not stop the caller.
    EXPECT_TRUE(reply.ends_with(StringPrintf(" -e %d\n", status))) << reply;
    return status;
}

/// The commands that save, each with a part of the paths of its files.
const std::map<std::string, std::string> kWriters = {
    {"SAVE", "/xml/system/SystemSettings.xml"},
    {"ICSAV", "/xml/input/Input"},
    {"ICDEL", "/xml/input/Input"},
    {"OCSAV", "/xml/output/Output"},
    {"PIPSAV", "/xml/pip/Pip"},
    {"LOGOSAVE", "/logo/Logo"},
    {"LOGODEL", "/logo/Logo"},
    {"RGBCAL", "/cal/RGB"},
    {"YUVCAL", "/cal/YUV"},
};

/// Compares the unit's files from one check to the next.
class FileWatch {
public:
    /// Auto-save may write the inputs' files at any time.
    explicit FileWatch(const Unit& unit, bool autoSave = false) : m_unit(unit), m_autoSave(autoSave), m_stamps(Stamps())
    {
    }

    // The empty name is no key of kWriters, so IsFileOf turns down each path, and just the
    // auto-save exemption remains if it is on.
    void ExpectNoWrites() { ExpectOnlyWritesOf(""); }

    // Each call also moves the baseline forward. A write is therefore reported once and blamed on
    // whatever ran since the previous check, so call this close to the command in question.
    void ExpectOnlyWritesOf(const std::string& command)
    {
        // The new stamps become the baseline before the comparison, while the old ones live on in
        // the local copy.
        const Sandbox::FileStamps before = std::exchange(m_stamps, Stamps());
        Sandbox::FileStamps changed;
        // A file that was made, removed or stamped anew has an entry that is in one set and not in
        // the other. With a new stamp its path turns up twice, but the result keeps one entry per
        // path, so there is one failure per file.
        std::ranges::set_symmetric_difference(before, m_stamps, std::inserter(changed, changed.end()));
        for (const auto& [path, stamp] : changed)
            EXPECT_TRUE(IsFileOf(command, path) || (m_autoSave && IsFileOf("ICSAV", path))) << "wrote " << path;
    }

private:
    // Paths match by substring, so "/xml/input/Input" covers
    // /var/mxr/xml/input/InputSettings17.xml as well as its siblings. The contains() test must
    // come first, because at() throws for a command that is not listed.
    static bool IsFileOf(const std::string& command, const std::string& path)
    {
        return kWriters.contains(command) && path.find(kWriters.at(command)) != std::string::npos;
    }

    Sandbox::FileStamps Stamps() const
    {
        Sandbox::FileStamps stamps = m_unit.StampFiles("/var/mxr/xml");
        // merge() leaves out paths that are already present; the folders do not overlap, so no
        // stamp is lost.
        for (const char* folder : {"/var/mxr/cal", "/var/mxr/bin", "/mnt"})
            stamps.merge(m_unit.StampFiles(folder));
        return stamps;
    }

    // Held by reference, so the unit must outlive the watch.
    const Unit& m_unit;
    bool m_autoSave;
    // Must stay declared after m_unit: members are initialised in order of declaration, and the
    // constructor fills this one by calling Stamps(), which reads m_unit.
    Sandbox::FileStamps m_stamps;
};

/// The example with another value for one option, which comes last.
std::string ExampleWith(const CommandHelp& command, const std::string& option, const std::string& value)
{
    std::string line = command.example;
    // The spaces on both sides keep "-i" from matching the start of a longer option. An option
    // that the example lacks is simply appended below.
    if (const size_t start = line.find(' ' + option + ' '); start != std::string::npos) {
        // In "CMD -i 1 -o 2" with option "-i", start is 3, valueStart is 3 + 2 + 2 = 7 and end is
        // 8. Erasing 5 characters leaves "CMD -o 2", and the new value goes to the back as " -i
        // 9".
        const size_t valueStart = start + option.size() + 2;
        // A quoted value may hold spaces, so it ends after its closing quote. For an unquoted
        // value at the end of the line find() gives npos, and erase() then clamps the count to
        // what is left.
        const size_t end = line[valueStart] == '"' ? line.find('"', valueStart + 1) + 1 : line.find(' ', valueStart);
        line.erase(start, end - start);
    }
    return line + ' ' + option + ' ' + value;
}

/// The ids that have no name, up to a little beyond the last table.
std::vector<int> UnnamedIds()
{
    // A set, since several rows may share an id and the loop below needs nothing but membership.
    std::set<int> named;
    for (const CommandTable& table : GetCommandTables()) {
        for (const tag_sAlphaToNumeric& row : table.rows)
            named.insert(row.id);
    }
    std::vector<int> ids;
    // Starting at -1 and ending one past eCMD_PIP_LAST tries both edges of the range; gaps between
    // the tables are picked up on the way.
    for (int id = -1; id <= eCMD_PIP_LAST + 1; ++id) {
        if (!named.contains(id))
            ids.push_back(id);
    }
    return ids;
}

// The fixture is itself the unit, so tests call Ask and Ok directly and hand *this to the helpers.
// GoogleTest builds a new fixture for each test, so no test inherits the state that another left
// behind.
class EveryCommand : public testing::Test, protected Unit {
protected:
    EveryCommand() : Unit({.board3G = true, .speed = kSpeed, .bench = ShowSources()}) {}

    void SetUp() override
    {
        PowerOn();
        // Auto-save has to be off because the tests below create their FileWatch without the
        // auto-save exemption; a save in the background would count as a stray write.
        for (const char* line : {"AUTOSAVE -m 0", "PREVIEW -i 5 -t", "PREVIEW -i 1"})
            Ok(line);
    }
};

TEST_F(EveryCommand, HasAHelpFileWhoseExampleIsHandled)
{
    const std::vector<CommandHelp> commands = ReadCommandHelp(*this);
    // A fixed count, to be changed whenever a command's help is added or removed. The next check
    // compares it with the number of files in the folder, so a help file that yields no command is
    // noticed too.
    EXPECT_EQ(commands.size(), 142U);
    EXPECT_EQ(StampFiles("/var/mxr/help").size(), commands.size());

    for (const CommandHelp& command : commands) {
        SCOPED_TRACE(command.example);
        EXPECT_THAT(Ok(command.name + " --help"), testing::StartsWith(command.name + " - "));
        ASSERT_THAT(command.example, testing::StartsWith(command.name));

        Ok("PIPUNIT -m 0"); // the examples are in percent
        // The example need not succeed, since the unit's state may rule it out. It must merely get
        // past lookup and parsing, so just the four statuses that deny this count as failures.
        const int status = CheckedStatus(Ask(command.example));
        if (command.name.ends_with('>'))
            EXPECT_EQ(status, eERR_NO_RESPONSE);
        else
            EXPECT_THAT(status, Not(testing::AnyOf(eERR_NO_RESPONSE, eERR_CMD_NOT_FOUND, eERR_NOT_ALLOWED,
                                                   eERR_CMD_PARAM_ERROR)));
        // RESET sits among the other commands, so the loop has to wait here before it asks for the
        // next one.
        if (command.name == "RESET")
            WaitForReboot();
    }
}

TEST_F(EveryCommand, RefusesBadValuesOrTakesItsDefault)
{
    // These pass over an option that they cannot use, and go on with its default or with their other options.
    const std::set<std::string> lenient = {"DT",      "MCS",        "FANCTRL",   "SERIAL",    "RBACKGND", "IRBRT",
                                           "IRCNT",   "FRR -c",     "FRR -e",    "IR -c",     "IR -e",    "SPIR -c",
                                           "SPIR -e", "HDCP -o",    "EDID -n",   "IRES -n",   "ORES -n",  "IAR -r",
                                           "ISEL -f", "PREVIEW -f", "PIPREC -f", "PIPSAV -f", "TAKE -t"};

    Ok("AUTOACQ -m 0"); // only the commands may change anything
    FileWatch files(*this);
    for (const CommandHelp& command : ReadCommandHelp(*this)) {
        SCOPED_TRACE(command.name);
        // Asks with the example's own options, so the answer concerns what the example addresses.
        // A command without a query form gives "" both before and after, which makes the
        // comparison below pass.
        const auto state = [&] {
            return HasQueryForm(FindCommand(command.name)->id) ? Ask(command.example + " -?") : "";
        };
        // Options without a placeholder take no value and are skipped.
        for (const CommandHelp::Option& option : command.options) {
            if (option.placeholder.empty())
                continue;
            // The lenient set holds whole commands and single options: with "FRR -c" listed, -c of
            // FRR may be accepted, while its options that are not listed stay strict.
            const bool strict = !lenient.contains(command.name) && !lenient.contains(command.name + ' ' + option.name);
            // Read once for the whole series of bad values, so a change shows up per option, not
            // per value.
            const std::string before = state();
            for (const std::string& value : kBadValues) {
                const std::string line = ExampleWith(command, option.name, value);
                const bool accepted = CheckedStatus(Ask(line)) == eSUCCESS;
                // Even for lenient options the line still went through CheckedStatus, so the form
                // of the reply is checked in either case.
                EXPECT_FALSE(strict && accepted) << testing::PrintToString(line);
            }
            EXPECT_TRUE(!strict || state() == before) << option.name;
            // A strict option must leave the files alone even when its command is one that saves,
            // because each of its lines should have been refused.
            files.ExpectOnlyWritesOf(strict ? "" : command.name);
        }
        // Here the value stands without an option in front of it. A command that has no options is
        // sent as a query instead of being carried out, and in both cases just the form of the
        // reply matters.
        for (const std::string& value : kBadValues)
            CheckedStatus(Ask(command.name + (command.options.empty() ? " -? " : " ") + value));
        // The padding is blank, so the line is refused for its length alone and not for its
        // content.
        EXPECT_EQ(Status(command.example + std::string(200, ' ')), eERR_BUFFER_OVERFLOW);
        files.ExpectOnlyWritesOf(command.name);
    }
}

TEST_F(EveryCommand, IdsWithoutANameSurviveAnyOptions)
{
    Random random;
    FileWatch files(*this);
    for (const int id : UnnamedIds()) {
        for (int round = 0; round < 20; ++round) {
            // An id can stand in for a command's name. Half of the lines begin with plausible
            // options, so that a handler which first looks for an input, output or window gets
            // further.
            std::string line = std::to_string(id) + (random.OneIn(2) ? " -i 1 -o 1 -p 1" : "");
            // Adds up to four options; letters may repeat, also those given just above.
            for (int count = random.Between(0, 4); count > 0; --count) {
                line += StringPrintf(" -%c ", random.Pick("acdeimoprsv?"sv));
                line += random.OneIn(2) ? random.Pick(kBadValues) : random.Pick(kOddValues);
            }
            SCOPED_TRACE(testing::PrintToString(line));
            // No particular status is expected: silence or a properly ended reply is enough.
            CheckedStatus(Ask(line));
        }
    }
    files.ExpectNoWrites();
}

/// Makes lines that are mostly right, so that the bad ones meet a unit in every state.
class LineGenerator {
public:
    // Both references are shared with the test. Values are drawn partly from what the unit
    // answers, so a line depends on the state that earlier lines produced as well as on the random
    // sequence.
    LineGenerator(Unit& unit, Random& random) : m_unit(unit), m_random(random) {}

    std::string Line(const CommandHelp& command)
    {
        std::string line = command.name;
        // Options keep the order of the help file. Flags appear in about one line of six and
        // options with values in seven of eight, and Value() sees the line built so far.
        for (const CommandHelp::Option& option : command.options) {
            if (option.placeholder.empty() && m_random.OneIn(6))
                line += ' ' + option.name;
            else if (!option.placeholder.empty() && !m_random.OneIn(8))
                line += ' ' + option.name + ' ' + Value(command, option, line);
        }
        if (m_random.OneIn(8))
            line += " -?";
        if (m_random.OneIn(30))
            line += ' ' + m_random.Bytes(m_random.Below(60), "\n\x04");
        return line;
    }

private:
    // Tries its sources in order: now and then a bad or odd value, then the shown input, then a
    // path, and finally a number from the range the unit reports or the help file lists.
    std::string Value(const CommandHelp& command, const CommandHelp::Option& option, const std::string& lineSoFar)
    {
        if (m_random.OneIn(10))
            return m_random.OneIn(2) ? m_random.Pick(kBadValues) : m_random.Pick(kOddValues);

        // Most adjustments act only on an input that is shown.
        if (option.placeholder == "INPUT" && !command.name.ends_with("SEL") && !m_random.OneIn(3))
            return Field(m_unit.Ok(m_random.OneIn(2) ? "PREVIEW -?" : "PROGRAM -?"), "-i");
        if (option.placeholder == "PATH" && option.numbers.empty())
            return m_random.OneIn(2) ? "a" : "b";

        std::vector<double> numbers = option.numbers;
        // The limits may depend on the options already chosen, so the unit is asked once at least
        // one is in the line. Without a " --min " in the reply, the help file's numbers stand.
        if (lineSoFar != command.name && HasQueryForm(FindCommand(command.name)->id)) {
            const std::string reply = m_unit.Ask(lineSoFar + " -?");
            // The cut ends before the last " -e ", so the status is not mistaken for a limit.
            if (const size_t range = reply.find(" --min "); range != std::string::npos)
                numbers = NumbersIn(reply.substr(range, reply.rfind(" -e ") - range));
        }
        // This has to come before minmax, which needs at least one element.
        if (numbers.empty())
            return m_random.Pick(kOddValues);

        const auto [lowest, highest] = std::ranges::minmax(numbers);
        const double between = lowest + (highest - lowest) * m_random.Fraction();
        // The rounded value is listed twice to favour whole numbers. With limits 0 and 100 and a
        // fraction of 0.374, the choices are 0, 100, one of the listed numbers, 37 twice and 37.4.
        const double choices[] = {lowest, highest, m_random.Pick(numbers), std::round(between), std::round(between),
                                  between};
        // %g keeps six significant digits, so large values may be sent in exponent form.
        return StringPrintf("%g", m_random.Pick(choices));
    }

    Unit& m_unit;
    Random& m_random;
};

/// On sound hardware these may be refused, but have no reason to fail.
const std::set<std::string> kNeverFail = {"TAKE",     "OUTMODE",  "BACKGND", "OGM",     "PIPFULL", "PIPRST",
                                          "PIPHSIZE", "PIPVSIZE", "PIPHPOS", "PIPVPOS", "SAVE",    "PIPSAV"};

struct Variant {
    int model;
    bool board3G;
};

class RandomLines : public testing::TestWithParam<Variant> {};

INSTANTIATE_TEST_SUITE_P(, RandomLines,
                         testing::Values(Variant{301, false}, Variant{501, true}, Variant{502, false},
                                         Variant{502, true}));

TEST_P(RandomLines, LeaveAUnitThatSwitchesSavesAndStarts)
{
    constexpr int kLines = 2500;
    // Drawn commands from this set are kept one time in eight, to hold down the running time.
    const std::set<std::string> slow = {"LOGOSAVE", "LOGOLOAD", "MCS",    "SPIR",  "FRR",
                                        "DIAG",     "TESTFS",   "RGBCAL", "YUVCAL"};
    // Left out of the first pass, since after them the kNeverFail check would no longer be fair.
    const std::set<std::string> goBehindTheDrivers = {"FRW", "IW", "SPIW", "DT", "MCS"};

    Unit unit({.model = GetParam().model, .board3G = GetParam().board3G, .speed = kSpeed, .bench = ShowSources()});
    unit.PowerOn();
    // The seed depends on nothing but the variant, with the bool counting as 1: model 301 without
    // the board gives 301, model 502 with it gives 503.
    Random random(GetParam().model + GetParam().board3G);
    LineGenerator generator(unit, random);
    FileWatch files(unit, true);
    const std::vector<CommandHelp> commands = ReadCommandHelp(unit);

    const auto run = [&](int lines, bool anyCommand) {
        // A skipped draw does not lower the count, so the requested number of lines is really sent
        // unless a failure ends the loop.
        while (lines > 0 && !HasFailure()) {
            const CommandHelp& command = random.Pick(commands);
            if (command.name == "RESET" || (slow.contains(command.name) && !random.OneIn(8)) ||
                (goBehindTheDrivers.contains(command.name) && !anyCommand))
                continue;
            if (random.OneIn(20))
                unit.BenchRefusal(CablingRequest(random));

            const std::string line = random.OneIn(4) ? ShowCommand(random) : generator.Line(command);
            SCOPED_TRACE(testing::PrintToString(line));
            // Taken from the line, because ShowCommand may have replaced the command drawn above.
            const std::string name = line.substr(0, line.find(' '));
            // Settles what earlier lines wrote before a saving command runs, so their writes are
            // not credited to it. Other commands are not checked one by one but at the next such
            // point or at the end of the run.
            if (kWriters.contains(name))
                files.ExpectNoWrites();
            const std::string reply = unit.Ask(line);
            const int status = CheckedStatus(reply);
            if (!anyCommand && kNeverFail.contains(name)) {
                EXPECT_THAT(status, testing::AnyOf(eSUCCESS, eERR_CMD_PARAM_ERROR, eERR_OUT_OF_RANGE,
                                                   eERR_NOT_APPLICABLE, eERR_BUFFER_OVERFLOW));
            }
            if (name != "LDMP") {
                EXPECT_THAT(reply, Not(testing::ContainsRegex(" -?(nan|inf) ")));
            }
            if (kWriters.contains(name))
                files.ExpectOnlyWritesOf(name);
            --lines;
        }
        files.ExpectNoWrites();
    };
    run(kLines, false);
    ExpectSwitchingWorks(unit);

    // A shorter pass of 625 lines that also admits the commands left out before. Switching is
    // checked again after a save and a power cycle, so on a unit that has started from what this
    // pass left in its settings.
    run(kLines / 4, true);
    unit.Ok("SAVE");
    unit.PowerCycle();
    ExpectSwitchingWorks(unit);
}

} // namespace
