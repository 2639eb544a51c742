#pragma once

// The menu engine on its own: a scripted unit, a small tree and a display that keeps what it was shown.

#include "Menu/engine/Menu.h"
#include "support/BoardTest.h"
#include "support/FrontPanel.h"

#include <gmock/gmock.h>

#include <map>
#include <set>

/// Answers from tables, and notes every setting as "ID" or "ID=VALUE". A setting also changes the id's value.
/// The menu calls it under its own lock, so a test changes the tables only while none of the menu's threads is at work.
class ScriptedSystem : public MenuSystem {
public:
    using Value = std::variant<bool, int, double, MenuText, Ip4Address, MacAddress, ListValue, ProgramPreviewStatus>;

    ScriptedSystem();

    bool Cmd(eSysCmdType op, MenuId id, MenuData data) override;
    bool FollowAdjustedInput() override { return std::exchange(inputChanged, false); }
    bool PreviewMezzIsPresent() const override { return true; }
    bool DVIFlexCableIsPresent() const override { return flexCable; }
    bool Output3GSDIIsPresent() const override { return false; }

    /// The settings since the last call, with blanks between them.
    std::string TakeSettings();

    std::map<MenuId, Value> values;
    std::map<MenuId, ChoiceList> lists;
    std::map<MenuId, int> steps;
    std::set<MenuId> hidden;
    std::set<MenuId> fixed;   ///< not selectable
    std::set<MenuId> failing; ///< settings that answer false
    int highestValid = 1000;
    bool flexCable = true;
    bool inputChanged = false;
    std::function<void(eSysCmdType, MenuId)> onCall;

private:
    bool Store(MenuId id, MenuData data);

    VMutex m_mutex;
    std::string m_settings;
};

class RecordingDisplay : public Display {
public:
    RecordingDisplay() : Display(4, 24) {}

    void Show() override;
    Key Read() override { return Key::Disconnected; }
    int Read(std::span<uint8_t> buffer) override { return CopyFrame(MakeFrame(), buffer); }

    struct Picture {
        std::vector<std::string> rows;
        std::string leds; ///< a digit for each, with the keys that are no source after a blank: "0200000000 000000"
        int brightness = 0;
    };
    Picture Last();
    std::vector<std::string> History(); ///< of the screen, condensed

private:
    VMutex m_mutex;
    std::vector<Picture> m_shown;
};

std::unique_ptr<MenuNode> BuildSmallTree(const MenuSystem& system);

class MenuRig : public BoardTest {
protected:
    /// On the slow clock no timer expires unless a test presses the timer key itself.
    static constexpr double kSlowClock = 0.001;
    static constexpr double kFastClock = 100;

    explicit MenuRig(double speed = kSlowClock) : BoardTest(sim::Model::Mxr502, false, speed) {}

    /// The first menu gets `unit`; any later one a unit of its own.
    MenuContent Content();

    /// Builds a menu on `display` and draws it.
    void Start(bool quiet = true, bool locked = false);

    /// Presses the keys and returns the screen.
    std::string Press(std::initializer_list<Key> keys);

    /// From the status screen, turns down to the rows with these titles in turn; enters all but the last.
    std::string GoTo(std::initializer_list<std::string_view> titles);

    std::string Screen() { return Condense(display->Last().rows); }
    std::string CursorRow();
    std::string Leds() { return display->Last().leds; }
    testing::AssertionResult ScreenBecomes(const std::string& wanted);

private:
    std::unique_ptr<ScriptedSystem> m_unit = std::make_unique<ScriptedSystem>();

protected:
    ScriptedSystem& unit = *m_unit;
    RecordingDisplay* display = nullptr;
    std::unique_ptr<Menu> menu;
};

inline const std::string kStatusScreen = "PROGRAM:~DVI|NEXT:~SDI||";
inline const std::string kLockoutScreen = "|    Front Panel|  Lockout Enabled|";
inline const std::string kExecutiveScreen = "|   Executive Mode|      Enabled|";
