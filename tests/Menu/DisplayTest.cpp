// The three displays' own side: screen text, key decoding, and the bytes on the bus and the terminal.

#include "Menu/display/AnsiDisplay.h"
#include "Menu/display/RemoteDisplay.h"
#include "Menu/display/VfdDisplay.h"
#include "platform/Descriptor.h"
#include "sim/SimulatedUnit.h"
#include "sim/panel/TerminalPanel.h"
#include "support/BoardTest.h"
#include "util/Text.h"

#include <gmock/gmock.h>

#include <deque>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using Bytes = std::vector<uint8_t>;

/// "+N" presses and "-N" releases key number N, "." ends a poll and "!" breaks it off. Returns the codes.
std::string Decode(const std::string& script)
{
    // The script stands in for the panel's polls: steps are separated by blanks, and key numbers
    // go through MapKey before the decoder sees them.
    PanelKeyDecoder decoder;
    std::string codes;
    // Each delivered code starts a new read, as if the caller had taken the key and asked for the
    // next one. The state that has to survive from one read to the next is therefore tested too.
    const auto deliver = [&](Key key) {
        codes += (codes.empty() ? "" : " ") + std::to_string(ToInt(key));
        decoder.BeginRead();
    };

    for (const std::string& step : Split(script, ' ')) {
        // std::stoi accepts the sign, so "+9" gives 9, while "-9" gives -9 and is negated back to
        // key number 9.
        if (step[0] == '+')
            decoder.Press(MapKey(std::stoi(step)));
        else if (step[0] == '-')
            decoder.Release(MapKey(-std::stoi(step)));
        else if (step == "!")
            decoder.AbandonPoll();
        else if (const std::optional<Key> key = decoder.EndPoll())
            deliver(*key);

        // Only "." and "!" are one character long, so owed releases are collected after a poll has
        // ended or broken off, not between two keys of the same poll. The loop runs until nothing
        // is owed.
        while (const std::optional<Key> owed = step.size() == 1 ? decoder.TakeOwedRelease() : std::nullopt)
            deliver(*owed);
    }
    return codes;
}

// PIP 1 and PIP 2 give their own code at the release, because a source may still turn them into a
// chord: "+13 . -13 ." gives 122, but with source 2 pressed in between it gives 880 and 881 and no
// 122. ESC reports 68 at once, and a source that joins it adds 71 for the chord and 72 for its
// release.
TEST(PanelKeys, GiveSingleCodesAndChords)
{
    // 0-8 sources, 9 SEL, 10 ESC, 11 logo, 12 FREEZE, 13 PIP 1, 14 PIP 2, 15 TAKE
    const std::pair<const char*, const char*> cases[] = {
        {"+9 . -9 . +7 -7 . +8 . -8 . +11 . -11 .", "67 118 125 120"},
        {"+9 . +10 . -9 . -10 .", "67 69 70"},
        {"+10 . +0 . -0 . -10 .", "68 71 72"},
        {"+0 . +10 . -10 . -0 .", "49 71 72"},
        {"+4 . +10 . -4 .", "53 68 72"},
        {"+13 . -13 . +14 -14 .", "122 123"},
        {"+13 . +2 . -2 . -13 .", "880 881"},
        {"+3 . +14 . -14 .", "52 1139"},
        {"+13 . +12 . -12 . -13 . +14 . +12 . -14 .", "144 145 146 147"},
        {"+0 -0 +1 -1 +2 -2 .", "51"},          // only the last of a poll
        {"+1 . +15 -1 .", "50 124"},            // a release does not replace the press
        {"+10 +9 -9 -10 . +9 .", "69 70 67"},   // a tapped chord is still released
        {"+10 +0 -0 -10 .", "71 72"},           //
        {"+10 +9 . -9 ! -10 .", "69 70"},       // also when its poll breaks off
        {"+13 +2 +15 -2 -13 . +2 .", "880 51"}, // a chord wins, and its releases count
        {"+16 . +15 +31 -31 .", "124"},
    };
    for (const auto& [script, codes] : cases)
        EXPECT_EQ(Decode(script), codes) << script;
}

/// A controller that sends what the test has scripted, right or wrong.
class Vfd : public BoardTest {
protected:
    // A device that writes down what is done to it. It keeps a reference to the fixture, and its
    // destructor logs the close, so a test can check the order in which devices are let go.
    struct Node : DeviceNode {
        Node(Vfd& owner, std::string nodeName) : test(owner), name(std::move(nodeName)) {}
        ~Node() override { test.calls.push_back("close " + name); }

        int Request(unsigned request, unsigned argument) override
        {
            test.calls.push_back(StringPrintf("%s %u(%u)", name.c_str(), request, argument));
            return 0;
        }
        // Whole SPI frames go to `written`. For the other devices the first byte is logged as a
        // number among the requests, which keeps their order visible.
        int Write(std::span<const uint8_t> data) override
        {
            if (name == "spi4")
                test.written.emplace_back(data.begin(), data.end());
            else
                test.calls.push_back(StringPrintf("%s = %d", name.c_str(), data[0]));
            return static_cast<int>(data.size());
        }
        // A line reads 0 when it is the active one and 1 otherwise. The bus hands out one scripted
        // reply for each read, and at() throws when the script has run out, so an unexpected read
        // does not pass unnoticed.
        int Read(std::span<uint8_t> buffer) override
        {
            Bytes bytes = {name != test.activeLine};
            if (name == "spi4") {
                bytes = test.replies.at(0);
                test.replies.pop_front();
            }
            std::ranges::copy(bytes, buffer.begin());
            return static_cast<int>(bytes.size());
        }

        Vfd& test;
        std::string name;
    };

    // The factory looks at `missing` when the device is opened, so a test can still name a device
    // after the fixture is built, as long as it does so before it creates the display.
    Vfd()
    {
        for (const std::string name : {"spi4", "gpio30", "gpio31", "gpio60", "gpio61"}) {
            Hardware().machine.platform.AddDevice("/dev/" + name, [this, name] {
                return name == missing ? nullptr : std::make_unique<Node>(*this, name);
            });
        }
        Hardware().machine.platform.SetDeviceWaiter([](auto, auto) { return 0; });
    }

    // A well-formed reply: a marker, the request, the data, and the 16-bit sum of request and data
    // with its low byte first. Reply(5, 15) is EE 05 0F 14 00, as 5 + 15 = 20 = 0x14.
    static Bytes Reply(uint8_t request, uint8_t data)
    {
        return {0xEE, request, data, static_cast<uint8_t>(request + data), static_cast<uint8_t>((request + data) >> 8)};
    }

    // Requests, line values and closes of all devices in one sequence; SPI frames are kept apart
    // in `written`.
    std::vector<std::string> calls;
    std::vector<Bytes> written;
    std::deque<Bytes> replies;
    std::string activeLine;
    std::string missing;
};

TEST_F(Vfd, ResetsTheControllerAndClosesWhatItOpenedWhenADeviceIsMissing)
{
    missing = "gpio31";
    EXPECT_THROW(VfdDisplay(4, 24, true), VfdDisplayException);
    // The two reset lines are opened, used and closed before the bus is opened: gpio61 goes to 0
    // and back to 1 while gpio60 stays at 1. When gpio31 then fails to open, gpio30 and spi4 are
    // closed in the reverse order of their opening.
    EXPECT_THAT(calls, ElementsAre("gpio60 3(0)", "gpio60 2(0)", "gpio61 3(0)", "gpio61 2(0)", "gpio60 = 1",
                                   "gpio61 = 0", "gpio61 = 1", "close gpio61", "close gpio60", "spi4 1(6000000)",
                                   "spi4 7(0)", "gpio30 3(0)", "gpio30 1(0)", "close gpio30", "close spi4"));
}

TEST_F(Vfd, SendsAFrameForEveryChange)
{
    VfdDisplay panel(4, 24, false);
    Bytes dump(200);
    EXPECT_EQ(panel.Read(dump), 0);
    panel.Clear();
    panel.Show();
    panel.Show();
    // Saves the blank picture, which the later RestoreDisplay has to bring back for the third
    // frame.
    panel.SaveDisplay();

    panel.SetBrightness(17);
    panel.LED(Led::Take, eLedState::Blinking);
    panel.LED(Led{16}, eLedState::On);
    panel.LED(Led::Source1, eLedState{4});
    panel.Write(std::string(30, 'x') + "\nab\n\n\nlost");
    panel.Show();
    EXPECT_EQ(panel.Read(dump), 128);
    panel.RestoreDisplay();
    panel.Show();

    const std::string blank(96, ' ');
    // The second Show in a row has nothing new to send, so frame 1 is already the one with the
    // text. at() throws if a frame was not sent.
    const auto frame = [&](size_t n) { return std::string(written.at(n).begin(), written.at(n).end()); };
    // The last two bytes are the sum of the 126 before them, low byte first: 1 + 96 * 32 + 0xFF +
    // 0x17 = 3351 = 0x0D17.
    EXPECT_EQ(frame(0), "\1" + std::string(15, 0) + blank + "\xFF\x17" + std::string(12, 0) + "\x17\x0D");
    // The s suffix keeps the zeros inside the literal, which would otherwise end it. Of the 30 x
    // only 24 fit the row, and the text after the last line break falls below row four and is
    // dropped.
    EXPECT_EQ(frame(1).substr(0, 112),
              "\1\0\0\0\0\x80"s + std::string(9, 0) + "\1" + std::string(24, 'x') + "ab" + std::string(70, ' '));
    EXPECT_EQ(frame(2).substr(16, 96), blank);
}

TEST_F(Vfd, TurnsStepsIntoSpeeds)
{
    VfdDisplay panel(4, 24, false);
    activeLine = "gpio31";
    // Bit 7 gives the direction and the rest the number of steps: 1 is the plain key, 2 is A, 3
    // and 4 are B, and 5 or more is C. A count of 0 is taken like 2.
    const std::pair<uint8_t, Key> cases[] = {{0x01, Key::Up},    {0x00, Key::UpA},  {0x02, Key::UpA},
                                             {0x03, Key::UpB},   {0x81, Key::Down}, {0x84, Key::DownB},
                                             {0x85, Key::DownC}, {0x3F, Key::UpC}};
    for (const auto& [event, key] : cases) {
        replies = {Reply(6, event)};
        EXPECT_EQ(panel.Read(), key) << int{event};
    }
    // No reply is left in the script, so this key has to come from the queue and not from the bus.
    panel.PushEvent(Key::Take);
    EXPECT_EQ(panel.Read(), Key::Take);
}

TEST_F(Vfd, OutlastsBadRepliesAndLetsGoOfTheBusWhenItGetsOnlyZeros)
{
    VfdDisplay panel(4, 24, false);
    const Bytes zeros(5);
    const Bytes nothingPending = Reply(5, 0x20);
    activeLine = "gpio30";

    // The first two replies are too short or lack the marker, and are passed over. Key 15 is then
    // gathered, two replies of zeros do not end the poll, and the last reply does, which delivers
    // TAKE.
    replies = {{0, 5}, {0, 5, 9, 0, 0}, Reply(5, 15), zeros, zeros, nothingPending};
    EXPECT_EQ(panel.Read(), Key::Take);

    // The third ends the poll, and the key that it had gathered is lost with it.
    replies = {Reply(5, 15), zeros, zeros, zeros, nothingPending, Reply(5, 12), nothingPending};
    EXPECT_EQ(panel.Read(), Key::Freeze);

    // A bad reply is not asked for again here: each call uses up one reply, and the bad one leaves
    // just the line break.
    replies = {{0, 8, 3}, Reply(8, 3)};
    EXPECT_EQ(panel.GetFPDiagResult(), "\n");
    EXPECT_EQ(panel.GetFPDiagResult(), "3\n");
}

class Ansi : public BoardTest {
protected:
    // Two pipes replace the terminal. The picture's pipe does not block, so looking for output
    // when there is none returns at once.
    Ansi()
    {
        int keys[2];
        int picture[2];
        if (pipe(keys) != 0 || pipe2(picture, O_NONBLOCK) != 0)
            throw std::runtime_error("no pipes");
        Hardware().machine.platform.SetTerminal({.input = keys[0], .output = picture[1]});
        keyboard = Descriptor(keys[1]);
        screen = Descriptor(picture[0]);
    }

    // Takes what has been printed since the last call, up to 4096 bytes. read gives -1 on an empty
    // pipe, which becomes an empty string.
    std::string Printed()
    {
        char text[4096];
        return {text, static_cast<size_t>(std::max<ssize_t>(read(screen.Get(), text, sizeof text), 0))};
    }

    Descriptor keyboard;
    Descriptor screen;
};

TEST_F(Ansi, PrintsOnlyChanges)
{
    AnsiDisplay terminal(4, 24);
    terminal.Show();
    EXPECT_EQ(Printed(), "\33[2J");

    terminal.Clear();
    // Five lines for four rows: E ends up on the last row in place of D.
    terminal.Write("A\nB\nC\nD\nE");
    terminal.MoveTo(24, 0);
    terminal.MoveTo(22, 3);
    terminal.Write("xyz\nlost");
    terminal.Show();
    EXPECT_THAT(Printed(), HasSubstr("\33[36;40m\nA\nB\nC\nE\n\33[0m" + std::string(24, '-') + "\n"));
    // Columns 22 and 23 are the last of 24, so x and y fit and z does not.
    EXPECT_EQ(terminal.Row(3).substr(22), "xy");
    terminal.Show();
    EXPECT_EQ(Printed(), "");

    terminal.LED(SourceLed(2), eLedState::Blinking);
    terminal.Show();
    // In the escape sequence 5 is blinking, 43 a yellow ground and 31 red text; the 0 after it
    // keeps this from spreading to the next number.
    EXPECT_THAT(Printed(), HasSubstr("\33[0m1\33[0m  \33[43;31;5m2\33[0m  "));

    Bytes dump(128);
    EXPECT_EQ(terminal.Read(dump), 100);
    EXPECT_EQ(terminal.Read(std::span<uint8_t>()), -1);
}

TEST_F(Ansi, ReadsLettersAndEscapeSequences)
{
    AnsiDisplay terminal(4, 24);
    WriteToDescriptor(keyboard.Get(), "19lFbKt\33[A\33[5~\33\33[D\33OC7\33m\33M\33[\4");
    // Closing the write end makes the input end after the text. Read reports that as -1, which is
    // also what stops the loop.
    keyboard.Close();

    std::vector<int> codes;
    do
        codes.push_back(ToInt(terminal.Read()));
    while (codes.back() > 0);
    EXPECT_THAT(codes, ElementsAre(49, 120, 121, 122, 123, 124, 65, 68, 55, 69, 70, 4, -1));
}

using SimulatorTerminal = BoardTest;

TEST_F(SimulatorTerminal, ShowsOnlyThePanelAndIsGivenBack)
{
    // A pseudoterminal: `user` is the side where a person would sit, `terminal` the side that the
    // program gets. The second can be opened only after unlockpt, and O_NOCTTY keeps either from
    // becoming the test's controlling terminal.
    const Descriptor user(posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK));
    ASSERT_EQ(unlockpt(user.Get()), 0);
    const Descriptor terminal(open(ptsname(user.Get()), O_RDWR | O_NOCTTY));
    const auto echoes = [&] {
        termios mode{};
        return tcgetattr(terminal.Get(), &mode) == 0 && (mode.c_lflag & ECHO);
    };

    // Standard input is no terminal now, so taking it must throw.
    dup2(Descriptor(open("/dev/null", O_RDONLY)).Get(), STDIN_FILENO);
    EXPECT_THROW(sim::TakeTerminal(Hardware().machine), std::runtime_error);

    // Keeps the real standard output, so that it can be put back before the expectations report
    // anything.
    const Descriptor testOutput(dup(STDOUT_FILENO));
    dup2(terminal.Get(), STDIN_FILENO);
    dup2(terminal.Get(), STDOUT_FILENO);
    sim::TakeTerminal(Hardware().machine);

    AnsiDisplay panel(4, 24);
    printf("a diagnostic\n");
    // Bytes of code page 437: 0xDB is the full block and 0xF8 the degree sign, which must arrive
    // as UTF-8.
    panel.Write("\xDB 35\xF8");
    panel.Show();
    std::string shown;
    // The output may come in pieces, so it is gathered until the cursor is sent to row 8, column
    // 1.
    Eventually([&] {
        for (char byte = 0; read(user.Get(), &byte, 1) == 1;)
            shown += byte;
        return shown.find("\33[8;1H") != std::string::npos;
    });
    // Has to be asked before the release, which turns the echo on again.
    const bool echoedMeanwhile = echoes();
    sim::ReleaseTerminal();
    dup2(testOutput.Get(), STDOUT_FILENO);

    EXPECT_THAT(shown, HasSubstr("\u2588 35\u00B0"));
    EXPECT_THAT(shown, testing::Not(HasSubstr("diagnostic")));
    EXPECT_EQ(FileText("/stdout.txt"), "a diagnostic\n");
    EXPECT_FALSE(echoedMeanwhile);
    EXPECT_TRUE(echoes());
}

using Remote = BoardTest;

TEST_F(Remote, ThrowsWhenNobodyListens)
{
    EXPECT_THROW(RemoteDisplay("localhost", 4, 24), RemoteDisplayException);
}

} // namespace
