/*
 * Sends text commands to a whole unit and checks the replies, the settings kept over a restart and
 * the effects outside, such as output pictures, programs run, registers, files and datagrams. The
 * fixture given to TEST_F sets the model, and with it the inputs, outputs and limits that the
 * expected replies assume. Command lines go to the unit itself, while Bench acts on its
 * surroundings: it plugs sources, raises faults and reads back hardware state. Steps within a test
 * build on each other, since a setting, a SAVE or a fault stays in force for the lines after it.
 * Effects that may come later than the reply are polled through Eventually.
 */
#include "support/Transcript.h"
#include "support/UnitTest.h"

#include <gmock/gmock.h>

#include <arpa/inet.h>
#include <filesystem>
#include <sys/socket.h>

using testing::Contains;
using testing::ContainsRegex;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using namespace std::string_literals;

namespace {

// Sends the lines in list order, so a later one may build on an earlier one. A mismatch prints the
// command and the loop goes on, so one run shows all the wrong codes in a list.
void ExpectStatus(Unit& unit, int status, std::initializer_list<const char*> lines)
{
    for (const char* line : lines)
        EXPECT_EQ(unit.Status(line), status) << line;
}

/// The journal's lines from the command on.
std::vector<std::string> ProgramsRunBy(Unit& unit, const std::string& line)
{
    // The journal holds the entries of earlier commands too, so its length is taken first and that
    // many entries are skipped afterwards. This needs a journal that does not shrink while the
    // command runs; otherwise the start iterator would lie past the end.
    const size_t before = unit.Bench("journal").size();
    unit.Ask(line);
    const std::vector<std::string> journal = unit.Bench("journal");
    return {journal.begin() + before, journal.end()};
}

// Polls because a picture may change only after the command has been answered. Tests that compare
// Picture directly demand more: there the picture must be right as soon as the reply is in.
bool Shows(Unit& unit, const std::string& output, const std::string& picture)
{
    return Eventually([&] { return Picture(unit, output) == picture; });
}

/// Puts input 5 on program and input 6 on preview.
void ShowTwoSources(Unit& unit, const std::string& programKind = "dvi")
{
    unit.Bench("plug 5 " + programKind + " 1280x720p @60");
    unit.Bench("plug 6 dvi 1024x768 @60");
    // Input 5 must be on air before ISEL is sent, so that input 6 ends up on the preview and does
    // not take the program's place.
    PutOnAir(unit, 5);
    unit.Ok("ISEL -i 6");
}

/// Sends a datagram that wants no answer and then a request, until the answer comes.
std::string Discover(const Unit& unit)
{
    const Descriptor client(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    // Port and address go in network byte order, and the braces rely on the member order family,
    // port, address, padding. Port translates the unit's port number into the one to use on the
    // loopback interface.
    const sockaddr_in address{AF_INET, htons(unit.Port(40961)), {htonl(INADDR_LOOPBACK)}, {}};
    // Datagrams can be lost or arrive before the unit listens, so each round sends all three again
    // and then waits up to a second. The request comes last, so it has to be answered with the
    // other traffic ahead of it.
    Eventually([&] {
        for (const std::string_view datagram : {"", "hello?", "?anybody"}) {
            sendto(client.Get(), datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&address),
                   sizeof address);
        }
        return WaitReadable(client.Get(), 1s);
    });
    char reply[512];
    // Does not block if no answer ever came: recv then returns -1, which is raised to 0 and gives
    // an empty string. The length is passed on explicitly because the reply contains NUL bytes, at
    // which a plain C string would end.
    const ssize_t length = recv(client.Get(), reply, sizeof reply, MSG_DONTWAIT);
    return {reply, static_cast<size_t>(std::max<ssize_t>(length, 0))};
}

// Works in three steps: accepted values, refused values, then SAVE and a power cycle before
// everything is read back. The refused lines stand before the SAVE, so a value that slipped
// through would show up at the end; UNITID, for example, must still read 32 after the refused 33.
TEST_F(Unit502, PreferencesAreStoredAndReported)
{
    ExpectStatus(*this, 0,
                 {"TRNTIME -s 12",     "AUTOSAVE -m 0",         "AUTOCFG -m 1",          "CONTEXT -m 0",
                  "AUTOACQ -m 2",      "VFDBRT -b 8",           "PIPUNIT -m 0",          "IADJ -p 1",
                  "UNITID -i 32",      "ORVANEIP -s 010.0.0.2", "SERIAL -b 2 -p 7 -h 1", "RBACKGND -r 300 -g 20",
                  "BACKGND -o 2 -b 4", "BACKGND -o 3 -b 2",     "IMAP -i 9 -f 64",       "HDCP -i 8 -m 1",
                  "HDCP -o 3 -m 1",    "CBLEQ -i 0 -c 7",       "CBLEQ -i 6 -c 15",      "OMSG -m 1",
                  "CALMODE -m 1"});
    // These two are read before the power cycle because they are not kept over it: both were set
    // to 1 and read 0 in the final table.
    ExpectReplies(*this,
                  {{"OMSG -?", "OMSG -m 1 --min 0 --max 1 -e 0"}, {"CALMODE -?", "CALMODE -m 1 --min 0 --max 1 -e 0"}});
    EXPECT_THAT(Bench("journal"), Contains("killall seriald"));

    // None of these changes anything.
    ExpectStatus(*this, -8999,
                 {"TRNTIME -s 12.5",   "AUTOSAVE -m 2",          "AUTOACQ",   "VFDBRT -b 0",    "IADJ -p 2",
                  "UNITID -i 33",      "ORVANEIP -s 10.0.0.256", "SERIAL -?", "BACKGND --list", "BACKGND -o 1 -b 3",
                  "BACKGND -o 3 -b 3", "IMAP -i 2 -f 65",        "HDCP -m 1", "HDCP -i 8",      "HDCPSTAT -i 5",
                  "CBLEQ -i 3 -c 4",   "CBLEQ -i 5 -c 16",       "RESET",     "RESET --list",   "TECHNUM",
                  "LOCKOUT -m 3",      "OUTMODE -m 0",           "OSRC -s 2", "CONMODE -m 2",   "DHCP"});
    // The code for a bad value depends on the command and the argument, so lines cannot be moved
    // freely between the lists. AUTOSAVE -m 2 gives -8999 but PIPUNIT -m 2 gives -9999, and CBLEQ
    // gives -8999 for setting 16 but -9998 for input 9.
    ExpectStatus(*this, -9999,
                 {"PIPUNIT -m 2", "BLACK -m 2", "SERIAL -b 9", "FANCTRL", "IMAP -i 10 -f 3", "HDCP -i 4 -m 0",
                  "HDCPSTAT -o 5 -?", "TEMP", "ASSY", "SYSNAME", "ESTATUS -m 1"});
    ExpectStatus(*this, -9998, {"CBLEQ -c 3", "CBLEQ -i 9 -c 3"});

    Ok("SAVE");
    PowerCycle();
    // Some values differ from what was sent although the command answered 0: RBACKGND -r 300
    // exceeds 255 and reads 0, and SERIAL -p 7 exceeds 4 and reads 0. Outputs share a background
    // in pairs, so what was set on 2 is read on 1 and what was set on 3 is read on 4. CBLEQ -i 0
    // sets all inputs, hence 7 on input 8, while input 6 keeps the 15 sent after it.
    ExpectReplies(*this, {
                             {"TRNTIME -?", "TRNTIME -s 12.0 --min 0.00 --max 12.00 -e 0"},
                             {"AUTOSAVE -?", "AUTOSAVE -m 0 --min 0 --max 1 -e 0"},
                             {"AUTOCFG -?", "AUTOCFG -m 1 --min 0 --max 1 -e 0"},
                             {"CONTEXT -?", "CONTEXT -m 0 --min 0 --max 1 -e 0"},
                             {"AUTOACQ -?", "AUTOACQ -m 2 --min 0 --max 2 -e 0"},
                             {"AUTOACQ --list", "0:\"AllOff\"\n1:\"All On\"\n2:\"Input\"\nAUTOACQ -e 0"},
                             {"VFDBRT -?", "VFDBRT -b 8 --min 1 --max 8 -e 0"},
                             {"PIPUNIT -?", "PIPUNIT -m0 -e 0"},
                             {"BLACK -?", "BLACK -m0 --min0 --max1 -e 0"},
                             {"IADJ -?", "IADJ -p 1 --min 0 --max 1 -e 0"},
                             {"UNITID -?", "UNITID -i 32 --min 1 --max 32 -e 0"},
                             {"ORVANEIP -?", "ORVANEIP -s 010.0.0.2 -e 0"},
                             {"SERIAL -h -b -?", "SERIAL -b 2 --min 0 --max 3 -e 0"},
                             {"SERIAL -p -?", "SERIAL -p 0 --min 0 --max 4 -e 0"},
                             {"SERIAL -h -?", "SERIAL -h 1 --min 0 --max 1 -e 0"},
                             {"RBACKGND -?", "RBACKGND -r 0 -g 20 -b 75 --min 0 --max 255 -e 0"},
                             {"BACKGND -o 1 -?", "BACKGND -o 1 -b 4 --min 1 --max 4 -e 0"},
                             {"BACKGND -o 4 -?", "BACKGND -o 4 -b 2 --min 1 --max 4 -e 0"},
                             {"BACKGND -o 1 --list", "1:\"Black\"\n2:\"Gray\"\n4:\"Custom\"\nBACKGND -e 0"},
                             {"IMAP -i 9 -?", "IMAP -i 9 -f 64 --min 1 --max 64 -e 0"},
                             {"HDCP -i 8 -?", "HDCP -i 8 -m 1 --min 0 --max 1 -e 0"},
                             {"HDCP -o 3 -?", "HDCP -o 3 -m 1 --min 0 --max 1 -e 0"},
                             {"HDCPSTAT --list", "0:\"n/a\"\n1:\"OK\"\nHDCPSTAT -e 0"},
                             {"CBLEQ -i 0 -?", "CBLEQ -i 0 -c 7 --min 0 --max 15 -e 0"},
                             {"CBLEQ -i 6 -?", "CBLEQ -i 6 -c 15 --min 0 --max 15 -e 0"},
                             {"CBLEQ -i 8 -?", "CBLEQ -i 8 -c 7 --min 0 --max 15 -e 0"},
                             {"OMSG -?", "OMSG -m 0 --min 0 --max 1 -e 0"},
                             {"CALMODE -?", "CALMODE -m 0 --min 0 --max 1 -e 0"},
                         });

    BlockSavesOf("/var/mxr/xml/system/SystemSettings.xml");
    // Ask returns the reply with its final newline, which the tables for ExpectReplies leave out.
    // The blocked file makes later saves fail as well, so this check stays at the end.
    EXPECT_EQ(Ask("SAVE"), "SAVE -e -9999\n");
}

TEST_F(Unit502, PreferencesReachTheHardware)
{
    // The custom colour goes only to an output that has it as its background.
    ExpectStatus(*this, 0, {"BACKGND -o 3 -b 4", "RBACKGND -r 1 -g 2 -b 3"});
    // Output 3 is served by the mezz part and output 1 by the main part, so the two logs show
    // which of them received the colour.
    EXPECT_THAT(Bench("vxp mezz"), Contains("output background 1 2 3"));
    EXPECT_THAT(Bench("vxp main"), Not(Contains("output background 1 2 3")));
    // No second RBACKGND is sent: choosing the custom background must itself deliver the colour 1
    // 2 3 stored earlier.
    Ok("BACKGND -o 1 -b 4");
    EXPECT_THAT(Bench("vxp main"), Contains("output background 1 2 3"));

    // Taken before the change, as the test only asks that the brightness differs from its starting
    // value. The panel may follow after the reply, hence the polling.
    const std::vector<std::string> factoryBrightness = Bench("brightness");
    Ok("VFDBRT -b 1");
    EXPECT_TRUE(Eventually([&] { return Bench("brightness") != factoryBrightness; }));

    constexpr int kEqualizerOfInput6 = 0x0316;
    // Input 0 stands for all inputs, so input 6 must follow. The register then holds 45 for
    // setting 2, which shows that the setting is translated and not written as it is.
    Ok("CBLEQ -i 0 -c 2");
    EXPECT_EQ(ReadRegister(*this, kEqualizerOfInput6), 45);
    // The fault stays on for the rest of the test, so checks that need a working bus belong above
    // this line.
    Bench("fault spi on");
    EXPECT_EQ(Status("CBLEQ -i 0 -c 3"), -9999);
}

TEST_F(Unit301, OffersNothingThatIsNotFitted)
{
    // A missing part is answered in two ways. OSRC -s 1 and the background of output 3 are
    // accepted with 0, yet OSRC still reads 0. Input 7, one beyond the six of this model, is
    // refused, with -9999 by HDCP and -9998 by CBLEQ.
    ExpectReplies(*this, {
                             {"SYSNAME -?", "SYSNAME -n \"MXR-301\" -e 0"},
                             {"OUTMODE -?", "OUTMODE -m 1 --min 1 --max 2 -e 0"},
                             {"OUTMODE --list", "1:\"FullScreen\"\n2:\"PIP\"\nOUTMODE -e 0"},
                             {"OUTMODE -m 3", "OUTMODE -e -9998"},
                             {"IADJ -?", "IADJ -p 1 --min 0 --max 1 -e 0"},
                             {"OSRC -s 1", "OSRC -e 0"},
                             {"OSRC -?", "OSRC -s 0 --min 0 --max 1 -e 0"},
                             {"BACKGND -o 3 -b 4", "BACKGND -e 0"},
                             {"RBACKGND -r 1", "RBACKGND -e 0"},
                             {"HDCP -i 7 -m 1", "HDCP -e -9999"},
                             {"CBLEQ -i 7 -c 1", "CBLEQ -e -9998"},
                         });
    // These are names that REV prints for the larger model; a part that is not fitted must not be
    // listed at all, not even with an empty value.
    EXPECT_THAT(Ok("VER"), Not(ContainsRegex("Preview Board|S200|LX15|VXP Mezz")));
}

TEST_F(Unit502With3G, TellsWhatItIs)
{
    // The day is matched by two characters that may be a space or a digit, so a day below ten can
    // be padded. The pattern ends with the newline, so each piece built from it closes its own
    // line.
    const std::string date = "[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]{2} [0-9:]{8} 20[0-9]{2}\n";
    const std::string fpga = ":[0-9]{2}\\.[0-9]{2}\\.[0-9]{2} " + date;

    // A redraw is pending when VER asks the panel.
    Ok("FPUPDATE");
    // MatchesRegex must fit the whole reply, so an extra, missing or reordered line fails. The
    // open fields use [^\n]+ to keep a match from running into the next line.
    EXPECT_THAT(Ok("REV"), testing::MatchesRegex("\\*{14} REVISION INFO \\*{14}\nSystem Type:  MXR-502 3G\n"
                                                 "Main Board    Part # 00-0002-00  Fab: [0-7]  Assembly: [0-7]\n"
                                                 "Preview Board Part # 00-0003-00  Fab: [0-9]+  Assembly: [0-9]+\n"
                                                 "Front Panel   Type: [^\n]+\n\n"
                                                 "Main         :03.08.00 [A-Z][a-z]{2} [ 0-9]{2} [0-9]{4} [0-9:]{8}\n"
                                                 "Front panel  :[^\n]+\nS250 FPGA    " +
                                                 fpga + "LX25 FPGA    " + fpga + "S200 FPGA    " + fpga +
                                                 "LX15 FPGA    " + fpga + "CTRL         " + fpga +
                                                 "VXP          :" + date + "VXP Mezz     :" + date + "REV -e 0\n"));

    // All three sensors then report the same value: 40.5 * 9 / 5 + 32 = 104.9 degrees Fahrenheit.
    Bench("temp 40.5");
    ExpectReplies(
        *this,
        {
            {"VER -?", "VER -s 03.08.00 -e 0"},
            {"VER -r", "03.08.00\nVER -e 0"},
            {"TECHNUM -?", "TECHNUM -s +1-000-555-0100 -e 0"},
            {"TEMP -?", "-a 48 -c 40.50 -f 104.90\n-a 4A -c 40.50 -f 104.90\n-a 4C -c 40.50 -f 104.90\nTEMP -e 0"},
        });
    // Not even a status line comes back for these, so they are sent with Ask and compared with an
    // empty reply.
    for (const char* silent : {"50", "109", "150", "KC>"})
        EXPECT_EQ(Ask(silent), "");
    // The spaces around the names make the search match whole words. FRW is left out of HELP and
    // listed by KXTHELP, but it can be run either way.
    EXPECT_THAT(Ok("HELP"), testing::AllOf(HasSubstr(" OUTMODE "), Not(HasSubstr(" FRW "))));
    EXPECT_THAT(Ok("KXTHELP"), HasSubstr(" FRW "));

    Bench("fault spi on");
    EXPECT_EQ(Ask("TEMP -?"), "TEMP -e -9996\n");
}

TEST_F(Unit502, AddressesReachTheInterfaceAndDiscovery)
{
    ExpectStatus(*this, 0, {"IP -s 010.001.000.020", "SUBNET -s 255.255.0.0", "GATEWAY -s 10.1.0.1", "SAVE"});
    for (const char* line : {"IP", "IP -s 192.168.1.300", "SUBNET -s 10.0.0", "GATEWAY -s \"1.2.3.4; reboot\""}) {
        // Each refused line is sent twice, once to see that it starts no program and once for its
        // status. IP without an argument counts as refused too.
        EXPECT_THAT(ProgramsRunBy(*this, line), testing::IsEmpty());
        EXPECT_EQ(Status(line), -8999);
    }
    EXPECT_THAT(FileText("/etc/network/interfaces"),
                EndsWith("  address 10.1.0.20\n  netmask 255.255.0.0\n  gateway 10.1.0.1\n"));
    // The hardware address is asked from the unit, so the expected datagram does not depend on a
    // fixed one.
    const std::string mac = Field(Ok("EMAC"), "-a");
    // The s suffix keeps the NUL separators in the expected string; converted from a plain
    // literal, it would end after the host name.
    EXPECT_EQ(Discover(*this), "hostname=MXR\0ip-address=10.1.0.20\0mac-address="s + mac + "\0type=MXR-502\0"s);

    // Not followed by SAVE: the address is used at once and discovery reports it, but the power
    // cycle brings back the saved 10.1.0.20.
    Ok("IP -s 10.1.0.21");
    EXPECT_THAT(Discover(*this), HasSubstr("ip-address=10.1.0.21"));
    PowerCycle();
    ExpectReplies(*this, {
                             {"IP -?", "IP -a 10.1.0.20 -s 010.001.000.020 -e 0"},
                             {"SUBNET -?", "SUBNET -a 255.255.0.0 -s 255.255.0.0 -e 0"},
                             {"GATEWAY -?", "GATEWAY -a 10.1.0.1 -s 10.1.0.1 -e 0"},
                         });

    Bench("net down");
    ExpectReplies(*this, {
                             {"IP -?", "IP -a 0.0.0.0 -s 010.001.000.020 -e 0"},
                             {"SUBNET -?", "SUBNET -e -9999"},
                             {"GATEWAY -?", "GATEWAY -e -9999"},
                         });
    EXPECT_EQ(Discover(*this), "hostname=MXR\0type=MXR-502\0"s);
}

TEST_F(Unit502, DhcpTakesOverAndIsStoppedAgain)
{
    EXPECT_THAT(ProgramsRunBy(*this, "DHCP -m 1"), ElementsAre("killall udhcpc", "ifup -fv eth0"));
    // While DHCP is on, a fixed address is stored without being applied: -s shows the new one and
    // -a the leased one. It comes into use when DHCP is switched off below.
    EXPECT_THAT(ProgramsRunBy(*this, "IP -s 192.168.0.9"), testing::IsEmpty());
    EXPECT_EQ(Ask("IP -?"), "IP -a 10.0.2.15 -s 192.168.0.9 -e 0\n");

    // ElementsAre checks the order too: the client is stopped and its default route deleted before
    // the interface comes up with the fixed address.
    EXPECT_THAT(ProgramsRunBy(*this, "DHCP -m 0"),
                ElementsAre("killall udhcpc", "route delete default gw 10.0.2.2", "ifup -fv eth0"));
    EXPECT_EQ(Field(Ok("IP -?"), "-a"), "192.168.0.9");

    BlockSavesOf("/etc/network/interfaces");
    ExpectStatus(*this, -9999, {"IP -s 192.168.0.8", "DHCP -m 1"});
    EXPECT_EQ(Ask("IP -?"), "IP -a 192.168.0.9 -s 192.168.0.8 -e 0\n");
}

TEST_F(Unit502, BlackWaitsForTheTakeUnlessAutoTakeIsOn)
{
    ShowTwoSources(*this);
    // Without auto take, black replaces the preview's picture first and the program keeps input 5
    // until the TAKE. Both are compared without polling, since the reply must already find them in
    // this state.
    Ok("BLACK -m 1");
    EXPECT_NE(Picture(*this, "preview"), "input 6");
    EXPECT_EQ(Picture(*this), "input 5");
    Ok("TAKE");
    EXPECT_TRUE(Shows(*this, "program", "black"));

    Ok("AUTOTAKE -m 1");
    Ok("BLACK -m 0");
    // Either input would do here; what counts is that black has left the program without a TAKE.
    EXPECT_THAT(Picture(*this), testing::StartsWith("input"));
    Ok("BLACK -m 1");
    EXPECT_EQ(Picture(*this), "black");
}

TEST_F(Unit502, PipModeEndsExecutiveModeAndAutoTake)
{
    ShowTwoSources(*this);
    ExpectStatus(*this, 0, {"LOCKOUT -m 2"});
    EXPECT_TRUE(Shows(*this, "preview", "input 5"));

    // OUTMODE comes last because it has to undo the settings made just before it. Afterwards
    // LOCKOUT, AUTOTAKE and OSRC all read 0 and their lists shrink, although AUTOTAKE and OSRC
    // still report a maximum of 1. Setting LOCKOUT or OSRC to 1 again gives -9998, while BACKGND
    // -o 3 -b 2 answers 0 and still reads 1.
    ExpectStatus(*this, 0, {"AUTOTAKE -m 1", "OSRC -s 1", "OUTMODE -m 2"});
    ExpectReplies(*this, {
                             {"LOCKOUT -?", "LOCKOUT -m 0 --min 0 --max 2 -e 0"},
                             {"LOCKOUT -m 1", "LOCKOUT -e -9998"},
                             {"AUTOTAKE -?", "AUTOTAKE -m 0 --min 0 --max 1 -e 0"},
                             {"AUTOTAKE --list", "0:\"Off\"\nAUTOTAKE -e 0"},
                             {"OSRC -s 1", "OSRC -e -9998"},
                             {"OSRC -?", "OSRC -s 0 --min 0 --max 1 -e 0"},
                             {"OSRC --list", "0:\"Preview\"\nOSRC -e 0"},
                             {"IADJ --list", "0:\"PIP1\"\n1:\"PIP2\"\nIADJ -e 0"},
                             {"BACKGND -o 3 -b 2", "BACKGND -e 0"},
                             {"BACKGND -o 3 -?", "BACKGND -o 3 -b 1 --min 1 --max 1 -e 0"},
                             {"BACKGND -o 3 --list", "1:\"Black\"\nBACKGND -e 0"},
                         });
}

TEST_F(Unit502, ThePreviewRepeatsTheProgramOnlyAsFarAsHdcpAllows)
{
    // HDCP is enabled on the input and on both outputs before the protected source is plugged, so
    // that the later blanking can come only from the preview's sink.
    ExpectStatus(*this, 0, {"HDCP -i 5 -m 1", "HDCP -o 1 -m 1", "HDCP -o 3 -m 1"});
    ShowTwoSources(*this, "dvi-hdcp");
    EXPECT_EQ(Ask("HDCPSTAT -i 5 -?"), "HDCPSTAT -i 5 -m 1 --min 0 --max 1 -e 0\n");
    Ok("OSRC -s 1");
    EXPECT_TRUE(Shows(*this, "preview", "input 5"));
    Ok("OSRC -s 0");
    EXPECT_TRUE(Shows(*this, "preview", "input 6"));

    Bench("sink preview plain");
    EXPECT_EQ(Ask("HDCPSTAT -o 3 -?"), "HDCPSTAT -o 3 -m 0 --min 0 --max 1 -e 0\n");
    Ok("OSRC -s 1");
    // Compared at once and not polled: the protected picture must already be blanked when OSRC has
    // been answered.
    EXPECT_EQ(Picture(*this, "preview"), "blanked");

    // Nor can the blanking be lifted by hand, under any of the register's addresses.
    ExpectStatus(*this, -9999,
                 {"FRW -r 1420 -d 0", "FRW -r 5420 -d 0", "FRW -r 1421 -d 0", "FRW -r 4C20 -d 0", "FRW -r 58AC -d 0"});
    // A refusing status alone would not show that the write was held back, so the picture is
    // checked again.
    EXPECT_EQ(Picture(*this, "preview"), "blanked");
}

// The resets run from mild to thorough, each on what the one before left. RESET -s only restarts
// and keeps unit number 3; RESET -q restores 25 and removes the saved input file and the logo but
// keeps the own EDIDs; -f brings back the factory's. WaitForReboot must follow each reset before
// the unit is asked again.
TEST_F(Unit502, AFactoryResetRestoresTheSettingsAndTheEdidsOnlyOnRequest)
{
    Ok("EDID -i 5 -?"); // the first access fills a blank memory
    const std::vector<std::string> factoryEdid = Bench("edid 5");
    ShowTwoSources(*this);
    ExpectStatus(*this, 0, {"EDID -i 5 -n 20", "UNITID -i 3", "SAVE", "ICSAV -i 5 -f 30", "LOGOSAVE -l 2"});
    const std::vector<std::string> ownEdid = Bench("edid 5");
    // If the two were equal, the comparisons after the resets would prove nothing, so the test
    // stops here.
    ASSERT_NE(ownEdid, factoryEdid);
    ASSERT_TRUE(HasFile("/mnt/nand/logo/Logo2.bin"));
    // A foreign file beside the logos; the reset must delete Logo2.bin without clearing the whole
    // directory.
    PutFile("/mnt/nand/logo/Other.bin", "");

    Ok("RESET -s");
    WaitForReboot();
    EXPECT_EQ(Field(Ok("UNITID -?"), "-i"), "3");

    Ok("RESET -q");
    WaitForReboot();
    EXPECT_EQ(Field(Ok("UNITID -?"), "-i"), "25");
    EXPECT_THAT(Ok("ICLIST"), Not(HasSubstr(" 30 ")));
    EXPECT_FALSE(HasFile("/mnt/nand/logo/Logo2.bin"));
    EXPECT_TRUE(HasFile("/mnt/nand/logo/Other.bin"));
    EXPECT_EQ(Bench("edid 5"), ownEdid);

    Ok("RESET -s -f");
    WaitForReboot();
    EXPECT_EQ(Bench("edid 5"), factoryEdid);
}

namespace {

// Channels count from 1, so channel n is found at index n - 1. The memories are read through the
// bench and not with the EDID command, so a blank one has to be filled by such a command
// beforehand.
std::vector<std::vector<std::string>> Edids(Unit& unit, int channels)
{
    std::vector<std::vector<std::string>> edids;
    for (int channel = 1; channel <= channels; ++channel)
        edids.push_back(unit.Bench("edid " + std::to_string(channel)));
    return edids;
}

/// A factory reset under a fault that keeps every EDID memory from being written answers 0 only because the restart
/// does not forget them: the start that follows writes the factory's EDIDs, and later starts keep them.
void ExpectAFactoryResetToReachMemoriesThatRefusedIt(Unit& unit, int channels)
{
    unit.Ok("EDID -i 1 -?"); // the first access fills a blank memory
    for (int channel = 2; channel <= channels; ++channel)
        unit.Ok("EDID -i " + std::to_string(channel) + " -?");
    const std::vector<std::vector<std::string>> factory = Edids(unit, channels);

    for (const char* fault : {"edid", "spi"}) {
        SCOPED_TRACE(fault);
        // Input 0 addresses all channels, and the assertions below make sure that each memory
        // really differs from the factory's. This has to happen before the fault is raised, as the
        // memories refuse writes afterwards. No line lifts the fault: the restart must end it, or
        // neither the start after the reset nor the next round could write.
        unit.Ok("EDID -i 0 -f \"1280x1024 @60\"");
        unit.Ok("EDIDTYPE -i 0 -t 0");
        const std::vector<std::vector<std::string>> own = Edids(unit, channels);
        for (int channel = 1; channel <= channels; ++channel)
            ASSERT_NE(own[channel - 1], factory[channel - 1]) << channel;

        unit.Bench("fault "s + fault + " on");
        EXPECT_EQ(unit.Ask("RESET -f"), "RESET -e 0\n");
        unit.WaitForReboot();
        EXPECT_EQ(Edids(unit, channels), factory);
        EXPECT_EQ(unit.Ok("EDID -i 1 -?"), "EDID -i 1 -f \"1024x768 @59.94\" -e 0\n");
        EXPECT_EQ(unit.Ok("EDIDTYPE -i 5 -?"), "EDIDTYPE -i 5 -t 1 --min 0 --max 1 -e 0\n");

        // The second start finds nothing left to restore and must leave the EDIDs as they are.
        unit.PowerCycle();
        EXPECT_EQ(Edids(unit, channels), factory);
    }
}

} // namespace

TEST_F(Unit502, AFactoryResetReachesTheEdidsThatAFaultKeptFromIt)
{
    ExpectAFactoryResetToReachMemoriesThatRefusedIt(*this, 8);
}

TEST_F(Unit301, AFactoryResetReachesTheEdidsThatAFaultKeptFromIt)
{
    // Six channels here against eight on the larger model, in line with the refusal of input 7 in
    // OffersNothingThatIsNotFitted.
    ExpectAFactoryResetToReachMemoriesThatRefusedIt(*this, 6);
}

// What no later start can put right is reported, and the unit restarts all the same.
TEST_F(Unit502, AFactoryResetThatCannotRestoreAFileReportsItAndRestarts)
{
    ExpectStatus(*this, 0, {"UNITID -i 3", "SAVE", "OTPM -o 1 -m 1", "OCSAV -o 1"});
    // Without its default file the system settings cannot be restored, while the output settings,
    // whose default is still there, can.
    std::filesystem::remove(HostPath("/var/mxr/xml/system/default/SystemSettings.xml"));
    EXPECT_EQ(Ask("RESET -q"), "RESET -e -9999\n");
    WaitForReboot();
    // The old settings survive the failed restore, and the failure does not stop the other files
    // from being restored: output 1 is back to its default although OCSAV had stored its own.
    EXPECT_EQ(Field(Ok("UNITID -?"), "-i"), "3");
    EXPECT_EQ(FileText("/var/mxr/xml/output/OutputSettings1.xml"),
              FileText("/var/mxr/xml/output/default/OutputSettings1.xml"));
}

TEST_F(Unit502, DiagnosticsKeepAReportAndBringThePicturesBack)
{
    ShowTwoSources(*this);
    // Asked before the first DIAG, when there is no report to show yet.
    EXPECT_EQ(Ask("DIAGD"), "File not found (diag.log)\nDIAGD -e -9999\n");

    Ok("FPUPDATE"); // a redraw is pending when the panel is tested
    EXPECT_EQ(Ask("DIAG"), "Starting DIAG tests.\nOutput disabled up to\n1 minute during test.\n"
                           "Test              :PASS\nDIAG -e 0\n");
    // The pattern relies on a dot matching newlines too, as in POSIX regular expressions. Each .*
    // then skips the lines within a section, while the order of the sections stays fixed.
    EXPECT_THAT(Ok("DIAGD"), ContainsRegex("^Software Version    :03.08.00\n.*Clock Tests\n.*I2C Tests\n.*SPI Tests\n.*"
                                           "DDR Tests\n  DDR               :PASS\nDIAGD"));
    EXPECT_TRUE(Shows(*this, "program", "input 5"));
    EXPECT_TRUE(Shows(*this, "preview", "input 6"));
    // The test writes its progress on the front panel, so the pending redraw must replace that
    // text once the test is over.
    EXPECT_TRUE(Eventually([&] { return Bench("screen").front().find("DDR") == std::string::npos; }));

    Bench("fault i2c on");
    EXPECT_EQ(Ask("DIAG -f"), "DIAG -e -9999\n");
    // DDR still passes in the new report, so a failed I2C test must not end the run early.
    EXPECT_THAT(Ok("DIAGD"), ContainsRegex("Decoder +:FAIL\n  ADC +:FAIL\n.*DDR +:PASS"));

    Ok("TESTFS");
    Bench("fault ddr on");
    EXPECT_EQ(Status("TESTFS"), -9999);
}

// The flat frame is the preview's picture while its source is gone, and the source's return must find it on air.
TEST_F(Unit502, DiagnosticsBringBackAPreviewWhoseSourceIsGone)
{
    ShowTwoSources(*this);
    Bench("unplug 6");
    // The change to the background is awaited first; otherwise the diagnostics might start while
    // input 6 is still shown, and the case would not be covered.
    ASSERT_TRUE(Shows(*this, "preview", "background"));
    EXPECT_EQ(Status("DIAG -f"), 0);
    EXPECT_TRUE(Shows(*this, "preview", "background"));
    Bench("plug 6 dvi 1024x768 @60");
    EXPECT_TRUE(Shows(*this, "preview", "input 6"));
}

TEST_F(Unit502With3G, RegistersCanBeReadAndWritten)
{
    const std::string word = "[0-9A-F]{4}  ";
    // Nine words fill one row of eight and start a second. Rows are 0x10 apart, so each word takes
    // two addresses.
    EXPECT_THAT(Ok("FRR -r 0 -c 9"),
                testing::MatchesRegex("0000:  (" + word + "){8}\n0010:  " + word + "\nFRR -e 0\n"));
    EXPECT_THAT(Ok("FRR -r 10 -e 8"), testing::MatchesRegex("0010:  " + word + "\nFRR -e 0\n"));
    // Reading stops at the end of the register space: from 7FFC only 7FFC and 7FFE are left, so
    // two words come back however many are asked for, and a start at 8000 is refused below. Each
    // write stands before the read that checks it, and 1A5 returns padded as 01A5.
    ExpectReplies(*this, {
                             {"FRR -r 0 -c 0", "\nFRR -e 0"},
                             {"FRR -r 7FFC -c 3FFF", "7FFC:  0000  0000  \nFRR -e 0"},
                             {"FRW -r 1248 -d 1A5", "FRW -e 0"},
                             {"FRR -r 1248", "1248:  01A5  \nFRR -e 0"},
                             {"IW -a 98 -r 5 -d 4B", "IW -e 0"},
                             {"IR -a 98 -r 5", "Offset 0x05: 0x4B\nIR -e 0"},
                             {"IR -a 10 -r 0 -e 2", "IR -e -9996"},
                             {"SPIW -s 2 -r A -d BEEF", "SPIW -e 0"},
                             {"SPIR -s 2 -r A", "RegOffset 0x000A: 0xBEEF\nSPIR -e 0"},
                         });
    // The offset in the label counts on past one byte, from 0xFF to 0x100. The contents are not
    // known here, so two arbitrary characters stand for each.
    EXPECT_THAT(Ok("IR -a 98 -r FF -c 2"), ContainsRegex("^Offset 0xFF: 0x..\nOffset 0x100: 0x..\nIR"));
    ExpectStatus(*this, -8999,
                 {"FRR", "FRR -r 8000", "FRW -r 0", "IR -a 98 -r 5 -e 4", "IW -a 98 -r 5", "SPIR -s 3 -r 0"});

    Bench("fault spi on");
    // The same fault gives -9996 for a read and -9999 for a write.
    ExpectReplies(*this, {{"FRR -r 0 -c 2", "FRR -e -9996"}, {"FRW -r 1248 -d 0", "FRW -e -9999"}});
}

TEST_F(Unit502With3G, TheBenchCommandsReportAndLeaveThePictureAlone)
{
    ShowTwoSources(*this);
    // The figures belong together: 750 lines at 60 frames a second make a line rate of 45000.
    // Parameter 1 selects the program and 0 the preview, whose 1024x768 source has 806 lines in
    // total.
    EXPECT_THAT(Ok("ITIMING -p 1"), ContainsRegex("^Program Timing Measurements:\nHTotal = 1650   VTotal = 750   "
                                                  "HFreq = 45000   Interlaced = P\n"));
    EXPECT_THAT(Ok("ITIMING -p 0"), ContainsRegex("^Preview Timing Measurements:\n.*VTotal = 806"));
    EXPECT_THAT(Ok("YUVCAL -d 2 -c 4 -p"), testing::StartsWith("YUV Input Correction Values:\n"));
    ExpectStatus(*this, -8999, {"MCS", "MCS -c 5", "ITIMING", "RGBCAL -d 3 -p", "RGBCAL -d 1", "YUVCAL -p"});

    ExpectStatus(*this, 0,
                 {"MCS -a 0", "MCS -a 1 -h 1 -v 2 -s 3 -l 0", "MCS -c 1", "MCS -m 0", "MCS -p", "MCS -s", "MCS -l",
                  "MCS -g", "MCS -G", "MCS -t", "MCS -e 5", "MCS -d", "MCS -r", "MCS -z 0", "DT", "RGBCAL -d 1 -r",
                  "RGBCAL -d 1 -s"});
    // ExpectStatus keeps only the codes, so the printed text is searched for in Output. The second
    // text carries the arguments of MCS -a 1 -h 1 -v 2 -s 3 -l 0, and the ratio is 1024 / 768 =
    // 1.333.
    for (const char* printed : {"MCS -a VXPNum", "VXP1 text cmd layer 0 hpos 1 vpos 2 stringindex 3\n",
                                "MXR50X_Unit 1   SystemName MXR-502 3G\n", " 1024x768 @60 Calc A/R 1.333 "})
        EXPECT_NE(Output().find(printed), std::string::npos) << printed;
    EXPECT_TRUE(HasFile("/var/mxr/cal/RGBADC1.cal"));
    EXPECT_EQ(Picture(*this), "input 5");
}

} // namespace
