/*
 * Tests the simulator itself: its command line, the bench requests that change the simulated
 * hardware, the confinement of files to a root folder, and the way it ends if it cannot start. The
 * board tests call the code directly, while the last group launches a whole unit and judges it by
 * its exit status and output. In that group a port has to be occupied before the launch, and the
 * object that holds it must live until the unit has reacted.
 */
#include "board/FPGA.h"
#include "platform/Process.h"
#include "sim/SimulatedUnit.h"
#include "support/BoardTest.h"
#include "support/UnitTest.h"
#include "util/Files.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <netinet/in.h>

namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::Not;

TEST(CommandLine, RefusesWhatItCannotUse)
{
    // Covers a missing root, an option without its value, an unknown model or option, and numbers
    // that cannot be used. An offset of 30000 would move port 40961 to 70961, beyond the highest
    // port, 65535.
    const std::vector<std::string> cases[] = {
        {},
        {"--root"},
        {"--root", "r", "--model", "302"},
        {"--root", "r", "--speed", "0"},
        {"--root", "r", "--speed", "nan"},
        {"--root", "r", "--port-offset", "30000"},
        {"--root", "r", "--port-offset", "1x"},
        {"--root", "r", "--fast"},
    };
    for (const auto& arguments : cases)
        EXPECT_THROW(sim::ParseOptions(arguments), std::invalid_argument) << testing::PrintToString(arguments);
}

class SmallBoard : public BoardTest {
protected:
    SmallBoard() : BoardTest(sim::Model::Mxr301) {}
};

TEST_F(SmallBoard, NothingLeadsOutOfTheRootFolder)
{
    // Steps above the root are dropped and a relative name starts at the root, so both files end
    // up directly inside it.
    EXPECT_EQ(WriteFileAtomically("/../../escape", "a"), 0);
    EXPECT_EQ(WriteFileAtomically("../relative", "b"), 0);
    EXPECT_EQ(FileText("/escape") + FileText("/relative"), "ab");

    // The program is not run: the call fails and no file appears, but the journal records the
    // command with its arguments.
    EXPECT_NE(RunProgram({{"/usr/bin/touch", HostPath("/touched")}}), 0);
    EXPECT_FALSE(HasFile("/touched"));
    EXPECT_THAT(Bench("journal"), Contains("/usr/bin/touch " + HostPath("/touched")));
}

TEST_F(SmallBoard, TheBenchRefusesWhatCannotBeDone)
{
    // Beside malformed requests, these name things the board does not have. Input 7 is missing on
    // this model, and SDI belongs to input 9, which in turn takes nothing else.
    for (const char* request :
         {"", "dance", "plug 1 dvi 1024x768 @60", "plug 7 rgb 1024x768 @60", "plug 5 sdi PAL (576i)",
          "plug 9 rgb 1024x768 @60", "plug 1 cvbs 1024x768 @60", "plug 1 rgb Invalid Signal", "plug 1 rgb", "unplug 10",
          "sink program maybe", "temp hot", "temp 35 36", "fault spi", "edid 9", "registers", "registers cpu", "bank 3",
          "vxp mezz"})
        EXPECT_THROW(Bench(request), sim::BenchError) << request;
}

TEST_F(SmallBoard, ShowsTheRegistersOfTheFittedWindowsThatHoldAValue)
{
    ASSERT_EQ(GetFPGA()->DebugWrite(0x0312, 0xABCD), 0);
    // The write reports success although the window is not fitted, so only the listing below tells
    // the two apart.
    ASSERT_EQ(GetFPGA()->DebugWrite(0x1312, 0x1234), 0); // the preview board's window, which this model lacks
    const sim::Lines registers = Bench("registers fpga");
    EXPECT_THAT(registers, Contains("0312 ABCD"));
    EXPECT_THAT(registers, Not(Contains(HasSubstr("1312 "))));
    // Zero takes the register out of the listing again, as only registers with a value are shown.
    ASSERT_EQ(GetFPGA()->DebugWrite(0x0312, 0), 0);
    EXPECT_THAT(Bench("registers fpga"), Not(Contains(HasSubstr("0312 "))));

    // A bank that was never used reads as all zeros, whichever it is.
    EXPECT_THAT(Bench("bank 0"), testing::ElementsAre(testing::StartsWith("chunks 0 hash ")));
    EXPECT_EQ(Bench("bank 0"), Bench("bank 2"));
}

TEST_F(SmallBoard, AStickFromAReadOnlyFolderNeedsNoRights)
{
    namespace fs = std::filesystem;
    const std::string folder = HostPath("/stick/MXR");
    sim::WriteHostFile(folder + "/MXR.tar.gz", "package");
    // Without this right a folder's content cannot be changed. A copy that took over the
    // permissions as they are could not be filled by an ordinary user.
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_NO_THROW(Bench("usb " + HostPath("/stick")));
    // Given back at once, because the folder could not be emptied without it.
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);

    // Only root could fill or empty the copy otherwise.
    EXPECT_NE(fs::status(HostPath("/bench/usb-stick/MXR")).permissions() & fs::perms::owner_write, fs::perms::none);
}

TEST(Simulator, APortInUseEndsItWithAMessage)
{
    Unit unit;
    const Listener squatter(unit.Port(9875));
    unit.Launch();
    EXPECT_EQ(unit.WaitForExit(), 1);
    EXPECT_THAT(unit.Output(), HasSubstr("cannot listen on port " + std::to_string(unit.Port(9875))));
    EXPECT_FALSE(unit.HasFile("/proc/mounts")) << "the folder may be that of the unit which has the port";
}

TEST(Simulator, SoDoesTheDiscoveryPortInUse)
{
    Unit unit;
    const Descriptor squatter(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    // Ports and addresses are stored in network byte order, hence the conversions. The socket is a
    // datagram one, since a TCP listener on the same number would not be in its way.
    const sockaddr_in address{AF_INET, htons(unit.Port(40961)), {htonl(INADDR_LOOPBACK)}, {}};
    ASSERT_EQ(bind(squatter.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    unit.Launch();
    EXPECT_EQ(unit.WaitForExit(), 1);
    EXPECT_THAT(unit.Output(), HasSubstr("cannot listen on port " + std::to_string(unit.Port(40961))));
}

TEST(Simulator, ATestUnitMovesToAnotherOffsetWhenAPortIsTaken)
{
    Unit unit;
    // Has to be read before PowerOn, which may choose another offset.
    const int taken = unit.PortOffset();
    const Listener squatter(unit.Port(9876));
    // Unlike Launch in the tests above, this tries again with another offset. The output still
    // holds the message of the first attempt, with the old offset added to 9876.
    unit.PowerOn();
    EXPECT_NE(unit.PortOffset(), taken);
    EXPECT_EQ(unit.Status("UNITID -?"), 0);
    EXPECT_THAT(unit.Output(), HasSubstr("cannot listen on port " + std::to_string(taken + 9876)));
}

TEST(Simulator, ABadBenchFileEndsItWithTheLine)
{
    // The first line is valid, so the message must quote the second one, where SDI is plugged into
    // an input that does not take it.
    Unit unit({.bench = {"temp 40", "plug 1 sdi PAL (576i)"}});
    unit.Launch();
    EXPECT_EQ(unit.WaitForExit(), 1);
    EXPECT_THAT(unit.Output(), HasSubstr("plug 1 sdi PAL (576i): input 9 takes SDI"));
}

} // namespace
