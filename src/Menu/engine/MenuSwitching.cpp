// The keys that run the show: sources, TAKE, FREEZE and PIP.

#include "Menu/engine/Menu.h"

#include "output/logo.h"
#include "util/Text.h"

namespace {

// MenuId::LogoStatusBits has a bit for each logo that fits the output's resolution, then one for each that is saved.
constexpr int kLogoMatchMask = (1 << kLogoCount) - 1;
constexpr int kLogoSavedShift = kLogoCount;

} // namespace

Menu::Next Menu::SourceKey(int source, eOutMode mode)
{
    if (!IsFitted(source))
        return Next::Redraw;
    if (source == kSdiInput && !Get(MenuId::SdiInputPresent, false)) {
        ShowWarning("  Invalid Selection\n\nHD/SD SDI Option Card\n   Not Installed", 1s);
        return Next::Nothing;
    }
    if (source == kLogoInput)
        WarnOfMissingLogo();

    EndEdit();
    if (mode == eOutMode::FullScreen)
        SelectPreview(source);
    else
        Set(MenuId::PipSource, source);
    LeaveHiddenNode();
    return Next::Redraw;
}

bool Menu::IsFitted(int source) const
{
    const bool onFlexCable = source == SourceOf(Key::Source7) || source == SourceOf(Key::Source8);
    return !onFlexCable || m_system->DVIFlexCableIsPresent();
}

void Menu::WarnOfMissingLogo()
{
    const int logo = Get(MenuId::LogoSelection, kNoLogo);
    const int status = Get(MenuId::LogoStatusBits, 0);
    if (!IsLogoNumber(logo))
        return;

    const int bit = 1 << (logo - 1);
    if (!(status & kLogoMatchMask))
        ShowWarning(" No saved or valid logos\n  available for display.\n    Changing to black.", 2s);
    else if (!(status & bit << kLogoSavedShift))
        ShowWarning(StringPrintf("    No saved logo\n      for LOGO%d\n  Changing to black.", logo), 2s);
    else if (!(status & bit))
        ShowWarning("This stored logo does\nnot match the current\noutput resolution.\nChanging to black.\n", 4s);
}

void Menu::SelectPreview(int source)
{
    // Selecting takes a while, so the keys answer first.
    ProgramPreviewStatus preview{.input = kFirstInput};
    ProgramPreviewStatus program{.input = kFirstInput};
    if (SystemCmd(MENU_GET_VALUE, MenuId::PreviewStatus, &preview) &&
        SystemCmd(MENU_GET_VALUE, MenuId::ProgramStatus, &program)) {
        if (preview.input != program.input && IsInputNumber(preview.input))
            m_display->LED(SourceLed(preview.input), eLedState::Off);
        if (program.input != source)
            m_display->LED(SourceLed(source), eLedState::Blinking);
    }
    m_display->Show();

    Set(MenuId::SelectedInput, source);
    if (Get(MenuId::SelectedInput, 0) == source)
        InvalidateInputLists();

    if (Get(MenuId::MenuContext, false) && source != preview.input)
        JumpToSourceItem(source);
}

void Menu::JumpToSourceItem(int source)
{
    MenuNode* const target = m_root->FindNodeByID(source == kLogoInput ? MenuId::LogoSelection : MenuId::InputFormat);
    if (!target)
        return;
    if (m_current->GetEditMode())
        Escape();

    // ESC then leads to the first item of the top level, and from there to the status screen.
    MenuNode* const firstItem = m_root->GetNextNode();
    firstItem->SetPrevious(m_root.get());
    firstItem->SetPreviousTop(m_root.get());
    target->SetPrevious(firstItem);
    target->SetPreviousTop(firstItem);
    GoTo(target);
}

/// The new source may not have the item under the cursor.
void Menu::LeaveHiddenNode()
{
    if (SystemCmd(MENU_IS_VISIBLE, m_current->GetNodeId()) || m_current->GetNotAvailableMode())
        return;

    MenuNode* node = m_current->GetFirstNode();
    if (!SystemCmd(MENU_IS_VISIBLE, node->GetNodeId()))
        node = node->GetDownNode(true);
    if (node)
        GoTo(node);
}

void Menu::TakeKey()
{
    // These edits belong to the path that is about to change its role.
    const MenuId id = m_current->GetNodeId();
    if (m_current->GetEditMode() && (id == MenuId::PhaseA || id == MenuId::PhaseB || id == MenuId::LogoSelection))
        Escape();

    m_display->LED(Led::Take, eLedState::On);
    m_display->Show();
    InvalidateInputLists();
    SystemCmd(MENU_SET_VALUE, MenuId::Take);
}

Menu::Next Menu::FreezeKey(MenuId id, const char* where)
{
    if (SystemCmd(MENU_SET_VALUE, id))
        return Next::Redraw;

    EndEdit(); // the dialog leaves this level
    OpenDialog(StringPrintf("HDCP content %s\nFreeze not allowed\n<ESC> = Continue", where),
               MenuNodeSimpleDialog::KeyMask::Escape);
    return Next::Nothing;
}

void Menu::PipKey(MenuId pended, eOutMode mode)
{
    if (int state = 0; mode == eOutMode::Pip && SystemCmd(MENU_GET_VALUE, pended, &state))
        Set(pended, state == 0);
    m_display->Show();
}
