// The front panel of a whole unit: its keys, its modes, and what other channels make it show.

#include "support/FrontPanel.h"
#include "Menu/display/Keys.h"
#include "support/MenuEvent.h"
#include "support/Transcript.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <sys/socket.h>

using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

namespace {

const std::string kLockoutScreen = "|    Front Panel|  Lockout Enabled|";
const std::string kExecutiveScreen = "|   Executive Mode|      Enabled|";

class Panel : public testing::Test, protected Unit {
protected:
    Panel() : Unit({.bench = {"plug 3 rgb 1024x768 @60", "plug 5 dvi 1280x720p @60", "plug 6 dvi-hdcp 1920x1080p @60"}})
    {
    }

    void SetUp() override
    {
        PowerOn();
        Ok("CONTEXT -m 0"); // or a source key would open the Input level
    }

    bool LedsBecome(const std::string& leds)
    {
        return Eventually([&] { return panel.Leds() == leds; });
    }

    /// A key as another channel sends it to the menu. Returns once the menu has acted on it.
    void Inject(Key key)
    {
        std::optional<Connection> menu;
        ASSERT_TRUE(Eventually([&] { return (menu = Connection::ToPath(HostPath(kMenuSocketPath))).has_value(); }));
        menu->Send(Event(FRONT_PANEL_KEY_EVENT, ToInt(key)));
        shutdown(menu->Fd(), SHUT_WR);
        menu->ReadToEnd();
    }

    /// Holds ESC and another key until the panel shows the text.
    void Chord(const std::string& key, const std::string& text)
    {
        Bench("hold ESC");
        Bench("hold " + key);
        EXPECT_TRUE(panel.Shows(text));
        Bench("release " + key);
        Bench("release ESC");
    }

    FrontPanel panel{*this};
};

/// The chords take their full 3 s, so that other channels can act while one is held.
class PanelInRealTime : public Panel {
protected:
    PanelInRealTime() { Config().speed = 1; }
};

/// A remote display gets every frame, also those that stand for a moment only.
class RemotePanel : public testing::Test, protected Unit {
protected:
    RemotePanel() : Unit({.panel = "remote", .bench = {"plug 5 dvi 1280x720p @60"}}) {}

    void SetUp() override
    {
        PowerOn();
        m_link = m_host->Accept();
    }

    /// Drops the display, and once that menu has ended takes the connection of the next one.
    void Reconnect()
    {
        m_link.reset();
        m_link = m_host->Accept();
        NextScreenWith("PROGRAM:");
    }

    std::string NextScreen()
    {
        constexpr size_t kFrameSize = 128;
        constexpr size_t kTextOffset = 16;
        constexpr size_t kColumns = 24;

        std::string frame = m_link->Read(kFrameSize);
        std::ranges::replace(frame, '\0', ' ');
        std::vector<std::string> rows;
        for (size_t row = 0; row < 4; ++row)
            rows.push_back(frame.substr(kTextOffset + row * kColumns, kColumns));
        return Condense(rows);
    }

    std::string NextScreenWith(const std::string& text)
    {
        for (;;) {
            if (std::string screen = NextScreen(); screen.find(text) != std::string::npos)
                return screen;
        }
    }

    /// Takes the display host away, and waits until its menu has ended and the next one has found no display.
    void LoseTheDisplay()
    {
        const size_t before = Output().size();
        m_host.reset();
        m_link.reset();
        ASSERT_TRUE(Eventually([&] { return Output().find("Can't connect to display", before) != std::string::npos; }));
    }

    std::optional<Listener> m_host{std::in_place, Port(9877)};
    std::optional<Connection> m_link;
};

} // namespace

TEST_F(Panel, ASourceKeyFlashesUntilTakeAndTheConsoleMovesTheLedsToo)
{
    EXPECT_EQ(panel.Press("3"), "PROGRAM:|~Invalid Signal|NEXT:~RGB|~[1024x768 @60.00]");
    EXPECT_EQ(panel.Leds(), "1 3*");
    EXPECT_EQ(panel.Press("TAKE"), "PROGRAM:~RGB|~[1024x768 @60.00]|NEXT:|~Invalid Signal");
    EXPECT_EQ(Picture(*this), "input 3");
    EXPECT_EQ(panel.Leds(), "1* 3");

    Ok("ISEL -i 5");
    EXPECT_TRUE(LedsBecome("3 5*"));
    EXPECT_TRUE(panel.Shows("NEXT:~DVI HDCP is OFF|~[1280x720p @60.00]"));
}

TEST_F(Panel, TheStatusScreenFollowsTheSourcesAndTheOutputMode)
{
    panel.Press("5 TAKE 2");
    EXPECT_EQ(panel.Screen(), "PROGRAM: DVI HDCP is OFF|~[1280x720p @60.00]|NEXT:|~Invalid Signal");
    panel.Press("SEL");
    EXPECT_THAT(panel.Labels(), testing::Not(testing::Contains("PIP Adjustment")));

    panel.GoTo({"User Preference", "Output Mode"});
    panel.Choose("PIP");
    panel.Home();
    EXPECT_THAT(panel.Screen(), testing::MatchesRegex("PIP1:.*\\|PIP2:.*"));
    EXPECT_EQ(panel.GoTo({"PIP Adjustment"}), "PIP Adjustment~>>");

    // With a source key, a window's key chooses its source; alone, it has the next TAKE remove the window.
    panel.Press("PIP1+3 TAKE");
    EXPECT_THAT(Bench("output program"), testing::Contains(HasSubstr("input 3 live up")));
    panel.Press("PIP1");
    EXPECT_EQ(panel.Leds(), "3* 5 PIP1* PIP2");
    panel.Press("TAKE");
    EXPECT_THAT(Bench("output program"), testing::Contains(HasSubstr("input 3 live down")));
    EXPECT_EQ(panel.Leds(), "5 PIP2");
}

TEST_F(Panel, InContextModeASourceKeyOpensItsInput)
{
    Ok("CONTEXT -m 1");
    EXPECT_THAT(panel.Press("5"), StartsWith("INPUT|>~1280x720p @60.00|  Adjust On~Preview|"));
    EXPECT_THAT(panel.Press("ESC"), StartsWith("SETUP|> Input~>>|"));
    EXPECT_THAT(panel.Press("ESC"), StartsWith("PROGRAM:"));
}

TEST_F(Panel, NumbersChangeLiveAndListsOnSelect)
{
    EXPECT_EQ(panel.Press("SEL"), "SETUP|> Input~>>|  Output~>>|  Logo~>>");
    panel.Down(3);
    EXPECT_EQ(panel.Screen(), "SETUP|  Output~>>|  Logo~>>|> User Preference~>>");

    panel.Press("SEL SEL");
    EXPECT_EQ(panel.Up(2), "Trans Time~1.2");
    EXPECT_EQ(Field(Ok("TRNTIME -?"), "-s"), "1.2");
    panel.Press("ESC");
    EXPECT_EQ(panel.Row(), "Trans Time~1.0");
    EXPECT_EQ(Field(Ok("TRNTIME -?"), "-s"), "1.0");

    panel.MoveTo("Auto Take");
    panel.Press("SEL");
    EXPECT_EQ(panel.Up(), "Auto Take~On");
    EXPECT_EQ(Field(Ok("AUTOTAKE -?"), "-m"), "0");
    panel.Press("SEL");
    EXPECT_EQ(Field(Ok("AUTOTAKE -?"), "-m"), "1");
}

TEST_F(Panel, TheBrightnessIsSavedThroughThePrompt)
{
    panel.Open({"System", "VFD Brightness"});
    panel.Down(8);
    EXPECT_EQ(panel.Up(2), "VFD Brightness~3");
    EXPECT_EQ(Bench("brightness").front(), "3");

    // A failed save asks again.
    BlockSavesOf("/var/mxr/xml/system/SystemSettings.xml");
    EXPECT_EQ(panel.Press("SEL ESC"), "Save System Cfg?||<SEL>=Yes|<ESC>=NO");
    panel.Press("SEL");
    ASSERT_TRUE(panel.Shows("> System"));
    AllowSavesOf("/var/mxr/xml/system/SystemSettings.xml");
    EXPECT_THAT(panel.Press("SEL ESC"), StartsWith("Save System Cfg?"));
    panel.Press("SEL");
    ASSERT_TRUE(panel.Shows("> System"));
    EXPECT_THAT(panel.Press("SEL ESC"), StartsWith("SETUP"));

    PowerCycle();
    EXPECT_TRUE(Eventually([&] { return Bench("brightness").front() == "3"; }));
}

TEST_F(Panel, LockoutStopsTheKeysAndExecutiveModeTakesAtOnce)
{
    Chord("SEL", kLockoutScreen);
    EXPECT_EQ(panel.Press("3 TAKE SEL"), kLockoutScreen);
    EXPECT_EQ(panel.Leds(), "1");
    EXPECT_EQ(Field(Ok("LOCKOUT -?"), "-m"), "1");
    Chord("SEL", "PROGRAM:");

    Ok("LOCKOUT -m 1");
    ASSERT_TRUE(panel.Shows(kLockoutScreen));
    panel.Press("3");
    EXPECT_EQ(panel.Leds(), "1");
    Ok("LOCKOUT -m 0");
    ASSERT_TRUE(panel.Shows("PROGRAM:"));

    EXPECT_EQ(panel.Open({"System", "Executive Mode"}), "Executive Mode|<SEL>=Enable|<ESC>=Cancel|");
    EXPECT_EQ(panel.Press("SEL 5 ESC"), kExecutiveScreen);
    EXPECT_EQ(Picture(*this), "input 5");
    EXPECT_EQ(panel.Leds(), "5");
    Chord("1", "SYSTEM|");
    EXPECT_EQ(Field(Ok("LOCKOUT -?"), "-m"), "0");
}

TEST_F(Panel, TheUnitReportsTheLockoutOfTheChordInPipModeToo)
{
    Ok("OUTMODE -m 2");
    Chord("SEL", kLockoutScreen);
    EXPECT_EQ(Field(Ok("LOCKOUT -?"), "-m"), "1");
    Chord("SEL", "PIP1:");
    EXPECT_EQ(Field(Ok("LOCKOUT -?"), "-m"), "0");
    EXPECT_EQ(Status("LOCKOUT -m 1"), -9998);
}

TEST_F(Panel, APowerCycleEndsASavedLockoutOrExecutiveMode)
{
    for (const std::string mode : {"1", "2"}) {
        SCOPED_TRACE("LOCKOUT -m " + mode);
        Ok("LOCKOUT -m " + mode);
        Ok("SAVE");
        PowerCycle();
        EXPECT_EQ(Field(Ok("LOCKOUT -?"), "-m"), "0");
        ASSERT_TRUE(panel.Shows("PROGRAM:"));

        // A source goes to preview, from the panel and from the console.
        const std::string program = Picture(*this);
        panel.Press("5");
        EXPECT_EQ(Picture(*this, "preview"), "input 5");
        Ok("ISEL -i 6");
        EXPECT_EQ(Picture(*this, "preview"), "input 6");
        EXPECT_EQ(Picture(*this), program);
    }
    // The file is loaded as it was saved; only the mode does not outlast the start.
    EXPECT_THAT(Output(), Not(HasSubstr("LockoutMode")));
}

TEST_F(Panel, AnEditEndsWhenItsRowIsHiddenOrTheCursorGoesHome)
{
    const auto brightness = [this] { return Field(Ok("IBRT -i 5 -?"), "-b"); };
    const auto edit = [&] {
        panel.GoTo({"Input", "Brightness"});
        panel.Press("SEL");
        EXPECT_EQ(panel.Down(2), "Brightness~99.8%");
        EXPECT_TRUE(panel.IsEditing());
    };
    Ok("PREVIEW -i 5");

    // The logo has no brightness. Once input 5 is back, the knob passes over the row.
    edit();
    Ok("PREVIEW -i 10");
    ASSERT_TRUE(LedsBecome("1 10*"));
    Ok("PREVIEW -i 5");
    ASSERT_TRUE(LedsBecome("1 5*"));
    for (int steps = 0; !panel.Row().starts_with("Brightness"); ++steps) {
        ASSERT_LT(steps, 20) << panel.Screen();
        panel.Up();
    }
    EXPECT_FALSE(panel.IsEditing());
    EXPECT_EQ(panel.Up(), "Contrast~100.0%");
    EXPECT_EQ(brightness(), "100.00");

    edit();
    Inject(Key::Home);
    EXPECT_THAT(panel.Screen(), StartsWith("PROGRAM:"));
    EXPECT_EQ(brightness(), "100.00");
    panel.GoTo({"Input", "Brightness"});
    EXPECT_FALSE(panel.IsEditing());
    EXPECT_EQ(panel.Down(), "Color Balance~>>");
    EXPECT_EQ(brightness(), "100.00");
}

TEST_F(PanelInRealTime, ExecutiveModeIsNotEnteredOnceTheUnitHasLeftFullScreenMode)
{
    // The question was asked in full-screen mode.
    EXPECT_EQ(panel.Open({"System", "Executive Mode"}), "Executive Mode|<SEL>=Enable|<ESC>=Cancel|");
    Ok("OUTMODE -m 2");
    EXPECT_THAT(panel.Press("SEL"), StartsWith("SYSTEM|"));
    EXPECT_EQ(Field(Ok("LOCKOUT -?"), "-m"), "0");
    Ok("OUTMODE -m 1");

    // The chord is made in full-screen mode. The saving text then stands until the chord's time is up.
    panel.Open({"System", "VFD Brightness"});
    panel.Up();
    panel.Press("SEL");
    Inject(Key::ExecutiveChord);
    Ok("OUTMODE -m 2");
    EXPECT_THAT(panel.Press("ESC"), StartsWith("Save System Cfg?"));
    panel.Press("SEL");
    ASSERT_TRUE(Eventually([&] { return panel.Screen().find("Saving") == std::string::npos; }));
    EXPECT_THAT(panel.Screen(), StartsWith("SETUP|"));
    EXPECT_EQ(Field(Ok("LOCKOUT -?"), "-m"), "0");
}

TEST_F(Panel, AProtectedSourceCannotBeFrozen)
{
    EXPECT_THAT(panel.Press("5 TAKE FREEZE"), StartsWith("PROGRAM:"));
    EXPECT_THAT(panel.Leds(), HasSubstr("FREEZE"));

    // SEL must not answer the question that lies below the refusal.
    const std::string refusal = "HDCP content on PGM|Freeze not allowed|<ESC> = Continue|";
    panel.Press("FREEZE 6 TAKE");
    panel.Open({"Factory Reset", "Reset All"});
    EXPECT_EQ(panel.Press("FREEZE"), refusal);
    EXPECT_EQ(panel.Press("SEL 5 TAKE"), refusal);
    EXPECT_THAT(panel.Press("ESC"), StartsWith("FACTORY RESET|"));
    EXPECT_EQ(Picture(*this), "input 6");
    EXPECT_EQ(Field(Ok("FREEZE -?"), "-m"), "0");

    // From the top level it leads back to the whole status screen, whichever line the knob had reached there.
    panel.Home();
    Bench("turn 3");
    EXPECT_THAT(panel.Press("SEL FREEZE ESC"), StartsWith("PROGRAM:"));
}

TEST_F(Panel, TheFreezeKeyInvertsWhatTheUnitHasWhicheverChannelSetIt)
{
    const auto frozen = [this] {
        const bool layer = std::ranges::any_of(
            Bench("output program"), [](const std::string& line) { return line.find("frozen") != std::string::npos; });
        EXPECT_EQ(Field(Ok("FREEZE -?"), "-m"), layer ? "1" : "0");
        return layer;
    };
    const auto lit = [this] { return panel.Leds().find("FREEZE") != std::string::npos; };
    panel.Press("5 TAKE FREEZE");
    EXPECT_TRUE(frozen());

    // Released by the console after the key froze it.
    Ok("FREEZE -m 0");
    EXPECT_TRUE(Eventually([&] { return !lit(); }));
    panel.Press("FREEZE");
    EXPECT_TRUE(frozen());
    EXPECT_TRUE(lit());

    // Frozen by the console after it was live.
    Ok("FREEZE -m 0");
    Ok("FREEZE -m 1");
    EXPECT_TRUE(Eventually(lit));
    panel.Press("FREEZE");
    EXPECT_FALSE(frozen());
    EXPECT_FALSE(lit());
}

/// The PIP keys and the window freeze toggle on the unit itself; their LEDs follow the other channels too.
TEST_F(Panel, TheWindowLedsFollowTheConsole)
{
    panel.Press("6 TAKE 5");
    Ok("OUTMODE -m 2");
    ASSERT_TRUE(LedsBecome("5 6 PIP1 PIP2"));

    Ok("PENDPIP -p 1 -m 1");
    EXPECT_TRUE(LedsBecome("5* 6 PIP1* PIP2"));
    Ok("PIPFREEZE -p 1");
    EXPECT_TRUE(LedsBecome("5* 6 FREEZE PIP1* PIP2"));

    panel.Press("PIP1");
    EXPECT_EQ(Field(Ok("PENDPIP -p 1 -?"), "-m"), "0");
    panel.Press("PIP1+FREEZE");
    EXPECT_EQ(Field(Ok("PIPFREEZE -p 1 -?"), "-m"), "0");
    EXPECT_EQ(panel.Leds(), "5 6 PIP1 PIP2");
}

TEST_F(Panel, AWindowsKeyWithFreezeTogglesThatWindow)
{
    const auto frozen = [this] { return Field(Ok("PIPFREEZE -p 1 -?"), "-m") + Field(Ok("PIPFREEZE -p 2 -?"), "-m"); };
    panel.Press("6 TAKE 5");
    Ok("OUTMODE -m 2");

    panel.Press("PIP1+FREEZE");
    EXPECT_EQ(frozen(), "10");
    EXPECT_THAT(panel.Leds(), HasSubstr("FREEZE"));
    panel.Press("PIP1+FREEZE");
    EXPECT_EQ(panel.Press("PIP2+FREEZE"), "HDCP content in PIP2|Freeze not allowed|<ESC> = Continue|");
    EXPECT_EQ(frozen(), "00");
}

TEST_F(Panel, TheTemperatureIsRedrawnAndOverheatingCoversTheMenuUntilEscape)
{
    panel.Open({"System", "Temperature"});
    Bench("temp 40");
    EXPECT_TRUE(panel.Shows("SYSTEM TEMPERATURE|| Temperature \370F~104.0| Temperature \370C~40.0"));

    const std::string warning = "  OVER TEMPERATURE|Contact Factory if|condition persists.|ESC = Continue";
    Bench("temp 70");
    ASSERT_TRUE(panel.Shows(warning));
    Bench("temp 35");
    EXPECT_EQ(panel.Press("SEL 3"), warning);
    // A reading from before the unit cooled down may raise it once more.
    EXPECT_TRUE(Eventually([&] { return panel.Press("ESC") != warning; }));
}

TEST_F(Panel, TheVersionIsAnsweredWhileTheMenuRedraws)
{
    for (int round = 0; round < 20; ++round) {
        Ok("FPUPDATE");
        const std::string version = Ok("VER");
        ASSERT_THAT(version, HasSubstr("Front Panel   Type: 1\n"));
        ASSERT_THAT(version, HasSubstr("Front panel  :01.02.03"));
    }
}

TEST_F(RemotePanel, RunsTheSameMenuAndGetsANewOneAfterADrop)
{
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(NextScreen(), "|   Program Loading|    Please Wait...|");
        EXPECT_EQ(NextScreen(), "       MXR-502|        Vexor|   Version 03.08.00|   Initializing...");
        NextScreenWith("PROGRAM:");
        m_link->Send("CB"); // SEL, down
        EXPECT_EQ(NextScreenWith("> Output"), "SETUP|  Input~>>|> Output~>>|  Logo~>>");

        m_link.reset();
        PutOnAir(*this, 5);
        EXPECT_EQ(Picture(*this), "input 5");
        m_link = m_host->Accept();
    }
}

TEST_F(RemotePanel, TheFirstEventsAfterADropReachTheNewMenu)
{
    NextScreenWith("PROGRAM:");
    Reconnect();
    Ok("LOCKOUT -m 1");
    EXPECT_EQ(NextScreenWith("Lockout"), kLockoutScreen);
    EXPECT_EQ(Field(Ok("LOCKOUT -?"), "-m"), "1");
    Ok("LOCKOUT -m 0");
    NextScreenWith("PROGRAM:");

    Reconnect();
    Ok("PREVIEW -i 5");
    EXPECT_EQ(NextScreenWith("1280x720"), "PROGRAM:|~Invalid Signal|NEXT:~DVI HDCP is OFF|~[1280x720p @60.00]");
}

TEST_F(RemotePanel, ALockoutIsRefusedWhileNoMenuCanShowIt)
{
    NextScreenWith("PROGRAM:");
    Ok("LOCKOUT -m 2");
    NextScreenWith("Enabled");

    // The mode ends with its menu, on the unit too, although no menu follows to say so.
    LoseTheDisplay();
    EXPECT_EQ(Field(Ok("LOCKOUT -?"), "-m"), "0");
    Ok("ISEL -i 5");
    EXPECT_EQ(Picture(*this, "preview"), "input 5");
    EXPECT_NE(Picture(*this), "input 5");

    EXPECT_EQ(Status("LOCKOUT -m 1"), -9999);
    // Executive mode would put the program input on preview first; refused, it leaves the preview alone.
    EXPECT_EQ(Status("LOCKOUT -m 2"), -9999);
    EXPECT_EQ(Picture(*this, "preview"), "input 5");
    EXPECT_EQ(Field(Ok("LOCKOUT -?"), "-m"), "0");
    EXPECT_THAT(Output(), HasSubstr("MenuManager event 130 not delivered"));

    m_host.emplace(Port(9877));
    m_link = m_host->Accept();
    NextScreenWith("PROGRAM:");
    Ok("LOCKOUT -m 1");
    EXPECT_EQ(NextScreenWith("Lockout"), kLockoutScreen);
}

TEST_F(RemotePanel, TheModeOfAMenuEndsWithItOnTheUnitToo)
{
    NextScreenWith("PROGRAM:");
    for (const auto& [mode, banner] : {std::pair{"1", kLockoutScreen}, std::pair{"2", kExecutiveScreen}}) {
        SCOPED_TRACE(std::string("LOCKOUT -m ") + mode);
        Ok(std::string("LOCKOUT -m ") + mode);
        EXPECT_EQ(NextScreenWith("Enabled"), banner);

        // The new menu starts unlocked, and the unit with it: a source goes to preview, not straight to program.
        Reconnect();
        EXPECT_EQ(Field(Ok("LOCKOUT -?"), "-m"), "0");
        const std::string program = Picture(*this);
        Ok("ISEL -i 5");
        EXPECT_EQ(Picture(*this, "preview"), "input 5");
        EXPECT_EQ(Picture(*this), program);
    }
}

TEST_F(RemotePanel, SavingALogoFromTheConsoleDrawsAProgressBar)
{
    PutOnAir(*this, 5);
    NextScreenWith("PROGRAM: DVI");
    Ok("LOGOSAVE -l 1");
    EXPECT_EQ(NextScreenWith("50%"), "LOGO1 Saving...||" + std::string(12, '\xDB') + "|          50%");
    NextScreenWith("PROGRAM: DVI");
}

TEST_F(RemotePanel, AnEditEndsWithTheMenuWhenTheDisplayGoesAway)
{
    NextScreenWith("PROGRAM:");
    Ok("PREVIEW -i 5");
    m_link->Send("CC" + std::string(9, 'B')); // SEL, SEL, down to Brightness
    NextScreenWith("> Brightness");
    m_link->Send("CBB");
    NextScreenWith("# Brightness~99.8%");
    EXPECT_EQ(Field(Ok("IBRT -i 5 -?"), "-b"), "99.80");

    m_link.reset();
    m_link = m_host->Accept();
    EXPECT_EQ(Field(Ok("IBRT -i 5 -?"), "-b"), "100.00");
}
