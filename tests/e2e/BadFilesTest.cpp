// Settings files that are cut short or garbled.

#include "cmd/AlphaToNumericLUT.h"
#include "support/Show.h"
#include "util/Text.h"

#include <gmock/gmock.h>

namespace {

// Ends in a slash, so folder names are appended as they are.
constexpr const char* kHome = "/var/mxr/";

/// Gives one element another value, and leaves the document well-formed.
void GarbleValue(std::string& text, Random& random)
{
    // "0" is listed twice to come up more often. "<a/>" puts an element where a value belongs and
    // is closed in itself, so the document stays well-formed.
    static const std::string kValues[] = {"",
                                          "0",
                                          "0",
                                          "1",
                                          "2",
                                          "3",
                                          "7",
                                          "10",
                                          "-1",
                                          "255",
                                          "4000",
                                          "65535",
                                          "-32768",
                                          "2147483647",
                                          "-2147483648",
                                          "4294967295",
                                          "1e-30",
                                          "1e30",
                                          "-1e30",
                                          "1e99",
                                          "nan",
                                          "inf",
                                          "x",
                                          "%s%n",
                                          "<a/>",
                                          std::string(5000, '9')};

    // Takes the first closing tag after a random place and the last '>' before it. In "<a>12</a>"
    // end is 5 and start is 2, so the two characters from 3 on are replaced. Past the last closing
    // tag nothing is found and the text stays as it was.
    const size_t end = text.find("</", random.Below(text.size()));
    const size_t start = text.rfind('>', end);
    // Between two closing tags that touch, the length is zero and the value is inserted there as
    // stray text.
    if (end != std::string::npos && start != std::string::npos)
        text.replace(start + 1, end - start - 1, random.Pick(kValues));
}

std::string Garbled(std::string text, Random& random)
{
    const size_t at = random.Below(text.size());
    // Five of the twelve draws damage the file as raw bytes; the other seven keep its structure
    // and garble one to twelve values, which gets past the XML parser and reaches the code that
    // uses them.
    switch (random.Below(12)) {
    case 0:
        return text.substr(0, at);
    case 1:
        // Either an empty file or noise as long as the original.
        return random.Bytes(random.OneIn(2) ? 0 : text.size());
    case 2:
        // Near the end fewer than four bytes are left to replace, so the text may grow by up to
        // three.
        return text.replace(at, 4, random.Bytes(4));
    case 3:
        return text.erase(at, random.Below(200));
    case 4:
        return text.substr(0, at).append(text.size() - at, '\0'); // blocks that never reached the flash
    default:
        for (int count = random.Between(1, 12); count > 0; --count)
            GarbleValue(text, random);
        return text;
    }
}

/// Has the unit write a file of each kind, and returns all that it reads at start-up or on a recall.
std::map<std::string, std::string> SaveEverything(Unit& unit)
{
    // The sources come first, so that the inputs have a signal when their configurations are
    // saved.
    for (const std::string& request : ShowSources())
        unit.Bench(request);
    // Each input is put on preview before ICSAV stores it.
    for (const int input : {1, 2, 3, 4, 5, 6, 9}) {
        unit.Ok(StringPrintf("PREVIEW -i %d -t", input));
        unit.Ok(StringPrintf("ICSAV -i %d", input));
    }
    // The order matters: the PIPSAV lines run in output mode 2, mode 1 is set again after them,
    // and SAVE comes last so that it stores the final state.
    for (const char* line : {"OCSAV -o 1", "RGBCAL -d 1 -s", "YUVCAL -d 2 -s", "OUTMODE -m 2", "PIPSAV -p 1 -f 1",
                             "PIPSAV -p 2 -f 2", "OUTMODE -m 1", "SAVE"})
        unit.Ok(line);

    // Keeps the text and not just the stamps, since the test writes these files back in each
    // round.
    std::map<std::string, std::string> files;
    for (const char* folder : {"xml", "cal"}) {
        for (const auto& [path, stamp] : unit.StampFiles(kHome + std::string(folder)))
            files[path] = unit.FileText(path);
    }
    return files;
}

void ExpectQueriesAnswerNumbers(Unit& unit)
{
    // The queries name the input that is on program, so the replies deal with one that is in use.
    const std::string input = Field(unit.Ok("PROGRAM -?"), "-i");
    for (const CommandTable& table : GetCommandTables()) {
        for (const tag_sAlphaToNumeric& row : table.rows) {
            if (HasQueryForm(row.id) && row.name != std::string_view("TECHNUM")) {
                // An error is an acceptable answer here. The spaces in the pattern confine it to
                // whole values, so a word that merely contains "inf" does not match.
                EXPECT_THAT(unit.Ask(StringPrintf("%s -? -i %s -o 1 -p 1 -l 1", row.name, input.c_str())),
                            testing::Not(testing::ContainsRegex(" -?(nan|inf) ")));
            }
        }
    }
}

// The parameter is the model and also seeds the random sequence.
class BadFiles : public testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(, BadFiles, testing::Values(301, 502));

TEST_P(BadFiles, TheUnitStartsAndRunsAShowWithoutRewritingThem)
{
    Unit unit({.model = GetParam(), .board3G = true, .speed = 200});
    unit.PowerOn();
    // Saved once from a healthy unit. Each round damages these texts afresh, so damage does not
    // pile up from round to round.
    const std::map<std::string, std::string> files = SaveEverything(unit);

    Random random(GetParam());
    for (int round = 0; round < 10 && !HasFailure(); ++round) {
        SCOPED_TRACE(round);
        for (int input = 1; input <= 9; ++input) // nothing for auto-save to save
            unit.BenchRefusal(StringPrintf("unplug %d", input));
        // The files are swapped while the unit is off, so what it reads next is the damaged set.
        unit.PowerCut();
        for (const auto& [path, text] : files) {
            const bool factoryCopy = path.find("/default/") != std::string::npos;
            // Factory copies stay intact three times out of four, so both a start that can fall
            // back on them and one that cannot are covered. The other files are garbled in every
            // round.
            unit.PutFile(path, factoryCopy && !random.OneIn(4) ? text : Garbled(text, random));
        }
        // Taken after the files are put in place and before power returns, so a difference later
        // on comes from the start or the queries.
        Sandbox::FileStamps before = unit.StampFiles(kHome + std::string("xml"));

        unit.PowerOn();
        ExpectQueriesAnswerNumbers(unit);
        Sandbox::FileStamps after = unit.StampFiles(kHome + std::string("xml"));
        for (Sandbox::FileStamps* stamps : {&before, &after}) // a logo without its frame is struck out
            stamps->erase("/var/mxr/xml/logo/LogoSettings.xml");
        // Compares whole maps, so a file that was added or removed fails as well as one that was
        // rewritten.
        EXPECT_EQ(after, before);

        if (random.OneIn(2))
            unit.Ok("AUTOACQ -m 0"); // the stored timings are used as they are
        for (const std::string& request : ShowSources())
            unit.Bench(request);
        // Mixes commands with use of the front panel in about a quarter of the steps, so that the
        // values read from the damaged files are really put to work.
        for (int step = 0; step < 100; ++step) {
            unit.Ask(ShowCommand(random));
            if (random.OneIn(4))
                UsePanel(unit, random);
        }
        // Asked again because the show may have computed new values from bad ones that were
        // harmless at start-up.
        ExpectQueriesAnswerNumbers(unit);
        ExpectSwitchingWorks(unit);
    }
}

} // namespace
