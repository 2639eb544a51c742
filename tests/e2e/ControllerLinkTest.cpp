#include "support/ConfigPacket.h"
#include "support/UnitTest.h"
#include "util/Text.h"

#include <gmock/gmock.h>

#include <functional>

using testing::HasSubstr;
using namespace std::string_literals;

namespace {

const std::string kAcknowledge("\x06\x00", 2);

/// The test plays the controller. The link's time limits follow the unit's clock, so that runs slowly here.
class ControllerLink : public testing::Test, protected Unit {
protected:
    explicit ControllerLink(int model = 502, bool board3G = false)
        : Unit({.model = model, .board3G = board3G, .speed = 4})
    {
    }

    void SetUp() override { PowerOn(); }

    /// Takes the unit's next connection, answers its announcement and returns that.
    std::string Admit(const std::string& answer = "ACK\r")
    {
        m_link = m_listener.Accept();
        std::string announcement = m_link->ReadUntil('\r');
        m_link->Send(answer);
        return announcement;
    }

    /// CONMODE answers only once the attempt is over.
    std::string SwitchOn(const std::string& answer = "ACK\r")
    {
        Connection console = Connect();
        console.Send("CONMODE -m 1\n");
        std::string announcement = Admit(answer);
        EXPECT_EQ(console.ReadUntil('\x04'), "CONMODE -e 0\n");
        return announcement;
    }

    /// The next reply on the link. A link check in front of it has been answered by the command itself.
    std::string NextReply()
    {
        const std::string reply = m_link->ReadUntil('\x04');
        return reply.starts_with("CCHECK\r") ? reply.substr(reply.find('\r') + 1) : reply;
    }

    std::string AskOverLink(const std::string& bytes)
    {
        m_link->Send(bytes);
        return NextReply();
    }

    /// Everything the link says up to the end of the next reply that begins with `last`, without the link checks.
    std::string RepliesUpTo(const std::string& last, std::string said = "")
    {
        const auto lastHasCome = [&] {
            for (size_t check; (check = said.find("CCHECK\r")) != std::string::npos;)
                said.erase(check, 7);
            return said.starts_with(last) || said.find('\x04' + last) != std::string::npos;
        };
        while (!lastHasCome())
            said += m_link->ReadUntil('\x04') + '\x04';
        return said;
    }

    std::string LinkStatus() { return Field(Ok("ESTATUS -?"), "-m"); }
    bool StatusBecomes(const std::string& status)
    {
        return Eventually([&] { return LinkStatus() == status; });
    }

    Listener m_listener{Port(3000)};
    std::optional<Connection> m_link;
};

TEST_F(ControllerLink, AnnouncesRunsCommandsChecksAndSaysGoodbye)
{
    EXPECT_EQ(LinkStatus(), "0");
    Ok("UNITID -i 7");
    EXPECT_EQ(SwitchOn(), "UNITNUM 7 33");
    EXPECT_EQ(LinkStatus(), "1");

    EXPECT_EQ(AskOverLink("KC>VFDBRT -b 3\r\nUNITID"), "VFDBRT -e 0\n");
    EXPECT_EQ(AskOverLink(" -?\r"), "UNITID -i 7 --min 1 --max 32 -e 0\n");

    // Any answer keeps the link.
    for (const char* answer : {"NACK\r", "ERR_7\r", "ACK\r"}) {
        ASSERT_EQ(m_link->ReadUntil('\r'), "CCHECK");
        m_link->Send(answer);
    }

    Ok("CONMODE -m 0");
    EXPECT_THAT(m_link->ReadToEnd(), testing::EndsWith("QUIT\r"));
    EXPECT_EQ(LinkStatus(), "0");
}

TEST_F(ControllerLink, ComesBackByItselfWithoutTheUnfinishedLine)
{
    SwitchOn();
    EXPECT_EQ(AskOverLink("UNITID -i 2\rUNITID -i 1"), "UNITID -e 0\n");
    m_link.reset();

    EXPECT_EQ(Admit(), "UNITNUM 2 33");
    ASSERT_TRUE(Eventually([&] { return Ok("LDMP -l 4").find("UNITNUM 2") != std::string::npos; }));
    ASSERT_EQ(m_link->ReadUntil('\r'), "CCHECK");
    EXPECT_EQ(AskOverLink("ESTATUS -?\r"), "ESTATUS -m 1 -e 0\n");
    EXPECT_EQ(AskOverLink("UNITID -?\r"), "UNITID -i 2 --min 1 --max 32 -e 0\n");

    // A controller that falls silent gets two checks.
    EXPECT_EQ(m_link->ReadToEnd(), "CCHECK\rCCHECK\rQUIT\r");
    Admit();

    Ok("SAVE");
    PowerCut();
    Launch();
    EXPECT_EQ(Admit(), "UNITNUM 2 33");
}

TEST_F(ControllerLink, KeepsTryingAfterARefusalAndWithoutANetwork)
{
    SwitchOn("NACK\r");
    EXPECT_EQ(LinkStatus(), "2");
    EXPECT_EQ(m_link->ReadToEnd(), "QUIT\r");
    Admit();
    ASSERT_TRUE(StatusBecomes("1"));

    Bench("net down");
    m_link.reset();
    ASSERT_TRUE(StatusBecomes("2"));
    Bench("net up");
    Admit();
    EXPECT_TRUE(StatusBecomes("1"));
}

TEST_F(ControllerLink, RunsTheCommandsThatMeetALinkCheck)
{
    Ok("AUTOACQ -m 0");
    SwitchOn();

    ASSERT_EQ(m_link->ReadUntil('\r'), "CCHECK");
    m_link->Send("KC>black -m 1\rnoise\rUNITID -i 9\r\n");
    EXPECT_EQ(NextReply(), "BLACK -e 0\n");
    EXPECT_EQ(NextReply(), "UNITID -e 0\n");
    EXPECT_THAT(Ok("LDMP -l 4"), testing::Not(HasSubstr("Received ACK from Orvane in: KC>")));

    // Beside an acknowledgement this request has an answer of its own, and only that.
    ASSERT_EQ(m_link->ReadUntil('\r'), "CCHECK");
    m_link->Send("ACK\rAUTOACQ -m 1\rAUTOACQ -?\r");
    EXPECT_EQ(NextReply(), "AUTOACQ -e 0\rAUTOACQ -m 1 --min 0 --max 2 -e 0\n");

    // More than an answer's read takes: no line is cut in two.
    constexpr int kBurstLines = 200;
    std::string burst;
    for (int i = 0; i < kBurstLines; ++i)
        burst += "UNITID -i 12\r";
    ASSERT_EQ(m_link->ReadUntil('\r'), "CCHECK");
    m_link->Send(burst);
    for (int i = 0; i < kBurstLines; ++i)
        ASSERT_EQ(NextReply(), "UNITID -e 0\n") << i;
}

TEST_F(ControllerLink, ALineCutAroundALinkCheckRunsOnceAndWhole)
{
    SwitchOn();
    Ok("UNITID -i 4");
    Ok("SAVE");
    const std::string settings = FileText("/var/mxr/xml/system/SystemSettings.xml");

    // Each tail on its own would run: "1" is SAVE, and most others get a reply.
    const std::string line = "UNITID -i 21\r";
    const std::string expected = "UNITID -e 0\n\x04UNITID -i 21 --min 1 --max 32 -e 0\n\x04";

    // The head comes behind the answer, and the rest later.
    for (size_t cut = 0; cut <= line.size(); ++cut) {
        Ok("UNITID -i 5");
        const std::string answer = StringPrintf("ACK %zu\r", cut);
        ASSERT_EQ(m_link->ReadUntil('\r'), "CCHECK");
        m_link->Send(answer + line.substr(0, cut));
        // The log keeps a CR inside its line as "\x0D".
        const std::string logged = "in: " + answer.substr(0, answer.size() - 1);
        ASSERT_TRUE(Eventually([&] {
            const std::string log = Ok("LDMP -l 4");
            return log.find(logged + '\r') != std::string::npos || log.find(logged + "\\x0D") != std::string::npos;
        }));
        m_link->Send(line.substr(cut) + "UNITID -?\r");
        EXPECT_EQ(RepliesUpTo("UNITID -i"), expected) << cut;
    }

    // The head waits for the rest when the check goes out, and the rest comes in front of the answer.
    for (size_t cut = 0; cut <= line.size(); ++cut) {
        Ok("UNITID -i 5");
        m_link->Send(line.substr(0, cut));
        std::string said = m_link->ReadUntil('\r') + '\r';
        ASSERT_TRUE(said.ends_with("CCHECK\r")) << said;
        m_link->Send(line.substr(cut) + "ACK\rUNITID -?\r");
        EXPECT_EQ(RepliesUpTo("UNITID -i", said), expected) << cut;
    }
    EXPECT_EQ(FileText("/var/mxr/xml/system/SystemSettings.xml"), settings);

    // What names no command is part of the answer, and so is its end when that comes later.
    ASSERT_EQ(m_link->ReadUntil('\r'), "CCHECK");
    m_link->Send("ACK\rnoi");
    ASSERT_TRUE(Eventually([&] { return Ok("LDMP -l 4").find("in: ACK\\x0Dnoi") != std::string::npos; }));
    m_link->Send("se 1\rUNITID -?\r");
    EXPECT_EQ(RepliesUpTo("UNITID -i"), "UNITID -i 21 --min 1 --max 32 -e 0\n\x04");
}

TEST_F(ControllerLink, ALineCutByTheAnnouncementsAnswerDoesNotRun)
{
    SwitchOn("ACK\rUNITID -i");
    m_link->Send(" 1\rUNITID -?\r");
    EXPECT_EQ(RepliesUpTo("UNITID -i"), "UNITID -i 25 --min 1 --max 32 -e 0\n\x04");
}

TEST_F(ControllerLink, APeersControlBytesReachNoReply)
{
    SwitchOn();
    EXPECT_EQ(AskOverLink("X\x04Y\x1B\r"), "X?Y? -e -9000\n");

    // The log quotes the line, and a console's dump of it is one reply.
    Connection console = Connect();
    for (const char* ring : {"4", "0"}) {
        console.Send("LDMP -l "s + ring + '\n');
        const std::string dump = console.ReadUntil('\x04');
        EXPECT_THAT(dump, HasSubstr("]Received from Orvane: X\\x04Y\\x1B\r\r\n")) << ring;
        EXPECT_THAT(dump, HasSubstr("]Orvane Command being processed: X\\x04Y\\x1B\n\r\n")) << ring;
        EXPECT_THAT(dump, testing::EndsWith("\nLDMP -e 0\n")) << ring;
    }
    console.Send("TRNTIME -?\n");
    EXPECT_THAT(console.ReadUntil('\x04'), testing::MatchesRegex("TRNTIME -s [0-9.]+ --min 0.00 --max 12.00 -e 0\n"));
}

TEST_F(ControllerLink, TheLinesOfAClosedConnectionDieWithIt)
{
    SwitchOn();
    EXPECT_EQ(AskOverLink("UNITID -i 2\r"), "UNITID -e 0\n");

    // The controller remakes the link itself, and goes on talking.
    std::string more;
    for (int i = 0; i < 40; ++i)
        more += "UNITID -i 3\r";
    m_link->Send("CONMODE -m 1\r" + more);
    Connection old = std::move(m_link.value());
    Admit("ACK again\r");
    ASSERT_TRUE(Eventually([&] { return Ok("LDMP -l 4").find("in: ACK again") != std::string::npos; }));
    EXPECT_EQ(AskOverLink("UNITID -?\r"), "UNITID -i 2 --min 1 --max 32 -e 0\n");
    EXPECT_EQ(old.ReadToEnd(), "QUIT\r");
}

TEST_F(ControllerLink, AControllerThatDoesNotReadHoldsUpNobodyElse)
{
    SwitchOn();

    // Far more than the sockets' buffers take. The last line runs only when all the replies have gone out.
    std::string flood;
    for (int i = 0; i < 3000; ++i)
        flood += "KXTHELP\r";
    ASSERT_EQ(AskOverLink("UNITID -i 2\r"), "UNITID -e 0\n");
    m_link->Send(flood + "UNITID -i 3\r");

    const auto repliesStarted = [&] {
        const std::string log = Ok("LDMP -l 4");
        return log.find("processed: KXTHELP") != std::string::npos ? log : "";
    };
    std::string log;
    ASSERT_TRUE(Eventually([&] {
        SleepRealTime(200ms);
        return std::exchange(log, repliesStarted()) == log && !log.empty();
    }));
    EXPECT_EQ(Field(Ok("UNITID -?"), "-i"), "2");

    // A new connection gets the replies of its own lines only, and the old one's run no more.
    SwitchOn();
    EXPECT_EQ(AskOverLink("UNITID -?\r"), "UNITID -i 2 --min 1 --max 32 -e 0\n");
    Ok("CONMODE -m 0");
    EXPECT_EQ(LinkStatus(), "0");
}

TEST_F(ControllerLink, DownloadsAConfiguration)
{
    EXPECT_EQ(Ok("ICLIST"), "There are no saved input configurations.\nICLIST -e 0\n");
    SwitchOn();
    const auto download = [&](const std::string& bytes) {
        m_link->Send("ICDL 17\r");
        m_link->ReadUntil(kAcknowledge[0]);
        m_link->Read(1);
        return AskOverLink(bytes);
    };

    // As much as the collector takes, and no start byte; then a part of a packet, for which it waits in vain. The
    // rest of that is still the download's.
    EXPECT_EQ(download(std::string(210, 'x')), "ICDL -e -9996\n");
    const std::string packet = ConfigPacket().Bytes();
    EXPECT_THAT(download(packet.substr(0, 100)), testing::StartsWith(kAcknowledge + kAcknowledge + "ICDL -e -"));
    m_link->Send(packet.substr(100));

    EXPECT_EQ(download("noise" + packet), kAcknowledge + "ICDL -e 0\n");

    // A packet that comes with its command, and one that the start of a line follows: neither runs as a line.
    EXPECT_EQ(AskOverLink("ICDL 18\r" + packet), kAcknowledge + kAcknowledge + "ICDL -e 0\n");
    EXPECT_EQ(download(packet + "UNITID -i"), kAcknowledge + "ICDL -e 0\n");
    EXPECT_EQ(AskOverLink(" 1\rUNITID -?\r"), "UNITID -i 25 --min 1 --max 32 -e 0\n");
    EXPECT_EQ(Ok("ICLIST"),
              "Saved Input Configurations\n\nFile    Type      Format\n"
              "====    ======    ====================\n 17     Analog    1024x768 @60\n 18     Analog    1024x768 @60\n"
              "ICLIST -e 0\n");

    DeleteFile("/var/mxr/xml/input/InputSettings17.xml");
    EXPECT_EQ(Status("ICLIST"), -9999);
}

TEST_F(ControllerLink, ADownloadThatMeetsALinkCheckIsStored)
{
    SwitchOn();
    const std::string packet = ConfigPacket().Bytes();
    const std::string twice = kAcknowledge + kAcknowledge + "ICDL -e 0\n";

    // The packet holds CR and LF bytes, and may come with the answer in one write, or behind a line begun earlier.
    // What comes behind the packet is not the download's: the answer is judged, and a line runs.
    const std::string unitId = "UNITID -i 25 --min 1 --max 32 -e 0\n";
    struct Way {
        const char* name;
        std::string ahead;  ///< sent before the check goes out
        std::string answer; ///< sent in place of the answer
        bool lineBehind;    ///< the answer ends with the next line
    };
    const Way ways[] = {
        {"answer first", "", "ACK 11\rICDL 11\r" + packet, false},
        {"answer last", "", "ICDL 12\r" + packet + "ACK 12\r", false},
        {"line begun ahead", "IC", "DL 13\r" + packet + "ACK 13\r", false},
        {"line behind", "", "ICDL 15\r" + packet + "ACK 15\rUNITID -?\r", true},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        m_link->Send(way.ahead);
        ASSERT_EQ(m_link->ReadUntil('\r'), "CCHECK");
        m_link->Send(way.answer);
        EXPECT_EQ(NextReply(), twice);
        EXPECT_EQ(way.lineBehind ? NextReply() : AskOverLink("UNITID -?\r"), unitId);
        const std::string answer = way.answer.substr(way.answer.find("ACK "), 7);
        EXPECT_THAT(Ok("LDMP -l 4"), HasSubstr("Received ACK from Orvane in: " + answer));
    }

    // The packet follows the acknowledge of a command that came with the answer.
    ASSERT_EQ(m_link->ReadUntil('\r'), "CCHECK");
    m_link->Send("ACK\rICDL 14\r");
    ASSERT_EQ(m_link->Read(2), kAcknowledge);
    EXPECT_EQ(AskOverLink(packet), kAcknowledge + "ICDL -e 0\n");
    EXPECT_EQ(AskOverLink("UNITID -?\r"), "UNITID -i 25 --min 1 --max 32 -e 0\n");

    // Nor when the packet comes in the read of its own line.
    EXPECT_EQ(AskOverLink("ICDL 16\r" + packet + "UNITID -?\r"), twice);
    EXPECT_EQ(NextReply(), unitId);

    EXPECT_THAT(Ok("ICLIST"), HasSubstr(" 11     Analog    1024x768 @60\n 12     Analog    1024x768 @60\n"
                                        " 13     Analog    1024x768 @60\n 14     Analog    1024x768 @60\n"
                                        " 15     Analog    1024x768 @60\n 16     Analog    1024x768 @60\n"));
}

TEST_F(ControllerLink, TheLineAfterARefusedDownloadRuns)
{
    SwitchOn();
    using P = ConfigPacket;
    struct Refusal {
        const char* name;
        std::string packet;
        int status;
        std::string rest = ""; ///< what completes the length that the packet gives, sent after the refusal
    };
    const Refusal refusals[] = {
        {"shorter length", P().Length(100).Bytes(), -9996},
        {"longer length", P().Length(200).Bytes(), -9996, "UNITID -i 9\rUNITID -i 8\r\r"},
        {"no length", P().Length(0).Bytes(), -9996},
        {"version", P().Byte(P::Version, 2).Bytes(), -9998},
        {"data type", P().DataType(5).Bytes(), -9996},
        {"no start byte", std::string(182, 'x'), -9996},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        m_link->Send("ICDL 20\r");
        ASSERT_EQ(m_link->Read(2), kAcknowledge);
        const std::string reply = AskOverLink(refusal.packet);
        EXPECT_THAT(reply, testing::EndsWith(StringPrintf("ICDL -e %d\n", refusal.status)));
        EXPECT_EQ(AskOverLink(refusal.rest + "UNITID -?\r"), "UNITID -i 25 --min 1 --max 32 -e 0\n");
    }

    // A short length in the read of its line: the bytes up to a sound packet's end are still the download's.
    EXPECT_THAT(AskOverLink("ICDL 20\r" + P().Length(100).Bytes() + "UNITID -?\r"),
                testing::EndsWith("ICDL -e -9996\n"));
    EXPECT_EQ(NextReply(), "UNITID -i 25 --min 1 --max 32 -e 0\n");

    // Nor does a packet that comes with a download refused for its number, which gets no acknowledge.
    const std::string withLine = P().Text(155, "\rUNITID -i 9\r").Bytes();
    for (const auto& [line, status] :
         {std::pair("ICDL 65\r", -9994), std::pair("ICDL\r", -8999), std::pair("ICDL 65\r\n", -9994)}) {
        EXPECT_EQ(AskOverLink(line + withLine + "UNITID -?\r"), StringPrintf("ICDL -e %d\n", status)) << line;
        EXPECT_EQ(NextReply(), "UNITID -i 25 --min 1 --max 32 -e 0\n") << line;
    }
    // The packet may come later, also behind the LF of a CR LF that a read cut off from its line.
    for (const std::string ahead : {"", "\n"}) {
        EXPECT_EQ(AskOverLink("ICDL 65\r"), "ICDL -e -9994\n");
        EXPECT_EQ(AskOverLink(ahead + withLine + "UNITID -?\r"), "UNITID -i 25 --min 1 --max 32 -e 0\n")
            << ahead.size();
    }
    EXPECT_EQ(AskOverLink("ICDL 65\r\nUNITID -?\r"), "ICDL -e -9994\n");
    EXPECT_EQ(NextReply(), "UNITID -i 25 --min 1 --max 32 -e 0\n");

    // The closing bytes are not examined, so these are stored. Whatever they are, the next line runs.
    for (const char* closing : {"\r\n", "\n\r", "AB"}) {
        std::string packet = P().Bytes();
        packet.replace(packet.size() - 2, 2, closing);
        EXPECT_EQ(AskOverLink("ICDL 21\r" + packet), kAcknowledge + kAcknowledge + "ICDL -e 0\n") << closing;
        EXPECT_EQ(AskOverLink("UNITID -?\r"), "UNITID -i 25 --min 1 --max 32 -e 0\n") << closing;
    }
    EXPECT_THAT(Ok("ICLIST"), testing::AllOf(HasSubstr(" 21 "), testing::Not(HasSubstr(" 20 "))));
}

TEST_F(ControllerLink, TheRestOfAPacketThatStalledNeverRuns)
{
    SwitchOn();

    // Bytes that the record does not use, which would be a line of their own. The collection gives up on the packet
    // long before they come.
    const std::string packet = ConfigPacket().Text(155, "\rUNITID -i 9\r").Bytes();
    const std::string unitId = "UNITID -i 25 --min 1 --max 32 -e 0\n";
    const auto refuseStalled = [&](const std::function<void()>& send) {
        m_link->Send("ICDL 20\r");
        ASSERT_EQ(m_link->Read(2), kAcknowledge);
        send();
        EXPECT_THAT(NextReply(), testing::EndsWith("ICDL -e -9996\n"));
    };

    SCOPED_TRACE("the rest at once, with a line behind it");
    refuseStalled([&] { m_link->Send(packet.substr(0, 60)); });
    EXPECT_EQ(AskOverLink(packet.substr(60) + "UNITID -?\r"), unitId);

    // Before its length has come, or before any of it, the packet reaches as far as a sound one would.
    for (const size_t stall : {0, 1, 4}) {
        SCOPED_TRACE(stall);
        refuseStalled([&] {
            if (stall != 0)
                m_link->Send(packet.substr(0, stall));
        });
        EXPECT_EQ(AskOverLink(packet.substr(stall) + "UNITID -?\r"), unitId);
    }

    SCOPED_TRACE("a byte at a time");
    refuseStalled([&] {
        for (const char byte : packet) {
            m_link->Send({&byte, 1});
            SleepRealTime(15ms);
        }
    });
    EXPECT_EQ(AskOverLink("UNITID -?\r"), unitId);

    // A controller that abandons a packet waits until the unit has given up on the rest. No link check comes before.
    SCOPED_TRACE("the rest never comes");
    refuseStalled([&] { m_link->Send(packet.substr(0, 60)); });
    ASSERT_EQ(m_link->ReadUntil('\r'), "CCHECK");
    EXPECT_THAT(Ok("LDMP -l 4"), HasSubstr("did not come"));
    m_link->Send("ACK\r");
    EXPECT_EQ(AskOverLink("UNITID -?\r"), unitId);
    EXPECT_THAT(Ok("ICLIST"), testing::Not(HasSubstr(" 20 ")));
}

// A controller answers every link check at once. While a refused download's bytes are owed, an answer would be taken
// for them, and the packet's rest would then run as a line.
TEST_F(ControllerLink, NoLinkCheckComesBetweenARefusedDownloadAndItsBytes)
{
    SwitchOn();
    const std::string packet = ConfigPacket().Bytes();
    const struct {
        const char* line;
        size_t sent; ///< of the packet, before the refusal
        int status;
    } refusals[] = {{"ICDL 9\r", 100, -9996}, {"ICDL 9\r", 0, -9996}, {"ICDL 0\r", 0, -9994}};
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.line + std::to_string(refusal.sent));
        m_link->Send(refusal.line);
        if (refusal.status != -9994) {
            ASSERT_EQ(m_link->Read(2), kAcknowledge);
            m_link->Send(packet.substr(0, refusal.sent));
        }
        EXPECT_THAT(NextReply(), testing::EndsWith(StringPrintf("ICDL -e %d\n", refusal.status)));

        // An idle link is checked after 4 s of the unit's clock, well before these 3 s have passed.
        int checks = 0;
        for (const RealClock::time_point end = RealClock::now() + 3s;
             WaitReadable(m_link->Fd(), end - RealClock::now());) {
            ASSERT_EQ(m_link->ReadUntil('\r'), "CCHECK");
            m_link->Send(StringPrintf("ACK %d\r", ++checks));
        }
        EXPECT_EQ(checks, 0);
        EXPECT_EQ(AskOverLink(packet.substr(refusal.sent) + "UNITID -?\r"), "UNITID -i 25 --min 1 --max 32 -e 0\n");
        for (int check = 1; check <= checks; ++check)
            EXPECT_THAT(Ok("LDMP -l 4"), HasSubstr(StringPrintf("Received ACK from Orvane in: ACK %d", check)));
    }

    // Once the bytes have come, an idle link is checked again.
    ASSERT_EQ(m_link->ReadUntil('\r'), "CCHECK");
    m_link->Send("ACK\r");
    EXPECT_THAT(Ok("ICLIST"), testing::Not(HasSubstr(" 9 ")));
}

// What the controller sends in place of an answer takes effect in the order in which it came, the request included.
TEST_F(ControllerLink, AnAutoAcquireRequestTakesItsTurn)
{
    SwitchOn();
    const std::pair<const char*, const char*> answers[] = {
        {"AUTOACQ -m 2", "ACK\rAUTOACQ -m 0\rAUTOACQ -m 1\r"},
        {"AUTOACQ -m 2", "AUTOACQ -m 0\rACK AUTOACQ -m 1\r"},
        {"AUTOACQ -m 0", "ACK\rAUTOACQ -m 2\rAUTOACQ -m 1\r"},
    };
    for (const auto& [before, answer] : answers) {
        SCOPED_TRACE(answer);
        Ok(before);
        ASSERT_EQ(m_link->ReadUntil('\r'), "CCHECK");
        m_link->Send(answer + "AUTOACQ -?\r"s);
        EXPECT_EQ(NextReply(), "AUTOACQ -e 0\n");
        EXPECT_EQ(NextReply(), "AUTOACQ -e 0\rAUTOACQ -m 1 --min 0 --max 2 -e 0\n");
    }
}

// A line that holds the request's words and more is no request. It gets a console's reply, and words of the answer
// run nothing.
TEST_F(ControllerLink, OnlyTheAutoAcquireRequestItselfIsOne)
{
    Ok("AUTOACQ -m 2");
    SwitchOn("ACK\rAUTOACQ -m 10\r");
    ASSERT_EQ(m_link->ReadUntil('\r'), "CCHECK");
    m_link->Send("ACK AUTOACQ -m 10\rACK AUTOACQ -m 1 -?\rAUTOACQ -?\r");
    EXPECT_EQ(NextReply(), "AUTOACQ -m 2 --min 0 --max 2 -e 0\n");

    Connection console = Connect();
    for (const std::string line : {"AUTOACQ -m 10", "AUTOACQ -m 1 -?", "AUTOACQ -m 1 -m 0"}) {
        SCOPED_TRACE(line);
        Ok("AUTOACQ -m 2");
        const std::string reply = console.Ask(line);
        const std::string setting = Ok("AUTOACQ -?");
        Ok("AUTOACQ -m 2");
        ASSERT_EQ(m_link->ReadUntil('\r'), "CCHECK");
        m_link->Send("ACK\r" + line + '\r');
        EXPECT_EQ(NextReply(), reply);
        EXPECT_EQ(Ok("AUTOACQ -?"), setting);
    }
}

TEST_F(ControllerLink, AnAutoAcquireRequestAfterAPromisedRestartChangesNothing)
{
    Ok("AUTOACQ -m 0");
    SwitchOn();

    // The unit waits for the check's answer while a console resets it.
    ASSERT_EQ(m_link->ReadUntil('\r'), "CCHECK");
    Connection console = Connect();
    ASSERT_EQ(console.Ask("RESET -s"), "RESET -e 0\n");
    m_link->Send("ACK AUTOACQ -m 1\r");
    EXPECT_THAT(m_link->ReadToEnd(), testing::Not(HasSubstr("AUTOACQ -e 0")));
}

class ControllerLink301With3G : public ControllerLink {
protected:
    ControllerLink301With3G() : ControllerLink(301, true) {}
};

TEST_F(ControllerLink301With3G, AnnouncesItsOwnModelAndTakesTheAutoAcquireRequest)
{
    Ok("AUTOACQ -m 0");
    EXPECT_EQ(SwitchOn("ACK AUTOACQ -m 1\r"), "UNITNUM 25 30");
    EXPECT_EQ(m_link->ReadUntil('\r'), "AUTOACQ -e 0");
    EXPECT_EQ(Field(Ok("AUTOACQ -?"), "-m"), "1");
}

TEST_F(Unit502, ConnectModeIsSetEvenWithoutAController)
{
    EXPECT_EQ(Ask("CONMODE -m 1"), "CONMODE -e 0\n");
    EXPECT_EQ(Ask("ESTATUS -?"), "ESTATUS -m 2 -e 0\n");
}

TEST_F(Unit502, ALinkLostWhileTheUnitWaitsForItsRestartLeavesTheNetworkAlone)
{
    Ok("DHCP -m 1");
    Listener controller(Port(3000));
    Connection console = Connect();
    console.Send("CONMODE -m 1\n");
    std::optional<Connection> link = controller.Accept();
    link->ReadUntil('\r');
    link->Send("ACK\r");
    ASSERT_EQ(console.ReadUntil('\x04'), "CONMODE -e 0\n");

    // A link that is lost renews the lease first, which rewrites the network's file.
    const size_t before = Bench("journal").size();
    ASSERT_EQ(console.Ask("RESET -s"), "RESET -e 0\n");
    link.reset();
    WaitForReboot();
    const std::vector<std::string> journal = Bench("journal");
    EXPECT_THAT(std::vector(journal.begin() + static_cast<long>(before), journal.end()),
                testing::Not(testing::Contains("killall udhcpc")));
}

} // namespace
