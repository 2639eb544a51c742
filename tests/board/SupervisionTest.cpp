// HDCP blanking, temperature and fan.

#include "FpgaFixture.h"

#include "Menu/client/MenuManagerIF.h"
#include "board/HDCPBlanking.h"
#include "board/TempMonitor.h"
#include "board/hdcp.h"
#include "platform/VSocket.h"
#include "settings/SystemSetting.h"

namespace {

// An output's two bits of the status word
enum Display { kNone = 0, kPlain = 1, kHdcp = 3 };

enum Shown { kClear, kBlanked, kProtected };

// Blanking comes first: a blanked output shows nothing to protect, so its protection flag does not
// matter to the table below.
Shown ShownAs(bool isProtected, bool blank)
{
    if (blank)
        return kBlanked;
    return isProtected ? kProtected : kClear;
}

} // namespace

TEST(HdcpRule, BlanksWhatWouldReachADisplayThatIsNotCompliant)
{
    constexpr auto kPip = eOutMode::Pip;
    constexpr auto kMatrix = eOutMode::Matrix;
    // clang-format off
    const struct {
        const char* what;
        // Fields that a row leaves out keep their defaults, so a row names only what sets it
        // apart. During a take the rule looks at where the inputs are going: an encrypted preview
        // input already blanks a plain program display. In PIP mode both inputs are part of the
        // program picture, so either one can blank it.
        OnAirState state;
        Display programDisplay, previewDisplay;
        Shown program, preview;
    } cases[] = {
        {"plain sources", {}, kPlain, kNone, kClear, kClear},
        {"compliant display", {.programInputEncrypted = true}, kHdcp, kPlain, kProtected, kClear},
        {"plain display", {.programInputEncrypted = true}, kPlain, kHdcp, kBlanked, kClear},
        {"no display", {.programInputEncrypted = true}, kNone, kHdcp, kBlanked, kClear},
        {"test pattern", {.programInputEncrypted = true, .programShowsVideo = false}, kPlain, kHdcp, kClear, kClear},
        {"plain preview", {.previewInputEncrypted = true}, kHdcp, kPlain, kClear, kBlanked},
        {"preview before a plain program", {.previewInputEncrypted = true}, kPlain, kHdcp, kClear, kBlanked},
        {"preview without a program display", {.previewInputEncrypted = true}, kNone, kHdcp, kClear, kProtected},
        {"take", {.previewInputEncrypted = true, .take = true, .previewShowsVideo = false}, kPlain, kNone, kBlanked, kClear},
        {"take, preview shows program", {.previewInputEncrypted = true, .take = true, .previewShowsProgram = true}, kPlain, kHdcp, kBlanked, kProtected},
        {"take, program to preview", {.programInputEncrypted = true, .take = true}, kHdcp, kPlain, kProtected, kBlanked},
        {"automatic take", {.programInputEncrypted = true, .take = true, .takeKeepsPreview = true}, kHdcp, kPlain, kProtected, kClear},
        {"preview shows program", {.programInputEncrypted = true, .previewShowsProgram = true}, kHdcp, kPlain, kProtected, kBlanked},
        {"the same, plain program", {.programInputEncrypted = true, .previewShowsProgram = true}, kPlain, kHdcp, kBlanked, kProtected},
        {"hidden preview input", {.previewInputEncrypted = true, .previewShowsProgram = true}, kPlain, kPlain, kClear, kClear},
        {"PIP window 1", {.mode = kPip, .previewInputEncrypted = true}, kPlain, kPlain, kBlanked, kClear},
        {"PIP window 2", {.mode = kPip, .programInputEncrypted = true}, kHdcp, kPlain, kProtected, kClear},
        {"matrix", {.mode = kMatrix, .previewInputEncrypted = true, .take = true}, kPlain, kHdcp, kClear, kProtected},
        {"matrix, plain preview", {.mode = kMatrix, .previewInputEncrypted = true}, kHdcp, kPlain, kClear, kBlanked},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The program's display takes bits 0 and 1 and the preview's bits 2 and 3: a plain program
        // with a compliant preview is 1 | 3 << 2 = 13.
        const auto decision = DecideBlanking(c.state, static_cast<uint16_t>(c.programDisplay | c.previewDisplay << 2));
        // Ends the test if there is no decision, as the lines below dereference it.
        ASSERT_TRUE(decision) << c.what;
        EXPECT_EQ(ShownAs(decision->programProtected, decision->programBlank), c.program) << c.what;
        EXPECT_EQ(ShownAs(decision->previewProtected, decision->previewBlank), c.preview) << c.what;
    }
    // A mode that the rule does not know gives no decision at all, not a guess.
    EXPECT_FALSE(DecideBlanking({.mode = eOutMode{4}}, 0));
}

TEST_F(FullBoard, BlankingIsWrittenOnceUnlessTheWriteFailed)
{
    // The last state is remembered, and an equal request writes nothing.
    const auto blankProgram = [] { Fpga().SetHdcpBlacking(true, false, true, true); };
    EXPECT_EQ(WritesOf(blankProgram), (Writes{{0x1420, 2}, {0x18AC, 1}}));
    EXPECT_EQ(WritesOf(blankProgram), Writes{});

    Bench("fault spi on");
    // A failed write must not be remembered as done. Otherwise the same request, repeated below,
    // would be dropped and the outputs would stay as they were.
    EXPECT_EQ(Fpga().SetHdcpBlacking(true, true, true, false), eERR_FAILED);
    Bench("fault spi off");
    EXPECT_EQ(WritesOf([] { Fpga().SetHdcpBlacking(true, true, true, false); }), (Writes{{0x1420, 1}, {0x18AC, 2}}));
}

TEST_F(SmallBoard, BlanksOnTheMainBoard)
{
    // This model needs a single register, and the violation can be read back through
    // HDCPViolation.
    EXPECT_EQ(WritesOf([] { Fpga().SetHdcpBlacking(true, true, true, true); }), (Writes{{0x0C20, 1}}));
    EXPECT_TRUE(HDCPViolation());
}

TEST_F(FullBoard, HdcpStatusFollowsTheCables)
{
    Bench("sink program plain");
    for (int input = kFirstDviInput; input <= kLastDviInput; ++input) {
        // Checked before each plug, so that encryption on one input cannot show up on the next.
        EXPECT_FALSE(HDCPDetected(input));
        Bench("plug " + std::to_string(input) + " dvi-hdcp 1024x768 @60");
        EXPECT_TRUE(HDCPDetected(input));
    }
    EXPECT_FALSE(HDCPDetected(kSdiInput));
    EXPECT_TRUE(OutputConnected(kProgramOutput));
    EXPECT_FALSE(OutputHDCPCompliant(kProgramOutput));
    // Only the program's display was made a plain one; the preview's counts as compliant until the
    // bus fails.
    EXPECT_TRUE(OutputHDCPCompliant(kPreviewOutput));

    Bench("fault spi on");
    // A status that cannot be read counts as not compliant, so a bus fault leads to blanking and
    // not to an unprotected picture.
    EXPECT_FALSE(OutputHDCPCompliant(kPreviewOutput));
}

TEST_F(FullBoard, HdcpModeBitsAreSetForOff)
{
    Fpga().SetHDCPEnable(true);
    // Input 5 is switched off and on again with input 8 in between. Each call may change only its
    // own bit, so input 8 has to stay off.
    Fpga().SetHDCPInputMode(5, false);
    Fpga().SetHDCPInputMode(8, false);
    Fpga().SetHDCPInputMode(5, true);
    Fpga().SetHDCPInputMode(9, false);
    Fpga().SetHDCPOutputMode(kPreviewOutput, false);
    Fpga().SetHDCPOutputMode(2, false);
    EXPECT_EQ(Stored(0x031E), 0x0881);
}

TEST_F(FullBoard, TemperaturesMayBeNegative)
{
    float celsius = 0;
    float fahrenheit = 0;
    Bench("temp -1.5");
    EXPECT_EQ(Fpga().GetTempSensorC(&celsius, &fahrenheit), eSUCCESS);
    // -1.5 has an exact binary form and can be compared directly. -1.5 * 1.8 + 32 = 29.3 has none,
    // hence the tolerance.
    EXPECT_EQ(celsius, -1.5F);
    EXPECT_NEAR(fahrenheit, 29.3, 0.001);
}

TEST_F(FullBoard, TheFanNeverStops)
{
    // The drive is 1.25 times the percentage, cut to a whole number: 37 gives 46.25 and so 46.
    // Above 100 percent it stays at 125, and at 0 it is held at 1 so that the fan keeps turning.
    for (const auto& [percent, drive] : {std::pair{0, 1}, {20, 25}, {37, 46}, {150, 125}}) {
        Fpga().setFanSpeed(percent);
        EXPECT_EQ(Stored(0x01FC), drive) << percent;
    }
}

TEST_F(FullBoard, TheFanFollowsTheTemperatureAndReturnsToIt)
{
    // The monitor works alongside the test, so the register is polled until it has the value or
    // patience runs out.
    const auto driveBecomes = [this](int drive) { return Eventually([=, this] { return Stored(0x01FC) == drive; }); };
    SystemSetting& settings = *GetSystemSettings();
    const TempMonitor monitor;
    EXPECT_TRUE(driveBecomes(25));
    Bench("temp 40");
    EXPECT_TRUE(driveBecomes(46));

    // Sets the speed behind the monitor's back. The monitor has to notice and return to 37
    // percent, a drive of 46, though the temperature has not changed.
    Fpga().setFanSpeed(1);
    EXPECT_TRUE(driveBecomes(46));

    settings.setManualFanSpeed(80);
    settings.setFanControlMode(SystemSetting::fanMode_t::Manual);
    // The manual 80 percent gives a drive of 100, whatever the temperature.
    EXPECT_TRUE(driveBecomes(100));

    // Beyond full speed, where the computed speed is not the one written, the fan is left alone all the same.
    Bench("temp 60");
    settings.setFanControlMode(SystemSetting::fanMode_t::Automatic);
    EXPECT_TRUE(driveBecomes(125));
    // Drops the writes that led to full speed. Three more readings of the temperature then show
    // that the monitor is still running, and none of its passes may write again.
    TakeWrites();
    const int passes = ReadsOf(0x01F0);
    EXPECT_TRUE(Eventually([&] { return ReadsOf(0x01F0) > passes + 2; }));
    EXPECT_EQ(TakeWrites(), Writes{});
}

TEST_F(FullBoard, TheMenuHearsOfOverheatingAbove65Degrees)
{
    // The socket has to exist before CheckSocket connects to it, and Accept then takes up that
    // connection.
    VSocketServerLocal menu(kMenuSocketPath, 1);
    ASSERT_EQ(GetMenuManagerIF()->CheckSocket(), eSUCCESS);
    const auto events = menu.Accept();

    // Set before the monitor starts, so that its first reading is already 65.
    Bench("temp 65");
    const TempMonitor monitor;
    // A second reading means that the first has been dealt with, so an event would be there by now
    // and no waiting is needed. Exactly 65 is not yet too hot.
    EXPECT_TRUE(Eventually([this] { return ReadsOf(0x01F0) > 1; }));
    EXPECT_FALSE(events->WaitForData(0s));

    // A sixteenth of a degree more is enough, so the limit must be compared without rounding to
    // whole degrees.
    Bench("temp 65.0625");
    ASSERT_TRUE(events->WaitForData(kPatience));
    std::array<uint8_t, 4> event{};
    events->Receive(event.data(), event.size());
    EXPECT_EQ(event, (std::array<uint8_t, 4>{0x1B, 135, 0, 0}));
}
