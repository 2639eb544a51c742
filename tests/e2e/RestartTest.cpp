// Once a command has answered that the unit restarts, the next start must find the files as that command left them.

#include "support/UnitTest.h"

#include <gmock/gmock.h>

#include <filesystem>

using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

namespace {

constexpr int kDebugPort = 9875;
constexpr const char* kRefused = " -e -9986\n";

/// Changes in memory, and lines that would write them. LOGOSAVE captures the test pattern: a source would be acquired
/// and saved again by the next start, whatever the reset left.
constexpr const char* kChanges[] = {"UNITID -i 3", "OTPM -o 1 -m 1", "IHUE -i 1 -h 30"};
constexpr const char* kSaves[] = {"SAVE", "OCSAV -o 1", "ICSAV -i 1 -f 30", "LOGOSAVE -l 2"};

/// The settings files that hold anything but a factory copy: each must equal the copy of its name in default/, or
/// else a template that the folder's default/ holds for it. What the maker sets has no copy.
std::vector<std::string> FilesNotFromTheFactory(const Unit& unit)
{
    namespace fs = std::filesystem;
    std::vector<std::string> differing;
    for (const fs::directory_entry& folder : fs::directory_iterator(unit.HostPath("/var/mxr/xml"))) {
        const fs::path defaults = folder.path() / "default";
        if (!fs::is_directory(defaults))
            continue;
        for (const fs::directory_entry& file : fs::directory_iterator(folder.path())) {
            if (!file.is_regular_file() || file.path().filename() == "Product.xml")
                continue;
            const std::string unitPath = "/var/mxr/xml/" + folder.path().filename().string() + "/";
            const std::string name = file.path().filename().string();
            const std::string text = unit.FileText(unitPath + name);
            bool factory = false;
            if (fs::exists(defaults / name)) {
                factory = text == unit.FileText(unitPath + "default/" + name);
            } else {
                for (const fs::directory_entry& copy : fs::directory_iterator(defaults))
                    factory = factory || text == unit.FileText(unitPath + "default/" + copy.path().filename().string());
            }
            if (!factory)
                differing.push_back(unitPath + name);
        }
    }
    return differing;
}

std::string Refusal(const std::string& line)
{
    return line.substr(0, line.find(' ')) + kRefused;
}

/// Each line that was answered before the restart was refused; the restart may cut off any of the replies.
void ExpectRefusedOrCut(Connection& connection, const std::vector<std::string>& lines)
{
    try {
        for (const std::string& line : lines)
            EXPECT_EQ(connection.ReadUntil('\x04'), Refusal(line));
    } catch (const ConnectionClosed&) {
    }
}

class Restart : public Unit502 {
protected:
    void ChangeEverything()
    {
        for (const char* change : kChanges)
            Ok(change);
    }

    void ExpectFactoryNew()
    {
        EXPECT_THAT(FilesNotFromTheFactory(*this), IsEmpty());
        EXPECT_FALSE(HasFile("/mnt/nand/logo/Logo2.bin"));
        EXPECT_EQ(Field(Ok("UNITID -?"), "-i"), "25");
        EXPECT_THAT(Ok("ICLIST"), Not(HasSubstr(" 30 ")));
    }
};

TEST_F(Restart, LinesBehindAFactoryResetInTheSameWriteChangeNothing)
{
    ChangeEverything();
    Connection debug = Connect(kDebugPort);
    std::string write = "RESET -f\n";
    std::vector<std::string> late;
    for (const char* save : kSaves) {
        write += std::string(save) + '\n';
        late.emplace_back(save);
    }
    write += "UNITID -?\n";
    late.emplace_back("UNITID -?");
    debug.Send(write);

    EXPECT_EQ(debug.ReadUntil('\x04'), "RESET -e 0\n");
    ExpectRefusedOrCut(debug, late);
    WaitForReboot();
    ExpectFactoryNew();
}

TEST_F(Restart, LinesOfOtherChannelsAfterAFactoryResetChangeNothing)
{
    ChangeEverything();
    Connection debug = Connect(kDebugPort);
    Connection other = Connect();
    EXPECT_EQ(debug.Ask("RESET -f"), "RESET -e 0\n");
    for (const char* save : kSaves) {
        try {
            EXPECT_EQ(other.Ask(save), Refusal(save));
        } catch (const ConnectionClosed&) {
            break;
        }
    }
    WaitForReboot();
    ExpectFactoryNew();
}

TEST_F(Restart, ALineBehindARebootNeitherSavesNorAnswersFromMemory)
{
    Ok("UNITID -i 3");
    Connection debug = Connect(kDebugPort);
    debug.Send("RESET -s\nSAVE\nUNITID -?\n");
    EXPECT_EQ(debug.ReadUntil('\x04'), "RESET -e 0\n");
    ExpectRefusedOrCut(debug, {"SAVE", "UNITID -?"});
    WaitForReboot();
    EXPECT_EQ(Field(Ok("UNITID -?"), "-i"), "25");
}

} // namespace
