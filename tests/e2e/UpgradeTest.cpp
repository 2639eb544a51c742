/*
 * Takes a whole unit through firmware upgrades from a stick and from an update server, and judges
 * them by command replies, the sandbox's files and the bench's journal. SetUp makes two signing
 * keys but gives the unit the public half of one. MakePackage fills /stick/MXR, which is both the
 * content of the stick and, through Serve, what the server publishes. Install scripts leave their
 * trace in one marked file, so its text tells which of them ran and how often. Tests with a server
 * call UseLocalServer first, because the helpers that answer requests need its listener.
 */
#include "platform/Process.h"
#include "support/FrontPanel.h"
#include "support/UnitTest.h"

#include <atomic>
#include <gmock/gmock.h>
#include <thread>

using testing::Contains;
using testing::HasSubstr;
using testing::Not;

namespace {

constexpr const char* kInstalledMark = "/var/mxr/installed";
// The path is relative to the folder in which the package is unpacked, the sandbox's /tmp, so it
// stays within the sandbox. After a good install the mark holds the payload's text, "new
// firmware".
constexpr const char* kGoodScript = "cp payload ../var/mxr/installed\n";

/// A server that has begun its answer and then sends a byte now and then, so that no time-out of wget's own strikes,
/// until the client goes away.
class Trickle {
public:
    // The thread keeps a pointer to this object, so a Trickle must stay where it was constructed.
    explicit Trickle(Connection client)
        : m_thread([this, client = std::move(client)]() mutable {
              for (; !m_stop; SleepRealTime(200ms)) {
                  try {
                      // Sending is how a departed client is noticed, so Closed() turns true at a
                      // later byte, not at the moment of the disconnect.
                      client.Send(" ");
                  } catch (const ConnectionClosed&) {
                      m_closed = true;
                      return;
                  }
              }
          })
    {
    }
    ~Trickle()
    {
        // Set before the join, which would otherwise last as long as the client stays. The thread
        // looks at the flag after each pause, so the join takes about 200 ms at most once sending
        // returns.
        m_stop = true;
        m_thread.join();
    }

    bool Closed() const { return m_closed; }

private:
    std::atomic<bool> m_stop = false;
    std::atomic<bool> m_closed = false;
    // Declared last: members are initialised in this order, and the thread reads both flags as
    // soon as it starts.
    std::thread m_thread;
};

/// Packages are made as docs/upgrade.md says, in the folder /factory of the sandbox.
class Upgrade : public testing::Test, protected Unit {
protected:
    void SetUp() override
    {
        PowerOn();
        PutFile("/factory/payload", "new firmware");
        for (const char* key : {"upgrade.key", "other.key"})
            Run({"openssl", "genpkey", "-algorithm", "ed25519", "-out", key});
        // Packages signed with other.key therefore carry a well-formed signature that this unit
        // cannot verify.
        Run({"openssl", "pkey", "-in", "upgrade.key", "-pubout", "-out", HostPath("/var/mxr/bin/upgrade.pub")});
    }

    void Run(std::vector<std::string> arguments)
    {
        // The relative names of keys, payload and script resolve in /factory. A failed assertion
        // leaves only this function: the test is marked as failed, but its caller goes on with the
        // next command.
        ASSERT_EQ(SpawnAndWait({std::move(arguments), HostPath("/factory")}), 0);
    }

    /// Leaves a package and its signature in /stick/MXR. An empty script is left out.
    void MakePackage(const std::string& name, const std::string& script, const char* key = "upgrade.key")
    {
        const std::string package = HostPath("/stick/MXR/" + name);
        // tar makes no folder for its output, so the path has to exist before it runs, also for a
        // name such as old/MXR_1.tar.gz.
        PutFile("/stick/MXR/" + name, "");
        PutFile("/factory/install.sh", script);
        // For an empty script the payload is named twice, which keeps install.sh out of the
        // archive though the file exists in /factory.
        Run({"tar", "-czf", package, "payload", script.empty() ? "payload" : "install.sh"});
        // Signs the finished archive's bytes, so any later change to the package makes the
        // signature wrong.
        Run({"openssl", "pkeyutl", "-sign", "-rawin", "-inkey", key, "-in", package, "-out", package + ".sig"});
    }

    void InsertStick()
    {
        Bench("usb " + HostPath("/stick"));
        // The stick is noticed some time after the bench's command. A first list entry is the sign
        // of it, so at least one package has to be on the stick before this call.
        ASSERT_TRUE(Eventually([&] { return Ok("USBUTIL -l").starts_with("1:"); }));
    }

    void UseLocalServer()
    {
        PutFile("/var/mxr/xml/system/Product.xml", "<Product><UpdateServer>" + Server() + "</UpdateServer></Product>");
        PowerCycle();
        // Serve, StartTrickle and AskWhileServing dereference m_server, so none of them may run
        // before this.
        m_server.emplace(Port(kUpgradeServerPort));
    }

    std::string Server() const { return "127.0.0.1:" + std::to_string(Port(kUpgradeServerPort)); }

    void Publish(const std::string& version, const std::string& package)
    {
        // Version and name go in unescaped, which lets a test publish control characters or a link
        // with a space. For "04.00.00" and "firmware.tgz" the link ends in /MXR/firmware.tgz,
        // which Serve maps to /stick/MXR/firmware.tgz.
        PutFile("/stick/MXR/mxr_upgrade.json", R"({"available_version": ")" + version + R"(", "link": "http://)" +
                                                   Server() + "/MXR/" + package + "\"}");
    }

    /// Answers so many HTTP requests from the folder /stick.
    void Serve(int requests)
    {
        for (int i = 0; i < requests; ++i) {
            Connection client = m_server->Accept();
            // Skips the method. Of "GET /MXR/firmware.tgz HTTP/1.0" the next read then takes the
            // path alone.
            client.ReadUntil(' ');
            const std::string path = "/stick" + client.ReadUntil(' ');
            // Reads up to the blank line that ends the headers; without its '\n' that line is a
            // lone "\r".
            while (client.ReadUntil('\n') != "\r") {
            }
            client.Send(HasFile(path) ? "HTTP/1.0 200 OK\r\n\r\n" + FileText(path) : "HTTP/1.0 404 Not Found\r\n\r\n");
        }
    }

    /// Accepts the next request and answers it with the start of a document, which never ends.
    Trickle StartTrickle()
    {
        Connection client = m_server->Accept();
        while (client.ReadUntil('\n') != "\r") {
        }
        // The lone brace makes the download's file non-empty while the document stays incomplete.
        client.Send("HTTP/1.0 200 OK\r\n\r\n{");
        // Returned as a temporary, the object is constructed directly in the caller's variable, so
        // the pointer held by its thread stays valid.
        return Trickle(std::move(client));
    }

    std::string AskWhileServing(const std::string& line, int requests)
    {
        Connection console = Connect();
        console.Send(line + '\n');
        // The requests are served between sending the line and reading its reply, since the reply
        // comes only after the downloads. The count has to match what the command fetches.
        Serve(requests);
        return console.ReadUntil('\x04');
    }

    std::optional<Listener> m_server;
};

TEST_F(Upgrade, InstallsASignedPackageFromAStick)
{
    EXPECT_EQ(Ask("USBUTIL -l"), "USBUTIL -e 0\n");
    MakePackage("mxr $(reboot); x.tar.gz", kGoodScript);
    // Packages in subfolders are found too and listed without their folder. This script fails, so
    // installing the wrong entry would leave no mark.
    MakePackage("old/MXR_1.tar.gz", "exit 1\n");
    InsertStick();

    const std::string list = "1:\"MXR_1.tar.gz\"\n2:\"mxr $(reboot); x.tar.gz\"\nUSBUTIL -e 0\n";
    // With -l present, -i 2 installs nothing.
    for (const char* line : {"USBUTIL -l", "USBUTIL  --list", "USBUTIL -i 2 -l"})
        EXPECT_EQ(Ask(line), list);
    // The list has two entries, so 0 and 3 lie just outside it.
    for (const char* line : {"USBUTIL", "USBUTIL -i 0", "USBUTIL -i 3", "USBUTIL -i x"})
        EXPECT_EQ(Ask(line), "USBUTIL -e -9999\n");

    EXPECT_EQ(Ask("USBUTIL -i 2"),
              "upgrade in progress, firmware: /mnt/usb0/MXR/mxr $(reboot); x.tar.gz\nUSBUTIL -e 0\n");
    WaitForReboot();
    EXPECT_EQ(FileText(kInstalledMark), "new firmware");
    // tar is given a fixed file name, so the $(reboot) in the package's own name is no part of the
    // command.
    EXPECT_THAT(Bench("journal"), Contains("/bin/tar -xzf /tmp/MXRTarball.tar.gz -C /tmp/"));
    EXPECT_FALSE(HasFile("/tmp/payload"));

    EXPECT_TRUE(Eventually([&] { return Ask("USBUTIL -l") == list; }));
    Bench("usb none");
    EXPECT_TRUE(Eventually([&] { return Ask("USBUTIL -l") == "USBUTIL -e 0\n"; }));
}

TEST_F(Upgrade, AFileNameCannotForgeAReply)
{
    // The name holds a complete status line and the \x04 that ends a reply. Sent as it is, it
    // would look like a successful answer to the client.
    PutFile("/stick/MXR/MXR\nUSBUTIL -e 0\n\x04.tar.gz", "");
    InsertStick();

    EXPECT_EQ(Ask("USBUTIL -l"), "1:\"MXR?USBUTIL -e 0??.tar.gz\"\nUSBUTIL -e 0\n");
    EXPECT_EQ(Ask("USBUTIL -i 1"),
              "upgrade in progress, firmware: /mnt/usb0/MXR/MXR?USBUTIL -e 0??.tar.gz\nUSBUTIL -e -9999\n");

    // Nor can it forge one in a dump of the log, which names the refused package.
    for (const char* ring : {"LDMP -l 0", "LDMP -l 3"}) {
        const std::string dump = Ask(ring);
        // The log writes them as the visible text \x0A and \x04 instead.
        EXPECT_THAT(dump, HasSubstr("/mnt/usb0/MXR/MXR\\x0AUSBUTIL -e 0\\x0A\\x04.tar.gz")) << ring;
        EXPECT_THAT(dump, testing::EndsWith("\nLDMP -e 0\n")) << ring;
    }
    EXPECT_EQ(Ask("USBUTIL -l"), "1:\"MXR?USBUTIL -e 0??.tar.gz\"\nUSBUTIL -e 0\n");
}

TEST_F(Upgrade, InstallsFromTheFrontPanel)
{
    MakePackage("MXR_4.tar.gz", kGoodScript);
    InsertStick();

    FrontPanel panel(*this);
    EXPECT_THAT(panel.Open({"Firmware Upgrade", "USB Upgrade"}), HasSubstr("MXR_4.tar.gz"));
    panel.MoveTo("Upgrade");

    // The reboot may come before the bench's answer.
    Connection bench = Connection::ToPath(HostPath("/bench.sock")).value();
    bench.Send("press SEL\n");
    WaitForReboot();
    EXPECT_EQ(FileText(kInstalledMark), "new firmware");
}

TEST_F(Upgrade, AnInstallQueuedBehindOneThatRestartsNeverRuns)
{
    // The first script holds the command lock until the console's line waits for it.
    MakePackage("MXR_1.tar.gz", "echo 1 >> ../var/mxr/installed\nwhile [ ! -e ../go ]; do sleep 0.01; done\n");
    MakePackage("MXR_2.tar.gz", "echo 2 >> ../var/mxr/installed\n");
    InsertStick();
    FrontPanel panel(*this);
    EXPECT_THAT(panel.Open({"Firmware Upgrade", "USB Upgrade"}), HasSubstr("MXR_1.tar.gz"));
    panel.MoveTo("Upgrade");

    Connection bench = Connection::ToPath(HostPath("/bench.sock")).value();
    bench.Send("press SEL\n");
    // The mark appears once the first script runs, so the console's line is sent while that
    // install is under way.
    ASSERT_TRUE(Eventually([&] { return HasFile(kInstalledMark); }));
    Connection console = Connect();
    console.Send("USBUTIL -i 2\n");
    PutFile("/go", "");
    // The restart may close the connection before the refusal is read. Either end is accepted; the
    // mark decides whether the second script ran.
    try {
        EXPECT_EQ(console.ReadUntil('\x04'), "USBUTIL -e -9986\n");
    } catch (const ConnectionClosed&) {
    }
    WaitForReboot();
    EXPECT_EQ(FileText(kInstalledMark), "1\n");
}

TEST_F(Upgrade, UnpacksNothingOfAPackageThatIsNotAuthentic)
{
    for (const char* name : {"MXR1.tar.gz", "MXR2.tar.gz", "MXR3.tar.gz", "MXR4.tar.gz", "MXR6.tar.gz"})
        MakePackage(name, kGoodScript);
    const std::string signature = FileText("/stick/MXR/MXR3.tar.gz.sig");
    // gzip passes over trailing zeros, so the archive would still unpack and only the signature
    // shows the change.
    PutFile("/stick/MXR/MXR1.tar.gz", FileText("/stick/MXR/MXR1.tar.gz") + '\0');
    DeleteFile("/stick/MXR/MXR2.tar.gz.sig");
    // An Ed25519 signature has 64 bytes. This one is a byte short, and that of MXR4 has a byte too
    // many after a correct start.
    PutFile("/stick/MXR/MXR3.tar.gz.sig", signature.substr(0, 63));
    PutFile("/stick/MXR/MXR4.tar.gz.sig", signature + '\n');
    MakePackage("MXR5.tar.gz", kGoodScript, "other.key");
    InsertStick();

    // The list is in the order of the names, so MXR5 is number 5 though it was made last.
    for (int package = 1; package <= 5; ++package)
        EXPECT_EQ(Status("USBUTIL -i " + std::to_string(package)), -9999) << package;

    // The sound one, first without room for its copy and then without a key.
    BlockSavesOf("/tmp/MXRTarball.tar.gz");
    EXPECT_EQ(Status("USBUTIL -i 6"), -9999);
    AllowSavesOf("/tmp/MXRTarball.tar.gz");
    DeleteFile("/var/mxr/bin/upgrade.pub");
    EXPECT_EQ(Status("USBUTIL -i 6"), -9999);

    // Covers all seven attempts above: tar was not even started.
    EXPECT_THAT(Bench("journal"), Not(Contains(HasSubstr("/bin/"))));
    EXPECT_THAT(Ok("LDMP -l 3"), HasSubstr("Package refused: wrong signature in /mnt/usb0/MXR/MXR5.tar.gz.sig"));
}

TEST_F(Upgrade, AFailedScriptDoesNotRebootAndIsNotRunAgain)
{
    MakePackage("MXR1.tar.gz", "echo ran >> ../var/mxr/installed; exit 3\n");
    MakePackage("MXR2.tar.gz", "");
    InsertStick();
    PutFile("/diag.log", "an earlier report\n");

    EXPECT_EQ(Status("USBUTIL -i 1"), -9999);
    // This package is signed but has no script. Were the first package's install.sh still used,
    // the mark would hold "ran" twice.
    EXPECT_EQ(Status("USBUTIL -i 2"), -9999);
    EXPECT_EQ(FileText(kInstalledMark), "ran\n");
    EXPECT_THAT(Bench("journal"), Not(Contains("reboot")));
    EXPECT_EQ(Ask("DIAGD"), "an earlier report\nDIAGD -e 0\n");
}

TEST_F(Upgrade, ChecksAndInstallsFromTheServer)
{
    EXPECT_EQ(Ask("FWCHECK"), "FWCHECK -m 2 -e 0\n") << "no server is configured";
    EXPECT_EQ(Ask("FWUPDATE"), "FWUPDATE -e -9999\n");
    UseLocalServer();
    MakePackage("firmware.tgz", kGoodScript);

    // In the replies, -m 1 means newer, 0 not newer and 2 that the check failed. 03.07.99 is older
    // despite its 99, as the fields count from the left. In the last offer the line break ends the
    // version after 03.09, so the third field becomes 0.
    const std::pair<const char*, const char*> offers[] = {
        {"03.09.01", "FWCHECK -m 1 -a 3.9.1 -e 0\n"},
        {"03.07.99", "FWCHECK -m 0 -e 0\n"},
        {"03.08.00", "FWCHECK -m 0 -e 0\n"},
        {"\x04"
         "03.09\r\n.01\x04",
         "FWCHECK -m 1 -a 3.9.0 -e 0\n"},
    };
    for (const auto& [version, reply] : offers) {
        Publish(version, "firmware.tgz");
        EXPECT_EQ(AskWhileServing("FWCHECK", 1), reply);
        EXPECT_FALSE(HasFile("/var/mxr/bin/mxr_upgrade.json"));
    }

    // The unit's own version is installed all the same.
    EXPECT_EQ(AskWhileServing("FWUPDATE", 3), "FWUPDATE -e 0\n");
    WaitForReboot();
    EXPECT_EQ(FileText(kInstalledMark), "new firmware");

    m_server.reset();
    EXPECT_EQ(Ask("FWCHECK"), "FWCHECK -m 2 -e 0\n");
    EXPECT_EQ(Ask("FWUPDATE"), "FWUPDATE -e -9999\n");
    EXPECT_FALSE(HasFile("/var/mxr/bin/mxr_upgrade.json"));
}

TEST_F(Upgrade, TheFrontPanelOffersOnlyNewerFirmwareFromTheServer)
{
    UseLocalServer();
    MakePackage("firmware.tgz", kGoodScript);
    FrontPanel panel(*this);
    // Does not wait for the bench's answer to the press, so that this thread is free to serve the
    // requests the press causes.
    const auto selectWhileServing = [&](int requests) {
        Connection bench = Connection::ToPath(HostPath("/bench.sock")).value();
        bench.Send("press SEL\n");
        Serve(requests);
    };

    panel.Open({"Firmware Upgrade", "Web Upgrade"});
    Publish("01.00.00", "firmware.tgz");
    selectWhileServing(1);
    ASSERT_TRUE(panel.Shows("No new firmware"));
    EXPECT_THAT(panel.Press("ESC"), Not(HasSubstr("Upgrade to")));

    Publish("04.01.02", "firmware.tgz");
    selectWhileServing(1);
    ASSERT_TRUE(panel.Shows("New firmware"));
    panel.Press("ESC");
    panel.MoveTo("Upgrade to 4.1.2");
    // The install fetches the document anew, then the package and its signature.
    selectWhileServing(3);
    WaitForReboot();
    EXPECT_EQ(FileText(kInstalledMark), "new firmware");
}

TEST_F(Upgrade, AServerThatTricklesHoldsNoOtherChannelForLong)
{
    UseLocalServer();
    Connection checker = Connect();
    checker.Send("FWCHECK\n");
    Connection server = m_server->Accept();
    while (server.ReadUntil('\n') != "\r") {
    }
    server.Send("HTTP/1.0 200 OK\r\n\r\n{");

    // A byte a second: wget's own time-out never strikes.
    Connection other = Connect();
    other.Send("UNITID -?\n");
    const RealClock::time_point start = RealClock::now();
    // The wait of up to a second for the other channel's reply is also the pause between two
    // bytes.
    while (!WaitReadable(other.Fd(), 1s)) {
        ASSERT_LT(RealClock::now() - start, kPatience);
        try {
            server.Send(" ");
        } catch (const ConnectionClosed&) {
        }
    }
    EXPECT_LT(RealClock::now() - start, 20s);
    EXPECT_THAT(other.ReadUntil('\x04'), HasSubstr("UNITID"));
    EXPECT_EQ(checker.ReadUntil('\x04'), "FWCHECK -m 2 -e 0\n");
    EXPECT_FALSE(HasFile("/var/mxr/bin/mxr_upgrade.json"));
}

TEST_F(Upgrade, EveryFailureOfAWebUpgradeIsReported)
{
    UseLocalServer();
    MakePackage("firmware.tgz", "echo ran >> ../var/mxr/installed; exit 1\n");

    Publish("04.00.00", "a b.tgz");
    // One request: the link with a space is refused before anything is fetched from it. The
    // missing package below takes two, as no signature is asked for after the 404.
    EXPECT_EQ(StatusOf(AskWhileServing("FWUPDATE", 1)), -9999);
    Publish("04.00.00", "missing.tgz");
    EXPECT_EQ(StatusOf(AskWhileServing("FWUPDATE", 2)), -9999);
    EXPECT_FALSE(HasFile("/tmp/MXRTarball.tar.gz"));
    Publish("04.00.00", "firmware.tgz");
    EXPECT_EQ(StatusOf(AskWhileServing("FWUPDATE", 3)), -9999);

    // The signature of the last download does not stand in for one that is missing now.
    DeleteFile("/stick/MXR/firmware.tgz.sig");
    EXPECT_EQ(StatusOf(AskWhileServing("FWUPDATE", 3)), -9999);
    EXPECT_EQ(FileText(kInstalledMark), "ran\n");
}

TEST_F(Upgrade, APowerCutEndsADownloadAndTheNextStartFindsNoPartOfIt)
{
    UseLocalServer();
    MakePackage("firmware.tgz", kGoodScript);
    Publish("04.00.00", "firmware.tgz");

    const struct {
        const char* line;
        int served; ///< requests answered in full before the one that trickles
        const char* file;
    } cases[] = {{"FWCHECK", 0, "/var/mxr/bin/mxr_upgrade.json"}, {"FWUPDATE", 1, "/tmp/MXRTarball.tar.gz"}};
    for (const auto& [line, served, file] : cases) {
        SCOPED_TRACE(line);
        Connection console = Connect();
        console.Send(std::string(line) + '\n');
        Serve(served);
        const Trickle trickle = StartTrickle();
        // Makes sure that the cut comes when part of the file is already on the unit.
        ASSERT_TRUE(Eventually([&] { return !FileText(file).empty(); }));

        PowerCut();
        // The trickle outlives the cut, so a closed connection shows that the downloading process
        // itself has ended.
        EXPECT_TRUE(Eventually([&] { return trickle.Closed(); }));
        PowerOn();
        EXPECT_FALSE(HasFile(file));
        EXPECT_FALSE(HasFile("/var/mxr/bin/mxr_upgrade.json"));
    }
}

TEST_F(Upgrade, APowerCutEndsTheInstallScriptAndWhatItStarted)
{
    MakePackage("MXR_1.tar.gz", "sleep 600 &\nsleep 600\n");
    InsertStick();
    Connection console = Connect();
    console.Send("USBUTIL -i 1\n");
    ASSERT_TRUE(Eventually([&] { return ProcessesInside("/tmp").size() == 3; })) << "sh and its two sleeps";

    PowerCut();
    PowerOn();
    EXPECT_EQ(StampFiles("/tmp"), FileStamps()) << "the unit's /tmp is in its memory";
}

TEST_F(Upgrade, TheRebootEndsWhatTheInstallScriptLeftRunning)
{
    // With its output sent to /dev/null, the background sleep does not hold the script's own
    // output open after the script ends.
    MakePackage("MXR_1.tar.gz", "sleep 600 >/dev/null 2>&1 &\n" + std::string(kGoodScript));
    InsertStick();
    EXPECT_EQ(Status("USBUTIL -i 1"), 0);
    WaitForReboot();
    EXPECT_EQ(FileText(kInstalledMark), "new firmware");
    EXPECT_TRUE(Eventually([&] { return ProcessesInside("/tmp").empty(); }));
}

} // namespace
