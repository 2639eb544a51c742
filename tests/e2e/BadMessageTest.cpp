// Rubbish on the channels that carry more than command lines: the controller link, discovery, the menu's event socket.

#include "Menu/client/MenuEvents.h"
#include "Menu/display/Keys.h"
#include "common/SysErrors.h"
#include "support/ConfigPacket.h"
#include "support/Controller.h"
#include "support/FrontPanel.h"
#include "support/MenuEvent.h"
#include "support/Show.h"
#include "util/Text.h"

#include <gmock/gmock.h>

#include <limits>
#include <netinet/in.h>
#include <sys/socket.h>

using testing::HasSubstr;

namespace {

// Each test starts from a powered unit with auto-save off and the stamps of its settings, sends
// its noise, and ends in ExpectUnharmed. A test that stores settings on purpose must update
// m_settings first.
class BadMessages : public testing::Test, protected Unit {
protected:
    BadMessages() : Unit({.board3G = true, .bench = ShowSources()}) {}

    void SetUp() override
    {
        PowerOn();
        Ok("AUTOSAVE -m 0");
        m_settings = StampFiles("/var/mxr/xml");
    }

    void ExpectUnharmed()
    {
        // Any file added, removed or rewritten since SetUp fails here.
        EXPECT_EQ(StampFiles("/var/mxr/xml"), m_settings);
        ExpectSwitchingWorks(*this);
    }

    Random m_random;
    FileStamps m_settings;
};

/// A packet with a few things wrong, or with values at their limits.
std::string DamagedPacket(Random& random)
{
    using Limits = std::numeric_limits<float>;
    using P = ConfigPacket;
    static constexpr float kFloats[] = {
        0, -1, 1e-30F, 1e9F, -1e9F, Limits::max(), Limits::infinity(), Limits::quiet_NaN()};
    static constexpr uint16_t kLengths[] = {0, 1, 2, 480, 525, 625, 750, 1125, 1920, 4095, 32768, 65535};
    static constexpr uint32_t kPacketLengths[] = {0, 1, 174, 176, 0x7FFFFFFF, 0xFFFFFFFA, 0xFFFFFFFF};
    static constexpr P::Offset kFloatFields[] = {
        P::InputAspect,       P::Rate,       P::SecondRate,       P::FormatAspect, P::ChannelContrast,
        P::ChannelBrightness, P::Contrast,   P::Brightness,       P::Saturation,   P::DecoderContrast,
        P::DecoderBrightness, P::DecoderHue, P::DecoderSaturation};

    // The faults are laid over an otherwise proper packet, so that many packets get past the first
    // checks and reach the code that uses the fields.
    ConfigPacket packet;
    packet.Byte(P::Source, random.Between(0, 8));
    if (random.OneIn(4))
        packet.Text(P::Name, "NTSC (480i)")
            .Axis(P::Horizontal, 62, 720, 16, 858)
            .Axis(P::Vertical, 6, 480, 8, 525)
            .Byte(P::Scan, 'I');
    // Up to three faults, which may hit the same field; the later one then wins.
    for (int count = random.Between(1, 3); count > 0; --count) {
        // The values are drawn before the switch, whether or not the chosen case uses them.
        const int byte = random.Between(0, 255);
        const float number = random.Pick(kFloats);
        const uint16_t axis[] = {random.Pick(kLengths), random.Pick(kLengths), random.Pick(kLengths),
                                 random.Pick(kLengths)};
        // Cases 0 to 3 come up once in eight each, and the remaining half of the draws set a float
        // field.
        switch (random.Below(8)) {
        case 0:
            packet.Text(P::Name, random.Bytes(23));
            break;
        case 1:
            packet.Axis(random.OneIn(2) ? P::Horizontal : P::Vertical, axis[0], axis[1], axis[2], axis[3]);
            break;
        case 2:
            random.OneIn(2) ? packet.Length(random.Pick(kPacketLengths)) : packet.DataType(byte);
            break;
        case 3:
            packet.Byte(random.Below(P::DecoderSaturation), byte);
            break;
        default:
            packet.Float(random.Pick(kFloatFields), number);
        }
    }
    // A few packets are also cut short, possibly to nothing.
    return random.OneIn(30) ? packet.Bytes().substr(0, random.Below(packet.Bytes().size())) : packet.Bytes();
}

TEST_F(BadMessages, ADamagedDownloadIsRefusedOrGivesAUsableConfiguration)
{
    const std::string file = "/var/mxr/xml/input/InputSettings17.xml";
    Controller controller(*this);

    int refused = 0;
    constexpr int kPackets = 80;
    for (int round = 0; round < kPackets && !HasFailure(); ++round) {
        const std::string packet = DamagedPacket(m_random);
        SCOPED_TRACE(testing::PrintToString(packet));
        std::string before;
        int status = 0;
        ASSERT_TRUE(controller.Insist([&](Connection& link) {
            // Read within the exchange, right before the request, so that it is the content this
            // very download could replace.
            before = FileText(file);
            link.Send("ICDL 17\r");
            // The packet may go out once the unit has acknowledged the request with ACK, 0x06.
            link.ReadUntil('\x06');
            link.Send(packet);
            // Other replies may come in between, so reading goes on until the one that carries the
            // status of ICDL.
            for (std::string reply; reply.find("ICDL -e") == std::string::npos;) {
                reply = Controller::NextReply(link);
                status = reply.empty() ? 0 : StatusOf(reply);
            }
        }));
        if (status != eSUCCESS) {
            ++refused;
            // A refused packet must leave no trace in the stored configuration, not even a partial
            // one.
            EXPECT_EQ(FileText(file), before);
            continue;
        }

        // An accepted packet must be usable: it is recalled on three inputs, and the values
        // derived from it must be finite numbers.
        for (const int input : {1, 5, 9}) {
            Ask(StringPrintf("PREVIEW -i %d -f 17 -t", input));
            for (const char* query : {"IAR", "IBRT", "IHCROP", "IVPAN", "IHTOTAL", "IVPOS"})
                EXPECT_THAT(Ask(StringPrintf("%s -i %d -?", query, input)),
                            testing::Not(testing::ContainsRegex("nan|inf")));
        }
    }
    // Guards the generator as much as the unit. Of 80 packets, more than 8 and fewer than 72 must
    // be refused; otherwise one of the two paths above would hardly be tested.
    EXPECT_THAT(refused, testing::AllOf(testing::Gt(kPackets / 10), testing::Lt(kPackets * 9 / 10)));

    // The accepted downloads rewrote this file rightly, so its present stamp becomes the expected
    // one; the other files must still be as they were.
    m_settings[file] = StampFiles("/var/mxr/xml").at(file);
    Ok("PREVIEW -i 5 -f 5");
    ExpectUnharmed();
}

TEST_F(BadMessages, TheControllerLinkOutlivesNoise)
{
    Controller controller(*this);
    for (int round = 0; round < 100; ++round) {
        // Without digits, since a line that starts with one is a command's id. Some lines overflow the assembler.
        std::string noise = m_random.Bytes(m_random.Below(2000), "0123456789\x04");
        // Happens in rounds 0, 25, 50 and 75.
        if (round % 25 == 0)
            noise += std::string(400'000, 'x');

        // A marker of its own for each round, so that a late reply to an earlier one is not taken
        // for this one.
        const std::string marker = StringPrintf("MARK%d", round);
        ASSERT_TRUE(controller.Insist([&](Connection& link) {
            // The line ending closes whatever the noise left open, so the marker arrives as a line
            // of its own. Its reply proves that the link has worked through the noise and still
            // answers.
            link.Send(noise + "\r\n" + marker + '\r');
            while (!Controller::NextReply(link).ends_with(marker + " -e -9000\n")) {
            }
        }));
    }
    ExpectUnharmed();
}

TEST_F(BadMessages, DiscoveryAnswersRequestsAndNothingElse)
{
    // Port and address must be in network byte order.
    const sockaddr_in address{AF_INET, htons(Port(40961)), {htonl(INADDR_LOOPBACK)}, {}};
    const auto send = [&](const Descriptor& client, const std::string& datagram) {
        sendto(client.Get(), datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&address),
               sizeof address);
    };
    // Two sockets keep the answers apart: nothing may ever arrive on this one, while the other
    // gets the replies.
    const Descriptor noisy(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    const Descriptor asking(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));

    constexpr size_t kSizes[] = {0, 1, 2, 99, 100, 101, 1500, 60000};
    std::string first;
    for (int round = 0; round < 200; ++round) {
        // Sent without any '?', the byte that opens a request.
        send(noisy, m_random.Bytes(m_random.Pick(kSizes), "?"));
        // The temporary descriptor closes at the end of this statement, so the answer finds no
        // receiver.
        send(Descriptor(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)), "?"); // gone before its answer

        const std::string request = '?' + m_random.Bytes(m_random.Pick(kSizes));
        // UDP may drop a datagram, so the request is repeated until an answer comes. A surplus
        // answer may be read in a later round, which does no harm because all must be equal.
        ASSERT_TRUE(Eventually([&] {
            send(asking, request);
            return WaitReadable(asking.Get(), 1s);
        }));
        std::string reply(512, '\0');
        reply.resize(recv(asking.Get(), reply.data(), reply.size(), 0));
        if (first.empty())
            first = reply;
        ASSERT_EQ(reply, first);
    }
    EXPECT_THAT(first, HasSubstr("type=MXR-502 3G"));
    // No wait is needed: an answer to the earlier noise would already be queued.
    EXPECT_FALSE(WaitReadable(noisy.Get(), 0s));
    ExpectUnharmed();
}

/// Any event with any value, but none that leads into the menus or executive mode, where the unit rightly saves.
std::string RandomEvent(Random& random)
{
    const int value = random.Between(0, 255);
    // A third are key events. Of the rest, a quarter have any code from 0 to 255 and the others
    // one from the range of defined events.
    const int event = random.OneIn(3)   ? FRONT_PANEL_KEY_EVENT
                      : random.OneIn(4) ? random.Between(0, 255)
                                        : random.Between(FRONT_PANEL_SCREEN_DUMP_EVENT, FRONT_PANEL_FP_TYPE_EVENT);
    const bool maySave = value == ToInt(Key::Select) || value == ToInt(Key::ExecutiveChord);
    // These are replaced by noise without the event mark, so that the noise cannot form one of the
    // events kept out here.
    if (event == FRONT_PANEL_RANDOM_KEY_EVENT || (event == FRONT_PANEL_KEY_EVENT && maySave))
        return random.Bytes(value, {&kEventMark, 1});
    const bool hasText = event == FRONT_PANEL_SYSTEM_MESSAGE_EVENT || event == FRONT_PANEL_PROGRESS_TITLE_EVENT;
    // The two text events announce their length in value, so that many bytes must follow or the
    // next events would be read as text.
    return Event(event, value) + (hasText ? random.Bytes(value) : "");
}

TEST_F(BadMessages, TheMenuOutlivesAnyEvent)
{
    // The menu closes the connection when it has handled all that came over it, or when a key has ended the menu. A new
    // one then takes its place.
    const auto deliver = [&](const std::string& events, const std::string& cutOff) {
        // Connecting is retried, since the previous delivery may have ended the menu and its
        // successor needs time to start.
        std::optional<Connection> menu;
        if (!Eventually([&] { return (menu = Connection::ToPath(HostPath(kMenuSocketPath))).has_value(); }))
            throw std::runtime_error("the menu has not come back");
        try {
            menu->Send(events + cutOff);
            // Closing the sending side tells the menu that no more will come. ReadToEnd then waits
            // until it has closed its own end, so one delivery is finished before the next begins.
            shutdown(menu->Fd(), SHUT_WR);
            menu->ReadToEnd();
        } catch (const ConnectionClosed&) {
        }
    };

    for (int round = 0; round < 150; ++round) {
        std::string events;
        for (int count = 0; count < 20; ++count)
            events += RandomEvent(m_random);
        // Ends with at most 11 characters of an event that promises 200 bytes of text, so the menu
        // meets the end of the stream in the middle of an event.
        deliver(events, Event(FRONT_PANEL_SYSTEM_MESSAGE_EVENT, 200).append("cut off").substr(0, m_random.Below(12)));
    }

    FrontPanel panel(*this);
    // Undoes what random events may have left: a held lockout chord, unfinished progress, lockout,
    // and a screen other than the home screen.
    const std::string restore = Event(FRONT_PANEL_KEY_EVENT, ToInt(Key::LockoutChordReleased)) +
                                Event(FRONT_PANEL_PROGRESS_EVENT, kProgressDone) + Event(FRONT_PANEL_LOCKOUT_EVENT, 0) +
                                Event(FRONT_PANEL_KEY_EVENT, ToInt(Key::Home));
    Ok("OUTMODE -m 1");
    // The restoring events are sent anew on each try, until the program screen shows that they
    // have taken effect.
    EXPECT_TRUE(Eventually([&] {
        deliver(restore, "");
        return panel.Screen().starts_with("PROGRAM:");
    })) << panel.Screen();
    // A real key press has to reach the unit and change the preview, which shows that the menu
    // still works and does not merely draw its screen.
    panel.Press("3");
    EXPECT_EQ(Field(Ok("PREVIEW -?"), "-i"), "3");
    ExpectUnharmed();
}

} // namespace
