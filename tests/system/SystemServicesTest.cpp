/*
 * Checks address texts, file name wildcards, upgrade descriptions, the network set-up and the USB
 * stick watcher. The first tests call plain functions; the board tests put system files such as
 * /proc/net/route in place, call the code and compare its results, the files and the bench's
 * journal of commands. The watcher tests also collect what the finder's callback reports. Mounts
 * and events come in their own time, so those tests poll for them before they compare.
 */
#include "common/SysErrors.h"
#include "sim/SimulatedUnit.h"
#include "support/BoardTest.h"
#include "system/UpgradeDescription.h"
#include "system/VFileFinder.h"
#include "system/enet_util.h"

#include <gmock/gmock.h>

#include <algorithm>

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Leading zeros pass as long as a group has at most three digits: "010" is accepted, "0004" is
// not. Signs, blanks and a trailing newline are refused as well.
TEST(DottedQuad, OnlyFourPlainGroupsPass)
{
    for (const char* text : {"0.0.0.0", "255.255.255.255", "010.001.000.001"})
        EXPECT_TRUE(IsDottedQuad(text)) << text;
    for (const char* text : {"", "10.0.0", "10.0.0.", "1.2.3.4.", "1.2.3.4.5", "1..3.4", "1.2.3.4x", "1.2.3.256",
                             "1.2.3.0004", "1.2.3.-4", " 1.2.3.4", "1.2.3.4\n", "1.2.3.+4"})
        EXPECT_FALSE(IsDottedQuad(text)) << text;
}

TEST(DottedQuad, TheLenientReaderStaysInsideItsText)
{
    // Groups that the text lacks become 0. A group ends after three digits and the character
    // behind it is dropped: "12345.6.7" gives 123, loses the 4 and goes on with 5, 6 and 7.
    EXPECT_EQ(aspmenuIPAddrRemoveFrontZeroes("010.001.000.009"), "10.1.0.9");
    EXPECT_EQ(aspmenuIPAddrRemoveFrontZeroes("7.8"), "7.8.0.0");
    EXPECT_EQ(aspmenuIPAddrRemoveFrontZeroes("12345.6.7"), "123.5.6.7");
    EXPECT_EQ(aspmenuCheckIPAddrLimit("1.1.256.1"), eERR_OUT_OF_RANGE);
    EXPECT_TRUE(aspmenuCheckIPAddrEmpty("000.000.000.000"));
    EXPECT_FALSE(aspmenuCheckIPAddrEmpty("0.0.0.1"));
}

TEST(Wildcards, MatchWholeNamesAndCase)
{
    // A star may stand for nothing, and it must not settle for the first ".tar.gz" when the name
    // goes on to a second one. An empty pattern matches just the empty name.
    const struct {
        const char* pattern;
        const char* name;
        bool matches;
    } cases[] = {
        {"MXR*.tar.gz", "MXR.tar.gz", true},
        {"MXR*.tar.gz", "MXR.tar.gz.tar.gz", true},
        {"MXR*.tar.gz", "mxr1.tar.gz", false},
        {"MXR*.tar.gz", "MXR1.tar.gz.sig", false},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"", "", true},
        {"", "a", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VFileFinder_c::filenameMatches(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

using SystemServices = BoardTest;

TEST_F(SystemServices, TheDescriptionsVersionIsReadAsText)
{
    // A group that is absent, no number or too large reads as 0. "missing" stands for no version
    // at all: the key is another one, lies at the end of a text of 518 characters, or follows a
    // zero byte. That byte is why the texts are std::string, since a plain literal would end
    // there.
    const std::pair<std::string, const char*> cases[] = {
        {R"({"available_version": "03.09.01"})", "3.9.1"},
        {R"({"available_version": "03.09"})", "3.9.0"},
        {R"({"available_version": "none"})", "0.0.0"},
        {R"({"available_version": "4.99999999999999999999.1"})", "4.0.0"},
        {R"({"version": "4.0.0"})", "missing"},
        {std::string(490, ' ') + R"("available_version": "4.0.0")", "missing"},
        {std::string(1, '\0') + R"("available_version": "4.0.0")", "missing"},
    };
    for (const auto& [text, expected] : cases) {
        const std::optional<FirmwareVersion> version = UpgradeDescription(text).AvailableVersion();
        EXPECT_EQ(version ? version->Text() : "missing", expected) << text;
    }

    // The groups count from left to right: 10 against 8 decides, whatever the last group says.
    EXPECT_GT(FirmwareVersion::Parse("03.10.00"), FirmwareVersion::Parse("03.08.99"));
    EXPECT_LT(FirmwareVersion::Parse("02.99.99"), FirmwareVersion::Parse("03.00.00"));
}

TEST_F(SystemServices, OnlyAPlainLinkIsFollowed)
{
    // The value goes in unquoted, so a case can also be null or bring further keys along.
    const auto linkOf = [](const std::string& value) { return UpgradeDescription("{\"link\": " + value + "}").Link(); };

    // The link ends at the next quote, so the key "b" does not become part of it.
    EXPECT_EQ(linkOf(R"("https://host/a.tar.gz?x=1&y=$z", "b": "c")"), "https://host/a.tar.gz?x=1&y=$z");
    EXPECT_EQ(linkOf("\"ftp://" + std::string(250, 'a') + "\""), "ftp://" + std::string(194, 'a'));
    // Refused are other schemes, a scheme with nothing after it, and links with a blank, a quote
    // or a backslash. A text that starts with dashes could pass for a program's option.
    for (const char* value :
         {"null", R"("")", R"("http://")", R"("--post-file=/etc/passwd")", R"("file:///etc/passwd")",
          R"("http://host/a b")", R"("http://host/a'b")", R"("http:\/\/host\/a")"})
        EXPECT_EQ(linkOf(value), std::nullopt) << value;
}

TEST_F(SystemServices, AStaticAddressReplacesTheDefaultRoute)
{
    ASSERT_EQ(SysSetStaticIP("192.168.0.1", "255.255.255.0", "192.168.0.2"), eSUCCESS);
    ASSERT_EQ(SysSetStaticIP("010.001.000.009", "255.255.000.000", "010.001.000.001"), eSUCCESS);

    const std::string interfaces = "auto lo eth0\n\niface lo inet loopback\n\niface eth0 inet static\n"
                                   "  address 10.1.0.9\n  netmask 255.255.0.0\n  gateway 10.1.0.1\n";
    EXPECT_EQ(FileText("/etc/network/interfaces"), interfaces);
    EXPECT_EQ(SysGetIPAddress(), (IPAddress{10, 1, 0, 9}));
    EXPECT_EQ(SysGetDefaultGateway(), (IPAddress{10, 1, 0, 1}));

    // Neither a bad text nor a file that cannot be written touches the interface.
    EXPECT_EQ(SysSetStaticIP("192.168.0.1", "255.255.256.0", "192.168.0.2"), eERR_FAILED);
    BlockSavesOf("/etc/network/interfaces");
    EXPECT_EQ(SysSetStaticIP("192.168.0.1", "255.255.255.0", "192.168.0.2"), eERR_FAILED);
    EXPECT_EQ(SysSetDHCP(), eERR_FAILED);
    EXPECT_EQ(FileText("/etc/network/interfaces"), interfaces);
    // There are two ifup entries for the two calls that succeeded; the failed ones add none.
    EXPECT_THAT(Bench("journal"),
                ElementsAre("ifup -fv eth0", "route delete default gw 192.168.0.2", "ifup -fv eth0", "killall udhcpc"));
}

TEST_F(SystemServices, TheLastDefaultRouteCountsAndOneThatStaysIsGivenUp)
{
    EXPECT_EQ(SysGetDefaultGateway(), std::nullopt);

    // Addresses are in hex with the lowest byte first: FE01000A is 0A 00 01 FE from the back, or
    // 10.0.1.254. The third row has a destination and is no default route, and the last one breaks
    // off before its gateway, so the second row counts.
    PutFile("/proc/net/route", "Iface\tDestination\tGateway\n"
                               "eth0\t00000000\t0100A8C0\t0003\n"
                               "eth0\t00000000\tFE01000A\t0003\n"
                               "eth0\t0000A8C0\t00000000\t0001\n"
                               "eth0\t00000000\n");
    EXPECT_EQ(SysGetDefaultGateway(), (IPAddress{10, 0, 1, 254}));

    // With a route program that fails, the default route stays in the table. The removal must stop
    // by itself, which it does after 100 commands.
    Hardware().machine.platform.AddProgram("route", [](const Program&) { return EXIT_FAILURE; });
    SysRemoveDefaultRoutes();
    EXPECT_EQ(Bench("journal").size(), 100U);
}

/// A watcher whose callback searches the stick, as the system settings' does.
class UsbWatcher : public BoardTest {
protected:
    // Turns each report into one text: the state, the result of the second search, then the names
    // the finder lists. Searching twice shows how a later search treats the names found by an
    // earlier one.
    void Listen()
    {
        m_finder.registerCallback([this](VFileFinder_c::eFileFinderState state) {
            std::string event = "removed";
            if (state == VFileFinder_c::eFileFinderState::Mounted) {
                m_finder.SearchForFiles("MXR", {"MXR*.tar.gz", "mxr*.tar.gz"});
                event = "found " + std::to_string(m_finder.SearchForFiles("MXR", {"MXR*.tar.gz"}));
            }
            // Without this, the reading might not begin at the first name; a null pointer ends the
            // list.
            m_finder.Rewind();
            while (const char* path = m_finder.nextFileName())
                event.append(" ").append(path);

            // The test reads the events while the callback may be adding to them, so both sides
            // take this lock.
            const VLock lock(m_mutex);
            m_events.push_back(event);
        });
    }

    // Returns the events so far, even when the wait ran out with fewer than `count`. A count of 0
    // returns at once.
    std::vector<std::string> EventsOnceThereAre(size_t count)
    {
        std::vector<std::string> events;
        Eventually([&] {
            const VLock lock(m_mutex);
            events = m_events;
            return events.size() >= count;
        });
        return events;
    }

    // Counts exact command lines in the journal, so the options and their order matter.
    bool HasRun(const std::string& command, int times = 1)
    {
        return Eventually([&] { return std::ranges::count(Bench("journal"), command) >= times; });
    }

    // Writes the table with the kernel's heading and empty line; the rows differ in their names
    // alone.
    void ListPartitions(const std::vector<std::string>& names)
    {
        std::string table = "major minor  #blocks  name\n\n";
        for (const std::string& name : names)
            table += "   8     0    1000 " + name + "\n";
        PutFile("/proc/partitions", table);
    }

private:
    VMutex m_mutex;
    std::vector<std::string> m_events;
    // Declared last and so destroyed first, while the mutex and the events that its callback uses
    // still exist.
    VFileFinder_c m_finder;
};

TEST_F(UsbWatcher, MountsSearchesAndUnmountsAStick)
{
    for (const char* name : {"MXR/mxr1.tar.gz", "MXR/old/MXR 2.tar.gz", "MXR/MXR3.tar.gz.sig", "MXR4.tar.gz"})
        PutFile(std::string("/stick/") + name, "");
    Bench("usb " + HostPath("/stick"));

    // The stick is there before anybody listens.
    ASSERT_TRUE(HasRun("mount /dev/sda1 /mnt/usb0/ -t vfat"));
    Listen();
    // The second search returns 1, for "MXR 2.tar.gz", yet the list keeps both names from the
    // first, each once. The .sig file fails the whole-name match, and MXR4 lies outside the
    // folder.
    ASSERT_THAT(EventsOnceThereAre(1), ElementsAre("found 1 /mnt/usb0/MXR/old/MXR 2.tar.gz /mnt/usb0/MXR/mxr1.tar.gz"));

    Bench("usb none");
    // The bare word shows that no names are listed any more once the stick is gone.
    EXPECT_EQ(EventsOnceThereAre(2).back(), "removed");
    EXPECT_THAT(Bench("journal"), ElementsAre("mount /dev/sda1 /mnt/usb0/ -t vfat", "umount /mnt/usb0/"));

    DeleteFile("/stick/MXR");
    Bench("usb " + HostPath("/stick"));
    EXPECT_EQ(EventsOnceThereAre(3).back(), "found 0");
}

TEST_F(UsbWatcher, KeepsTryingADiskThatDoesNotMount)
{
    Listen();
    ListPartitions({"mmcblk0", "sdb", "sdb1", "sdb2", "sdc"});

    // A second try of sdc means that a full round has ended and another has begun. A round leaves
    // out mmcblk0, and also sdb, which has partitions of its own.
    EXPECT_TRUE(HasRun("mount /dev/sdc /mnt/usb0/ -t vfat", 2));
    const sim::Lines journal = Bench("journal");
    EXPECT_THAT(sim::Lines(journal.begin(), journal.begin() + 3),
                ElementsAre("mount /dev/sdb1 /mnt/usb0/ -t vfat", "mount /dev/sdb2 /mnt/usb0/ -t vfat",
                            "mount /dev/sdc /mnt/usb0/ -t vfat"));
    // A mount that fails is not reported to the listener.
    EXPECT_THAT(EventsOnceThereAre(0), IsEmpty());
}

TEST_F(SystemServices, TheWatcherFirstUnmountsWhatAnEarlierRunLeft)
{
    // Must be in place before the finder is built, because its construction does the unmounting.
    PutFile("/proc/mounts", "/dev/sda1 /mnt/usb0 vfat rw 0 0\n");
    const VFileFinder_c finder;
    EXPECT_THAT(Bench("journal"), Contains("umount /mnt/usb0/"));
}

TEST_F(SystemServices, TheWatchersFileHelpersKeepWhatTheyDoNotWrite)
{
    std::string buffer(6, '.');
    EXPECT_EQ(VFileFinder_c::readFromFile("/tmp/file", buffer), eERR_NOT_FOUND);
    EXPECT_EQ(VFileFinder_c::writeToFile("/tmp/file", "abcd"), eSUCCESS);
    EXPECT_EQ(VFileFinder_c::writeToFile("/tmp/file", "XY"), eSUCCESS);
    EXPECT_EQ(VFileFinder_c::readFromFile("/tmp/file", buffer), eSUCCESS);
    // Writing "XY" over "abcd" does not shorten the file, and reading its 4 bytes leaves the rest
    // of the 6-byte buffer alone.
    EXPECT_EQ(buffer, "XYcd..");
}

} // namespace
