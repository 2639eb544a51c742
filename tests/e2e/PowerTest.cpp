// Power cuts in the middle of every kind of save.

#include "support/Random.h"
#include "support/UnitTest.h"

#include <array>

namespace {

// Cuts the power at random moments of a save and checks what the next start makes of it. Each row
// of kSaves becomes one PowerCuts test. The test first makes both saves undisturbed, to record the
// two contents, the replies that go with them and the time a save takes, and then judges what each
// cut leaves against those records. OtherSettings and Leftovers look at what lies around the saved
// file. The last test needs no timing: it plants unfinished files by hand and starts the unit
// twice.
constexpr int kCutsPerSave = 20;

// One kind of save. The name becomes part of a test's name, so it must be unique and made of
// letters, digits or underscores.
struct Save {
    const char* name;
    std::vector<const char*> preparation; ///< after every start
    std::array<const char*, 2> changes;   ///< each gives the file another content
    const char* command;
    const char* file;
    const char* query; ///< shows what the unit has read from the file
};

const Save kSaves[] = {
    {"SAVE", {}, {"TRNTIME -s 2", "TRNTIME -s 11.5"}, "SAVE", "/var/mxr/xml/system/SystemSettings.xml", "TRNTIME -?"},
    {"ICSAV",
     {"PREVIEW -i 5"},
     {"IBRT -i 5 -b 80", "IBRT -i 5 -b 112.5"},
     "ICSAV -i 5",
     "/var/mxr/xml/input/InputSettings5.xml",
     "IBRT -i 5 -?"},
    {"OCSAV",
     {},
     {"OGM -o 1 -g 2", "OGM -o 1 -g 1.25"},
     "OCSAV -o 1",
     "/var/mxr/xml/output/OutputSettings1.xml",
     "OGM -o 1 -?"},
    {"PIPSAV",
     {"OUTMODE -m 2", "PIPUNIT -m 0"},
     {"PIPHSIZE -p 1 -w 50", "PIPHSIZE -p 1 -w 62.5"},
     "PIPSAV -p 1 -f 3",
     "/var/mxr/xml/pip/PipSettings3.xml",
     "PIPLIST"},
    {"LOGOSAVE",
     {"OTPM -o 1 -m 1"},
     {"OTPT -o 1 -t 2", "OTPT -o 1 -t 3"},
     "LOGOSAVE -l 1",
     "/mnt/nand/logo/Logo1.bin",
     "LOGOSTAT -l 1 -?"},
};

/// The other files that hold settings, without what an interrupted save leaves behind.
std::map<std::string, std::string> OtherSettings(const Unit& unit, const Save& save)
{
    std::map<std::string, std::string> files;
    for (const auto& [path, stamp] : unit.StampFiles("/var/mxr/xml")) {
        // InputSettings5.xml.tmp does not end in .xml, so such a file is left to Leftovers. The
        // logo's file lies outside this tree, so for LOGOSAVE no settings file is exempt.
        if (path != save.file && path.ends_with(".xml"))
            files[path] = unit.FileText(path);
    }
    return files;
}

/// What interrupted writes left in the folders of stored files.
std::vector<std::string> Leftovers(const Unit& unit)
{
    std::vector<std::string> found;
    for (const char* folder : {"/var/mxr/xml", "/var/mxr/cal", "/mnt/nand/logo", "/etc/network"}) {
        for (const auto& [path, stamp] : unit.StampFiles(folder)) {
            if (path.ends_with(".tmp"))
                found.push_back(path);
        }
    }
    return found;
}

class PowerCuts : public testing::TestWithParam<Save> {};

INSTANTIATE_TEST_SUITE_P(, PowerCuts, testing::ValuesIn(kSaves), [](const auto& test) { return test.param.name; });

TEST_P(PowerCuts, LeaveTheOldFileOrTheNewAndAUnitThatStarts)
{
    const Save& save = GetParam();
    Unit unit({.model = 301, .speed = 500, .bench = {"plug 5 dvi 1280x720p @60"}});
    // The preparation is repeated because a cut drops what was set but not saved. Without it, the
    // save and the query could run in another state than the one in which the replies were
    // recorded.
    const auto start = [&] {
        unit.PowerOn();
        for (const char* line : save.preparation)
            unit.Ok(line);
    };

    // The smallest picture keeps the logo's transfers short.
    unit.PowerOn();
    for (const char* line : {"ORES -o 1 -f \"640x480 @60\"", "OCSAV -o 1", "AUTOSAVE -m 0", "SAVE"})
        unit.Ok(line);
    unit.PowerCut();
    start();

    std::array<std::string, 2> contents;
    std::array<std::string, 2> replies;
    // Starts as an upper limit, so that the minimum below ends as the time of the quicker save.
    RealClock::duration saveTime = kPatience;
    for (const size_t i : {0, 1}) {
        unit.Ok(save.changes[i]);
        const RealClock::time_point begin = RealClock::now();
        unit.Ok(save.command);
        saveTime = std::min(saveTime, RealClock::now() - begin);
        contents[i] = unit.FileText(save.file);
        replies[i] = unit.Ok(save.query);
    }
    ASSERT_TRUE(contents[0] != contents[1]);
    const auto others = OtherSettings(unit, save);

    Random random;
    // The loop above saved changes[1] last, so that is the content in the file now.
    size_t held = 1;
    for (int cut = 0; cut < kCutsPerSave; ++cut) {
        SCOPED_TRACE(cut);
        // Sets the content that the file does not hold, or old and new could not be told apart.
        // With held at 1 this gives changes[0]; if the cut comes too early, held stays 1 and the
        // next round tries the same change again.
        unit.Ok(save.changes[1 - held]);
        Connection client = unit.Connect();
        // The answer shows that the unit already serves this connection, so the wait below
        // measures the save and not the connecting.
        client.Ask("UNITID -?");
        client.Send(std::string(save.command) + '\n');
        // If the quicker save took 40 ms, this waits for a random fraction of 50 ms, which lets
        // some cuts fall behind the save. A reply ends the wait early.
        WaitReadable(client.Fd(), std::chrono::duration_cast<Duration>(saveTime * 1.25 * random.Fraction()));
        const bool answered = WaitReadable(client.Fd(), 0s);
        unit.PowerCut();

        const std::string content = unit.FileText(save.file);
        // The new content passes without a reply too, since the cut may fall between the write and
        // the answer. The old content passes only if no reply had come. Anything else, such as
        // half a file, ends the test, because held could not name it.
        ASSERT_TRUE(content == contents[1 - held] || (content == contents[held] && !answered));
        held = content == contents[0] ? 0 : 1;

        start();
        // The change in memory went with the power, so this reply must match the content found in
        // the file.
        EXPECT_EQ(unit.Ok(save.query), replies[held]);
        EXPECT_EQ(OtherSettings(unit, save), others);
        EXPECT_EQ(Leftovers(unit), std::vector<std::string>{});
    }
}

// The files are planted while the unit is off. TRNTIME tells which system file a start has read:
// the old one gives savedTime, the whole new one beside it the 4 set below.
TEST(InterruptedWrites, AreRemovedAtTheNextStartAndNeverTakenForTheFiles)
{
    constexpr const char* kSystemSettings = "/var/mxr/xml/system/SystemSettings.xml";
    Unit unit({.model = 301, .speed = 500});
    unit.PowerOn();
    const std::string saved = unit.FileText(kSystemSettings);
    const std::string savedTime = unit.Ok("TRNTIME -?");
    unit.Ok("TRNTIME -s 4");
    unit.Ok("SAVE");
    const std::string unfinished = unit.FileText(kSystemSettings);
    unit.PowerCut();

    // A cut before the rename leaves the whole new file beside the old one; a calibration's first save, only the new.
    unit.PutFile(kSystemSettings, saved);
    unit.PutFile(std::string(kSystemSettings) + ".tmp", unfinished);
    const std::vector<std::string> files = {
        "/var/mxr/xml/input/InputSettings30.xml", "/var/mxr/xml/output/OutputSettings1.xml",
        "/var/mxr/xml/pip/PipSettings3.xml", "/var/mxr/xml/logo/LogoSettings.xml", "/etc/network/interfaces"};
    std::map<std::string, std::string> contents;
    for (const std::string& file : files) {
        contents[file] = unit.FileText(file);
        unit.PutFile(file + ".tmp", contents[file].substr(0, contents[file].size() / 2));
    }
    unit.PutFile("/var/mxr/cal/RGBADC1.cal.tmp", "1\n2\n3\n4\n5\n6\n");
    unit.PutFile("/mnt/nand/logo/Logo2.bin.tmp", std::string(1024, '\x55'));
    // Five halves and the temporary files of the system settings, the calibration and the logo
    // make 8. Finding them here gives the empty lists below their meaning: the files were there
    // and have been removed.
    ASSERT_EQ(Leftovers(unit).size(), files.size() + 3);

    // The second start shows that the first left nothing behind that a later one would still take
    // up.
    for (int start = 0; start < 2; ++start) {
        unit.PowerOn();
        EXPECT_EQ(Leftovers(unit), std::vector<std::string>{});
        EXPECT_EQ(unit.FileText(kSystemSettings), saved);
        for (const std::string& file : files)
            EXPECT_EQ(unit.FileText(file), contents[file]) << file;
        // No finished calibration file was planted, so one found here could only come from the
        // temporary file.
        EXPECT_FALSE(unit.HasFile("/var/mxr/cal/RGBADC1.cal"));
        EXPECT_EQ(unit.Ok("TRNTIME -?"), savedTime);
        unit.PowerCut();
    }
}

} // namespace
