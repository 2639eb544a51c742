#pragma once

#include "Menu/client/MenuEvents.h"
#include "Menu/display/Display.h"
#include "Menu/engine/MenuDialogs.h"
#include "Menu/engine/MenuTimer.h"

#include <list>

class MenuEventServer;
struct MenuMessage;

constexpr const char* kMenuManagerVersion = "00.00.01";

/// Where a menu gets its unit and its items from.
struct MenuContent {
    std::function<std::unique_ptr<MenuSystem>()> connect; ///< may throw SysInterfaceException
    std::function<std::unique_ptr<MenuNode>(const MenuSystem&)> buildTree;
};

/// The menu engine: draws the tree and the LEDs, and acts on keys and on the application's events.
///
/// Keys come from the thread that calls Run(); the timer, the event worker and the rows that refresh themselves have
/// threads of their own. One lock, the menu's, covers the navigation, the nodes, the display's content and the system
/// interface. It is taken before the command lock.
class Menu {
public:
    /// Shows the splash screens unless `quiet`, and waits for the unit without limit. A menu that starts `locked` keeps
    /// the splash until it is unlocked.
    Menu(std::unique_ptr<Display> display, const MenuContent& content, bool quiet, bool locked);

    /// Waits for the menu's threads, so the caller must hold no lock.
    ~Menu();

    /// The key loop. Returns when the display has no more keys or a key ends the menu. An edit that is still open
    /// then ends as ESC ends it.
    void Run();

    /// Acts on one key and redraws. False when the key ends the menu.
    bool KeyPress(Key key);

    void RandomKeyTest(bool on) { m_display->RandomKeyTest(on); }

    /// The nodes' way to the unit. The caller holds the menu's lock.
    bool SystemCmd(eSysCmdType op, MenuId id, MenuData data = {});

private:
    /// What is left to do after a key has been dispatched.
    enum class Next { Redraw, Nothing, EndMenu };

    // Unless noted, the caller holds the menu's lock.

    // Menu.cpp: life cycle and threads
    void Connect(const MenuContent& content);
    std::string SplashText();
    void StartThreads();
    void StartRefreshTimer(const MenuNode& node);
    void OnTimer(MenuTimer::Ticket ticket); ///< takes the lock
    void RefreshNode(const MenuNode& node); ///< takes the lock

    /// What the unit reports, or `fallback`.
    template <typename T>
    T Get(MenuId id, T fallback)
    {
        T value = fallback;
        return SystemCmd(MENU_GET_VALUE, id, &value) ? value : fallback;
    }
    bool Set(MenuId id, int value) { return SystemCmd(MENU_SET_VALUE, id, &value); }
    std::optional<eOutMode> GetOutputMode();

    // MenuScreen.cpp: drawing and navigation
    void Show(bool skipLeds = false);
    void ShowText(std::string_view text);
    void RestoreScreen();
    void DrawMenu();
    int DrawHeader();
    void Scroll(int headerLines);
    void DrawRows(int firstRow);
    void DrawMarker(MenuNode& node);
    bool IsAtOrBelowTop(const MenuNode& node) const;
    void InvalidateNode(MenuId id);
    void InvalidateInputLists();
    void ReloadInputLists();
    void GoTo(MenuNode* node) { m_current = m_top = node; }
    void Up(Key key);
    void Down(Key key);
    void Select();
    void Escape();

    // MenuKeys.cpp: the dispatcher, dialogs, lockout and executive mode
    bool HandleKey(Key key);
    bool IsLetThrough(Key key) const;
    void SwallowKey(Key key);
    void DialogKey(Key key);
    void OpenDialog(std::string_view text, MenuNodeSimpleDialog::KeyMask keys);
    void LeaveDialog();
    Next Dispatch(Key key, eOutMode mode);
    Next SelectKey();
    Next TimerKey();
    void Arm(bool& chord);
    void SetMode(PanelMode mode);
    void ShowWarning(std::string_view text, Duration time);
    void DelayTimeForWarningMessage(Duration time);
    void EndEdit();

    // MenuSwitching.cpp: the source, take, freeze and PIP keys
    Next SourceKey(int source, eOutMode mode);
    bool IsFitted(int source) const;
    void WarnOfMissingLogo();
    void SelectPreview(int source);
    void JumpToSourceItem(int source);
    void LeaveHiddenNode();
    void TakeKey();
    Next FreezeKey(MenuId id, const char* where);
    void PipKey(MenuId pended, eOutMode mode);

    // MenuEventHandlers.cpp
    std::string AnswerQuery(const MenuMessage& message); ///< without the lock
    std::string HandleEvent(const MenuMessage& message); ///< takes the lock
    std::string ScreenDump();
    void OnLockout(int mode);
    void OnProgress(int percent);
    void OnMessage(const std::string& text);
    void OnBrightness(int level);

    VMutex m_mutex;
    std::unique_ptr<MenuSystem> m_system;
    std::unique_ptr<Display> m_display;
    std::unique_ptr<MenuNode> m_root;
    MenuNode* m_current = nullptr; ///< the cursor's row, which gets the keys; never null
    MenuNode* m_top = nullptr;     ///< the first row on the screen

    MenuNodeSimpleDialog m_confirmationDialog; ///< the save question or a refusal; open while it is m_current
    std::string m_busyText;                    ///< shown once the save question is confirmed

    // What stands on the screen in the menu's place, in order of precedence.
    MenuText m_message; ///< until ESC
    PanelMode m_mode;
    std::string m_banner;     ///< in a mode other than Normal
    bool m_timedText = false; ///< a text that the timer key or any other takes down

    std::string m_progressTitle;
    bool m_refreshEvent = false;   ///< the lists of the adjusted input are reloaded at the next drawing
    bool m_followDeferred = false; ///< the adjusted input may have changed during an edit
    bool m_lockoutChordArmed = false;
    bool m_executiveChordArmed = false;

    MenuTimer m_timer;
    std::list<VThread> m_refreshThreads;
    std::unique_ptr<MenuEventServer> m_events;
};
