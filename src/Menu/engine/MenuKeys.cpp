// The key dispatcher with its dialogs, and the chords for lockout and executive mode.

#include "Menu/engine/Menu.h"

#include "util/Text.h"

#include <cstdio>
#include <utility>

namespace {

constexpr Duration kChordTime = 3s;
constexpr Duration kBusyTextTime = 2s;
constexpr int kMostEscapesOfAnEdit = 2;

constexpr const char* kLockoutBanner = "\n    Front Panel\n  Lockout Enabled\n";
constexpr const char* kExecutiveBanner = "\n   Executive Mode\n      Enabled\n";

/// A level of saved files starts afresh whenever it is entered.
struct FileLevel {
    MenuId item;
    MenuId list; ///< fetched first, if the level chooses among the saved files
    std::span<const MenuId> numbers;
};

constexpr MenuId kInputFileNumbers[] = {MenuId::InputSaveNumber, MenuId::InputRecallNumber, MenuId::InputDeleteNumber};
constexpr MenuId kPipFileNumbers[] = {MenuId::PipSaveNumber, MenuId::PipRecallNumber};
constexpr FileLevel kFileLevels[] = {
    {MenuId::InputRecallConfig, MenuId::InputConfigList, kInputFileNumbers},
    {MenuId::InputDeleteConfig, MenuId::InputConfigList, kInputFileNumbers},
    {MenuId::InputSaveConfig, MenuId::None, kInputFileNumbers},
    {MenuId::PipRecallConfig, MenuId::PipConfigList, kPipFileNumbers},
    {MenuId::PipSaveConfig, MenuId::None, kPipFileNumbers},
};

void PrepareFileLevel(Menu& menu, const MenuNode& item)
{
    for (const FileLevel& level : kFileLevels) {
        if (level.item != item.GetNodeId())
            continue;

        const bool listsFiles = level.list != MenuId::None;
        if (ChoiceList files; listsFiles)
            menu.SystemCmd(MENU_GET_LIST, level.list, &files);
        for (const MenuId number : level.numbers)
            menu.SystemCmd(MENU_SET_VALUE, number);
        if (listsFiles && item.GetNextNode())
            item.GetNextNode()->Invalidate();
    }
}

} // namespace

bool Menu::KeyPress(Key key)
{
    const VLock lock(m_mutex);
    return HandleKey(key);
}

bool Menu::HandleKey(Key key)
{
    m_timedText = false;
    if (key == Key::Redraw) {
        Show();
        return true;
    }
    if (!IsLetThrough(key)) {
        SwallowKey(key);
        return true;
    }
    if (m_message) {
        // ESC on a message ends a lockout too, and the unit must not go on reporting it.
        m_message.reset();
        const bool unlocked = m_mode == PanelMode::Lockout;
        if (unlocked)
            m_mode = PanelMode::Normal;
        RestoreScreen();
        if (unlocked)
            Set(MenuId::Lockout, ToInt(m_mode));
        return true;
    }
    // A dialog waits behind the banner of a mode: it must not swallow the sources, or the chord that ends the mode.
    if (m_current == &m_confirmationDialog && m_mode == PanelMode::Normal) {
        DialogKey(key);
        return true;
    }

    if (MenuNode* const parent = m_current->GetPreviousNode();
        key == Key::Escape && !m_current->GetEditMode() && parent->IsDirty()) {
        const std::string level = parent->GetTitle().value_or("");
        m_busyText = StringPrintf("\nSaving %s Config...", level.c_str());
        OpenDialog(StringPrintf("Save %s Cfg?\n\n<SEL>=Yes\n<ESC>=NO", level.c_str()),
                   MenuNodeSimpleDialog::KeyMask::EscapeOrSelect);
        return true;
    }

    const Next next = Dispatch(key, GetOutputMode().value_or(eOutMode::FullScreen));
    if (next != Next::Redraw)
        return next != Next::EndMenu;

    // The LEDs cost up to thirteen queries, which would make scrolling slow.
    const bool skipLeds = TurnOf(key) || key == Key::Escape;
    Show(skipLeds);
    if (MenuNode* const node = m_current->Action(*m_display); node != m_current) {
        m_top = m_current->GetPreviousTop();
        m_current = node;
        Show(skipLeds);
    }
    return true;
}

bool Menu::IsLetThrough(Key key) const
{
    if (m_message)
        return key == Key::Escape;
    if (m_mode == PanelMode::Normal || key == Key::Timer)
        return true;
    if (key >= Key::LockoutChord && key <= Key::ExecutiveChordReleased)
        return true;
    return m_mode == PanelMode::Executive && (SourceOf(key) != 0 || key == Key::ExecutiveTake);
}

/// A chord must not stay armed because its end went unheard: some later timer key would lock the panel.
void Menu::SwallowKey(Key key)
{
    if (key == Key::LockoutChordReleased || key == Key::Timer)
        m_lockoutChordArmed = false;
    if (key == Key::ExecutiveChordReleased || key == Key::Timer)
        m_executiveChordArmed = false;
}

void Menu::DialogKey(Key key)
{
    printf("Confirmation box is open\n");
    const MenuNode* const answer = m_confirmationDialog.KeyPress(key);
    if (answer == &m_confirmationDialog) {
        SwallowKey(key);
        return;
    }

    LeaveDialog();
    if (answer) {
        Show();
        return;
    }

    const MenuId level = m_confirmationDialog.GetNodeId();
    if (level == MenuId::Input) {
        // An input is saved under a file number, which the user has yet to choose.
        if (MenuNode* const saveLevel = m_root->FindNodeByID(MenuId::InputSaveConfig)) {
            GoTo(saveLevel);
            Select();
        }
        Show();
        return;
    }

    ShowText(m_busyText);
    SystemCmd(MENU_SET_VALUE, level);
    DelayTimeForWarningMessage(kBusyTextTime);
}

void Menu::OpenDialog(std::string_view text, MenuNodeSimpleDialog::KeyMask keys)
{
    m_confirmationDialog.Setup(text, *m_current->GetPreviousNode(), keys);
    GoTo(&m_confirmationDialog);
    Show();
}

/// Goes to the item from whose level the dialog was opened.
void Menu::LeaveDialog()
{
    GoTo(m_confirmationDialog.GetPreviousNode());
    if (!m_current->GetSelectable())
        m_top = m_current->GetFirstNode(); // the status screen has no cursor to follow, and is shown whole
    else if (MenuNode* const above = m_current->GetUpNode(true))
        m_top = above;
}

Menu::Next Menu::Dispatch(Key key, eOutMode mode)
{
    const Key code = WithoutSource(key);
    if (const int source = SourceOf(code))
        return SourceKey(source, mode);
    if (const KnobTurn turn = TurnOf(code)) {
        turn.IsUp() ? Up(key) : Down(key);
        return Next::Redraw;
    }

    switch (code) {
    case Key::Quit:
        return Next::EndMenu;
    case Key::Home:
        EndEdit();
        GoTo(m_root.get());
        break;
    case Key::Select:
        return SelectKey();
    case Key::Escape:
        Escape();
        break;

    case Key::LockoutChord:
        Arm(m_lockoutChordArmed);
        return Next::Nothing;
    case Key::ExecutiveChord: {
        const std::optional<eOutMode> knownMode = GetOutputMode();
        if (knownMode == eOutMode::FullScreen)
            Arm(m_executiveChordArmed);
        return knownMode ? Next::Nothing : Next::EndMenu;
    }
    case Key::LockoutChordReleased:
    case Key::ExecutiveChordReleased:
        SwallowKey(code);
        return Next::Nothing;
    case Key::Timer:
        return TimerKey();

    case Key::Take:
    case Key::ExecutiveTake:
        TakeKey();
        break;
    case Key::Freeze:
        printf("FREEZE key pressed\n");
        if (mode == eOutMode::FullScreen)
            return FreezeKey(MenuId::Freeze, "on PGM");
        printf("We don't process Freeze when in Pip or Matrix mode, must do PIP + FREEZE\n");
        break;
    case Key::Pip1Freeze:
        return FreezeKey(MenuId::Pip1Freeze, "in PIP1");
    case Key::Pip2Freeze:
        return FreezeKey(MenuId::Pip2Freeze, "in PIP2");
    case Key::Pip1:
        PipKey(MenuId::Pip1Pended, mode);
        break;
    case Key::Pip2:
        PipKey(MenuId::Pip2Pended, mode);
        break;
    case Key::Pip1Source:
        if (IsFitted(ChordSource(key))) {
            printf("Send PIPISEL -p 1 -i %d\n", ChordSource(key));
            Set(MenuId::Pip1Source, ChordSource(key));
        }
        break;
    case Key::Pip2Source:
        if (IsFitted(ChordSource(key)))
            Set(MenuId::Pip2Source, ChordSource(key));
        break;
    default:
        break;
    }
    return Next::Redraw;
}

Menu::Next Menu::SelectKey()
{
    if (m_current->GetNodeId() == MenuId::ExecutiveModeConfirm) {
        // The question was asked in full-screen mode, which another channel may have left since.
        if (GetOutputMode() != eOutMode::FullScreen) {
            Escape();
            return Next::Redraw;
        }
        SetMode(PanelMode::Executive);
        RestoreScreen();
        SystemCmd(MENU_SET_VALUE, MenuId::ExecutiveMode);
        return Next::Nothing;
    }

    PrepareFileLevel(*this, *m_current);
    Select();

    if (m_current->GetActionPending()) {
        if (MenuNode* const item = m_root->FindNodeByID(m_current->GetActionID())) {
            m_current->SetActionPending(false);
            m_current = item;
            Select();
        }
    }
    return Next::Redraw;
}

/// Completes a chord that is still held. Each chord toggles its mode, and tells the unit.
Menu::Next Menu::TimerKey()
{
    const auto toggle = [this](PanelMode mode) {
        SetMode(m_mode == mode ? PanelMode::Normal : mode);
        if (m_mode != PanelMode::Normal)
            RestoreScreen();
        Set(MenuId::Lockout, ToInt(m_mode));
        return m_mode == mode;
    };

    // The chords share the timer, so neither may stay armed once it has run out.
    const bool lockoutHeld = std::exchange(m_lockoutChordArmed, false);
    const bool executiveHeld = std::exchange(m_executiveChordArmed, false);
    if (lockoutHeld && toggle(PanelMode::Lockout))
        return Next::Nothing;

    // The executive chord was armed in full-screen mode, which the unit may have left while it was held.
    if (executiveHeld && GetOutputMode() == eOutMode::FullScreen) {
        if (toggle(PanelMode::Executive))
            return Next::Nothing;
        Escape(); // from the question with which the menu's own item enters the mode
    }
    return Next::Redraw;
}

void Menu::Arm(bool& chord)
{
    if (!std::exchange(chord, true))
        m_timer.StartTimer(kChordTime);
}

void Menu::SetMode(PanelMode mode)
{
    m_mode = mode;
    m_banner = mode == PanelMode::Executive ? kExecutiveBanner : kLockoutBanner;
}

void Menu::ShowWarning(std::string_view text, Duration time)
{
    ShowText(text);
    DelayTimeForWarningMessage(time);
}

/// Lets the text on the screen stand for this long, or until the next key.
void Menu::DelayTimeForWarningMessage(Duration time)
{
    if (m_mode == PanelMode::Executive) {
        Sleep(time);
        ShowText(m_banner);
        return;
    }

    m_timedText = true;
    // The timer of a held chord takes the text down just as well, and must not be cut short.
    if (!m_lockoutChordArmed && !m_executiveChordArmed)
        m_timer.StartTimer(time);
}

/// Leaves an edit as ESC does, which takes an address two: one for its digit, one for its cursor.
void Menu::EndEdit()
{
    for (int escapes = 0; escapes < kMostEscapesOfAnEdit && m_current->GetEditMode(); ++escapes)
        m_current->KeyPress(Key::Escape);
}
