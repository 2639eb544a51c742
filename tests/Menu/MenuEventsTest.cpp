// The event socket from both ends, the menu's threads, and the menu manager.

#include "MenuRig.h"

#include "Menu/MenuMgr.h"
#include "Menu/client/MenuManagerIF.h"
#include "Menu/display/RemoteDisplay.h"
#include "Menu/engine/MenuEventServer.h"
#include "common/SysErrors.h"
#include "support/Connection.h"
#include "support/MenuEvent.h"
#include "util/Text.h"

#include <future>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;
using testing::StartsWith;

const std::string kOverheatScreen = "  OVER TEMPERATURE|Contact Factory if|condition persists.|ESC = Continue";

class MenuEvents : public MenuRig {
protected:
    using MenuRig::MenuRig;

    void Connect()
    {
        ASSERT_TRUE(Eventually([this] { return client.CheckSocket() == eSUCCESS; }));
    }

    Connection OtherClient()
    {
        Connect();
        return Connection::ToPath(HostPath(kMenuSocketPath)).value();
    }

    MenuManagerIF client;
};

class MenuThreads : public MenuEvents {
protected:
    MenuThreads() : MenuEvents(kFastClock) {}
};

TEST_F(MenuThreads, ALockedMenuKeepsItsSplashUntilItIsUnlocked)
{
    const std::string splash = "       MXR-502|        Vexor|   Version 01.02.03|   Initializing...";
    Start(false, true);
    Connect();
    EXPECT_EQ(Press({Key::Select}), splash);
    EXPECT_EQ(unit.TakeSettings(), ""); // the unlock of start-up is still to come

    client.SendProgressBarTitle("Loading 3 LOGOs...");
    client.SendProgressBarEvent(50);
    client.SendProgressBarEvent(kProgressDone);
    client.SendLockoutEvent(PanelMode::Normal);
    ASSERT_TRUE(ScreenBecomes(kStatusScreen));
    EXPECT_THAT(display->History(), ElementsAre("|   Program Loading|    Please Wait...|", splash,
                                                "Loading 3 LOGOs...||" + std::string(12, '\xDB') + "|          50%",
                                                splash, kStatusScreen));
}

TEST_F(MenuEvents, WhatAMessageOrProgressBarCoveredComesBack)
{
    // An unlocked menu tells the unit so at once: the mode of the menu before it has ended.
    Start();
    EXPECT_EQ(unit.TakeSettings(), "1013=0");
    Connect();
    client.SendLockoutEvent(PanelMode::Executive);
    client.SendOverHeatEvent();
    client.SendProgressBarEvent(0);
    client.SendProgressBarEvent(kProgressDone);
    ASSERT_TRUE(Eventually([&] { return display->History().size() >= 6; }));
    EXPECT_EQ(Press({Key::Source1, Key::Select}), kOverheatScreen);
    EXPECT_EQ(unit.TakeSettings(), "");
    EXPECT_EQ(Press({Key::Escape}), kExecutiveScreen);

    client.SendLockoutEvent(PanelMode::Lockout);
    client.SendSystemMessageTitle("Resetting...\n\n\n\n");
    ASSERT_TRUE(ScreenBecomes("Resetting...|||"));
    client.SendSystemMessageTitle("");
    ASSERT_TRUE(ScreenBecomes(kLockoutScreen));

    // ESC on a message also ends a lockout, and tells the unit.
    client.SendOverHeatEvent();
    ASSERT_TRUE(ScreenBecomes(kOverheatScreen));
    EXPECT_EQ(Press({Key::Escape}), kStatusScreen);
    EXPECT_EQ(unit.TakeSettings(), "1013=0");
}

TEST_F(MenuEvents, ARefreshLeavesATimedTextAloneAndADialogWaitsBehindABanner)
{
    unit.failing = {MenuId::Freeze};
    Start();
    Connect();
    const std::string warning = Press({Key::Source9});
    client.SendMenuRefreshEvent();
    client.SendDisplayBrightnessEvent(7);
    ASSERT_TRUE(Eventually([&] { return display->Last().brightness == 7; }));
    EXPECT_EQ(Screen(), warning);

    const std::string refusal = Press({Key::Freeze});
    EXPECT_THAT(refusal, StartsWith("HDCP"));
    client.SendLockoutEvent(PanelMode::Lockout);
    ASSERT_TRUE(ScreenBecomes(kLockoutScreen));
    EXPECT_EQ(Press({Key::LockoutChord, Key::Timer}), refusal);

    client.SendLockoutEvent(PanelMode::Executive);
    ASSERT_TRUE(ScreenBecomes(kExecutiveScreen));
    EXPECT_EQ(Press({Key::Source4, Key::ExecutiveChord, Key::Timer}), kStatusScreen);
    EXPECT_EQ(unit.TakeSettings(), "1013=0 1005 1013=0 1000=4 1013=0");
}

TEST_F(MenuEvents, QueriesAreAnsweredAndNoEventIsLostWhileARedrawIsStuck)
{
    std::promise<void> stuck;
    std::promise<void> release;
    std::atomic<int> redraws = 0;
    Start();
    Connect();
    unit.onCall = [&](eSysCmdType, MenuId id) {
        if (id == MenuId::ProgramStatus && ++redraws == 1) {
            stuck.set_value();
            release.get_future().wait();
        }
    };
    client.SendMenuRefreshEvent();
    stuck.get_future().wait();

    for (int n = 0; n < 5000; ++n)
        EXPECT_EQ(client.SendMenuRefreshEvent(), eSUCCESS);
    client.SendOverHeatEvent();
    std::string text;
    client.GetMenuManagerSwVer(text);
    EXPECT_EQ(text, "00.00.01 Mar 21 2017 12:34:12");
    client.GetFrontPanelSwVer(text);
    EXPECT_EQ(text, "1.0");

    release.set_value();
    EXPECT_TRUE(ScreenBecomes(kOverheatScreen));
    EXPECT_EQ(redraws, 2);
    menu.reset();
}

TEST_F(MenuEvents, AnotherClientInjectsKeysAndReadsTheScreen)
{
    Start();
    Connection other = OtherClient();
    other.Send("junk" + Event(static_cast<MenuEvent>(200)) + Event(FRONT_PANEL_LOCKOUT_EVENT, 3) +
               Event(FRONT_PANEL_KEY_EVENT, ToInt(Key::Select)) + Event(FRONT_PANEL_KEY_EVENT, ToInt(Key::Quit)));
    testing::internal::CaptureStdout();
    other.Send(Event(FRONT_PANEL_WALK_EVENT) + Event(FRONT_PANEL_SCREEN_DUMP_EVENT));
    const std::string frame = other.Read(Display::kFrameSize);
    const std::string tree = testing::internal::GetCapturedStdout();

    EXPECT_EQ(frame.substr(40, 24), "> Input               >>");
    EXPECT_THAT(tree, HasSubstr(StringPrintf("\n      %-32s   LIST  entries=3\n", "Type")));
}

TEST_F(MenuEvents, AClientThatNeverReadsItsScreenDumpsHoldsUpNobodyElse)
{
    Start();
    Connection deaf = OtherClient();
    std::string dumps;
    for (int n = 0; n < 5000; ++n)
        dumps += Event(FRONT_PANEL_SCREEN_DUMP_EVENT);
    deaf.Send(dumps);
    // Some of the replies have come: the worker has got going.
    ASSERT_TRUE(Eventually([&] {
        int unread = 0;
        return ioctl(deaf.Fd(), FIONREAD, &unread) == 0 && unread >= 50 * static_cast<int>(Display::kFrameSize);
    }));

    client.SendLockoutEvent(PanelMode::Lockout);
    ASSERT_TRUE(Eventually([&] { return Screen() == kLockoutScreen; }, 5s)) << Screen();
    Connection reader = OtherClient();
    reader.Send(Event(FRONT_PANEL_SCREEN_DUMP_EVENT));
    EXPECT_THAT(reader.Read(Display::kFrameSize).substr(40, 24), StartsWith("    Front Panel"));
    EXPECT_TRUE(Eventually([&] { // closed for it, with its replies still unread
        pollfd hangUp = {.fd = deaf.Fd(), .events = POLLRDHUP, .revents = 0};
        return poll(&hangUp, 1, 0) == 1 && (hangUp.revents & POLLRDHUP) != 0;
    }));
}

/// The event socket on its own. The worker notes what it is given, and waits on the first event until released.
class EventQueue : public BoardTest {
protected:
    EventQueue()
    {
        EXPECT_TRUE(Eventually([this] { return client.CheckSocket() == eSUCCESS; }));
    }

    ~EventQueue() override
    {
        Release();
        server.reset();
    }

    Connection OtherClient() { return Connection::ToPath(HostPath(kMenuSocketPath)).value(); }

    void Release()
    {
        const VLock lock(m_mutex);
        m_released = true;
        m_changed.Signal();
    }

    /// Waits until the worker has been given this many events, and returns them.
    std::vector<std::string> Handled(size_t count)
    {
        VLock lock(m_mutex);
        EXPECT_TRUE(m_changed.Wait(lock, RealClock::now() + kPatience, [&] { return m_handled.size() >= count; }))
            << m_handled.size() << " handled";
        return m_handled;
    }

    std::vector<std::string> HandledThrough(const std::string& event)
    {
        VLock lock(m_mutex);
        EXPECT_TRUE(m_changed.Wait(lock, RealClock::now() + kPatience,
                                   [&] { return !m_handled.empty() && m_handled.back() == event; }))
            << m_handled.size() << " handled";
        return m_handled;
    }

    MenuManagerIF client;

private:
    std::string Handle(const MenuMessage& message)
    {
        static const std::map<MenuEvent, std::string> kNames = {{FRONT_PANEL_KEY_EVENT, "key"},
                                                                {FRONT_PANEL_LOCKOUT_EVENT, "lockout"},
                                                                {FRONT_PANEL_PROGRESS_EVENT, "progress"},
                                                                {FRONT_PANEL_SYSTEM_MESSAGE_EVENT, "message"},
                                                                {FRONT_PANEL_BRIGHTNESS_EVENT, "brightness"},
                                                                {FRONT_PANEL_REFRESH_EVENT, "refresh"},
                                                                {FRONT_PANEL_PROGRESS_TITLE_EVENT, "title"}};
        const bool hasText =
            message.event == FRONT_PANEL_SYSTEM_MESSAGE_EVENT || message.event == FRONT_PANEL_PROGRESS_TITLE_EVENT;

        VLock lock(m_mutex);
        m_handled.push_back(kNames.at(message.event) + " " + (hasText ? message.text : std::to_string(message.value)));
        m_changed.Signal();
        m_changed.Wait(lock, [this] { return m_released; });
        return {};
    }

    VMutex m_mutex;
    VCondition m_changed;
    std::vector<std::string> m_handled;
    bool m_released = false;

protected:
    std::unique_ptr<MenuEventServer> server =
        std::make_unique<MenuEventServer>([](const MenuMessage&) { return "version\n"s; },
                                          [this](const MenuMessage& message) { return Handle(message); });
};

std::string Text(MenuEvent event, const std::string& text)
{
    return Event(event, static_cast<int>(text.size())) + text;
}

TEST_F(EventQueue, AStreamOfStatesLeavesTheLastOfEachWaitingAndTheKeysInOrder)
{
    client.SendMenuRefreshEvent();
    ASSERT_EQ(Handled(1).size(), 1); // and it holds the worker

    std::string events = Event(FRONT_PANEL_KEY_EVENT, 1);
    for (int round = 0; round < 200; ++round) {
        events += Text(FRONT_PANEL_PROGRESS_TITLE_EVENT, "LOGO1 loading...");
        for (int percent = 0; percent <= kProgressDone; percent += percent < 100 ? 5 : 1)
            events += Event(FRONT_PANEL_PROGRESS_EVENT, percent);
        events += Event(FRONT_PANEL_REFRESH_EVENT);
    }
    events += Event(FRONT_PANEL_LOCKOUT_EVENT, 1) + Event(FRONT_PANEL_KEY_EVENT, 2);
    for (int round = 0; round < 100; ++round) {
        events += Text(FRONT_PANEL_SYSTEM_MESSAGE_EVENT, "x") + Event(FRONT_PANEL_BRIGHTNESS_EVENT, 3) +
                  Event(FRONT_PANEL_SYSTEM_MESSAGE_EVENT, 0) + Event(FRONT_PANEL_BRIGHTNESS_EVENT, 4);
    }
    events += Text(FRONT_PANEL_PROGRESS_TITLE_EVENT, "A") + Event(FRONT_PANEL_PROGRESS_EVENT, 50) +
              Text(FRONT_PANEL_PROGRESS_TITLE_EVENT, "B");
    Connection other = OtherClient();
    other.Send(events + Event(FRONT_PANEL_MM_VERSION_EVENT));
    ASSERT_EQ(other.ReadUntil('\n'), "version"); // so everything before it waits

    Release();
    other.Send(Event(FRONT_PANEL_KEY_EVENT, 99));
    const std::vector<std::string> handled = HandledThrough("key 99");
    EXPECT_LE(handled.size(), MenuEventServer::kMaxWaiting + 3);

    std::vector<std::string> keys;
    std::map<std::string, std::string> last;
    for (const std::string& event : handled) {
        const std::string kind = event.substr(0, event.find(' '));
        if (kind == "key")
            keys.push_back(event);
        else
            last[kind] = event;
    }
    EXPECT_THAT(keys, ElementsAre("key 1", "key 2", "key 99"));
    EXPECT_THAT(last, ElementsAre(Pair("brightness", "brightness 4"), Pair("lockout", "lockout 1"),
                                  Pair("message", "message "), Pair("progress", "progress 50"),
                                  Pair("refresh", "refresh 0"), Pair("title", "title B")));
    // The last bar shows the title that came before it.
    const auto kindIs = [](std::string_view kind) {
        return [kind](const std::string& event) { return event.starts_with(kind); };
    };
    const auto bar = std::find_if(handled.rbegin(), handled.rend(), kindIs("progress"));
    EXPECT_EQ(*std::find_if(bar, handled.rend(), kindIs("title")), "title A");
}

TEST_F(EventQueue, AFloodOfKeysWaitsAtItsOwnSocketWhileTheOthersTakeTheirTurn)
{
    client.SendMenuRefreshEvent();
    ASSERT_EQ(Handled(1).size(), 1);

    // Far more than the buffers between the two ends hold.
    constexpr size_t kFloodSize = 4'000'000;
    std::string keys;
    for (int n = 0; n < 1000; ++n)
        keys += Event(FRONT_PANEL_KEY_EVENT, n % 100);
    Connection flood = OtherClient();
    size_t sent = 0;
    while (sent < kFloodSize) {
        const ssize_t count = send(flood.Fd(), keys.data() + sent % keys.size(), keys.size() - sent % keys.size(),
                                   MSG_DONTWAIT | MSG_NOSIGNAL);
        if (count > 0)
            sent += count;
        else if (!WaitWritable(flood.Fd(), 500ms))
            break; // no longer read
    }
    ASSERT_LT(sent, kFloodSize);

    client.SendLockoutEvent(PanelMode::Lockout);
    std::string version;
    client.GetMenuManagerSwVer(version); // answered meanwhile, and so the lockout waits
    EXPECT_EQ(version, "version");
    Release();

    const size_t whole = sent / kEventSize;
    const std::vector<std::string> handled = Handled(whole + 2);
    ASSERT_EQ(handled.size(), whole + 2);
    EXPECT_THAT(std::vector(handled.begin(), handled.begin() + 3), ElementsAre("refresh 0", "key 0", "lockout 1"));
    for (size_t n = 1; n < whole; ++n)
        ASSERT_EQ(handled[n + 2], "key " + std::to_string(n % 100)) << n;
}

TEST_F(MenuThreads, TimerAndRefreshThreadsRedrawByThemselves)
{
    unit.onCall = [this, degrees = 0.0](eSysCmdType op, MenuId id) mutable {
        if (op == MENU_GET_VALUE && id == MenuId::TemperatureC)
            unit.values[id] = degrees = std::min(degrees + 1, 3.0);
    };
    Start();
    GoTo({"System", "Temperature"});
    Press({Key::Select});
    EXPECT_TRUE(ScreenBecomes("C~3.0|||"));

    Press({Key::LockoutChord});
    EXPECT_TRUE(ScreenBecomes(kLockoutScreen));
}

TEST_F(MenuThreads, AMenuEndsInMidWorkAndTheClientFindsItsSuccessor)
{
    for (int round = 0; round < 20; ++round) {
        Start();
        Connection halfAMessage = OtherClient();
        halfAMessage.Send(Event(FRONT_PANEL_SYSTEM_MESSAGE_EVENT, 9) + "half");
        std::string version;
        client.GetMenuManagerSwVer(version);
        EXPECT_THAT(version, StartsWith(kMenuManagerVersion));

        GoTo({"System", "Temperature"});
        Press({Key::Select, Key::Source9});
        for (int n = 0; n < 50; ++n)
            client.SendProgressBarEvent(n);
        menu.reset();

        EXPECT_EQ(client.SendMenuRefreshEvent(), eERR_FAILED);
        client.GetMenuManagerSwVer(version);
        EXPECT_EQ(version, "");
    }
}

TEST_F(MenuThreads, TheFirstEventAfterTheMenuIsMadeAnewReachesTheNewMenu)
{
    const auto listening = [this] { return Connection::ToPath(HostPath(kMenuSocketPath)).has_value(); };
    Start();
    Connect();
    for (const PanelMode mode : {PanelMode::Lockout, PanelMode::Executive}) {
        menu.reset();
        Start();
        ASSERT_TRUE(Eventually(listening));
        EXPECT_EQ(client.SendLockoutEvent(mode), eSUCCESS);
        ASSERT_TRUE(ScreenBecomes(mode == PanelMode::Lockout ? kLockoutScreen : kExecutiveScreen));
    }

    // With no menu at all, nothing is delivered, and the sender is told so.
    menu.reset();
    EXPECT_EQ(client.SendLockoutEvent(PanelMode::Lockout), eERR_FAILED);
    EXPECT_EQ(client.SendMenuRefreshEvent(), eERR_FAILED);
}

TEST_F(MenuEvents, TheSelfTestTimesOutWithoutAPanelController)
{
    Start();
    Connect();
    uint8_t result = 77;
    EXPECT_EQ(client.FrontPanelDiag(result), eERR_TIMEOUT);
    EXPECT_EQ(result, 77);
}

class MenuManager : public MenuThreads {
protected:
    static void Launch(const std::vector<std::string>& options, const MenuContent& content = Endless())
    {
        VThread("menu", [options, content] { menuMain(options, content); }).Detach();
    }

    static MenuContent Endless()
    {
        return {[] { return std::make_unique<ScriptedSystem>(); }, BuildSmallTree};
    }

    bool PanelShows(const std::string& wanted)
    {
        return Eventually([&] { return Condense(Bench("screen")) == wanted; });
    }
};

TEST_F(MenuManager, RunsTheMenuOnTheFrontPanelOnceTheUnitAnswers)
{
    MenuContent content = Endless();
    content.connect = [connect = content.connect, attempts = 0]() mutable {
        if (++attempts < 3)
            throw SysInterfaceConnectException();
        return connect();
    };
    Launch({}, content);
    Connect();
    client.SendLockoutEvent(PanelMode::Normal);
    ASSERT_TRUE(PanelShows(kStatusScreen));

    Bench("press SEL");
    Bench("turn 3");
    Bench("turn -1");
    EXPECT_EQ(Condense(Bench("screen")), "SETUP|  System~>>|> EDID~>>|  Logo~>>");
    EXPECT_THAT(Bench("leds"), testing::IsSupersetOf({"3 2", "5 1", "10 0", "TAKE 0"}));
    EXPECT_THAT(Bench("brightness"), ElementsAre("4"));

    Bench("hold SEL");
    Bench("hold ESC");
    EXPECT_TRUE(PanelShows(kLockoutScreen));
    EXPECT_THROW(Bench("press ESC+11"), sim::BenchError);
}

TEST_F(MenuManager, ThePanelControllerAnswersQueriesAndFailsItsSelfTestWhenFaulty)
{
    Launch({"-q"});
    Connect();
    std::string text;
    client.GetFrontPanelSwVer(text);
    EXPECT_EQ(text, "01.02.03 Jan  1 2017 00:00:00");
    client.GetFrontPanelType(text);
    EXPECT_EQ(text, "1");
    uint8_t result = 77;
    EXPECT_EQ(client.FrontPanelDiag(result), eSUCCESS); // not fooled by the spare newline of the type
    EXPECT_EQ(result, 0);

    Bench("fault panel on");
    client.GetFrontPanelType(text);
    EXPECT_EQ(text, "0.0.0 0 0 0 0:0:0");
    EXPECT_EQ(client.FrontPanelDiag(result), eERR_INVALID_RESPONSE);
}

TEST_F(MenuManager, BuildsANewMenuWhenTheRemoteDisplayHangsUp)
{
    Launch({"-m", "5", "-quhlocalhost"});
    Listener host(kRemoteDisplayPort + PortOffset());
    for (int round = 0; round < 2; ++round) {
        Connection link = host.Accept();
        EXPECT_EQ(link.Read(128), std::string(16, '\0') + std::string(96, ' ') + std::string(16, '\0'));
        const std::string status = link.Read(128);
        EXPECT_EQ(status.substr(0, 6), "\0\0\x20\x01\0\0"s);
        EXPECT_EQ(status.substr(40, 24), "NEXT:                SDI");

        link.Send("BC"); // the first key changes nothing, so it sends no frame
        EXPECT_EQ(link.Read(128).substr(16, 7), "SETUP\0 "s);
    }
}

TEST_F(MenuManager, EndsTheProcessOnABadOptionOrTheVersionOption)
{
    EXPECT_EXIT(menuMain({"-ux"}, {}), testing::ExitedWithCode(1), "");
    EXPECT_EXIT(menuMain({"-h"}, {}), testing::ExitedWithCode(1), "");
    EXPECT_EXIT(menuMain({"-v"}, {}), testing::ExitedWithCode(0), "");
}

} // namespace
