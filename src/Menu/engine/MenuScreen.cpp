// Drawing the menu, and moving through it.

#include "Menu/engine/Menu.h"

#include "Menu/engine/MenuExit.h"
#include "Menu/engine/MenuLeds.h"
#include "util/SysPrint.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

constexpr size_t kMaxHeaderLength = 63;

/// The lists whose choices depend on the adjusted input.
constexpr MenuId kInputLists[] = {MenuId::InputType, MenuId::InputFormat, MenuId::ColorSpace, MenuId::Sampling,
                                  MenuId::SyncSelect};

} // namespace

void Menu::Show(bool skipLeds)
{
    if (!m_top)
        m_top = m_current;

    // An edit stays with the input on which it began. The first drawing after it catches up, whichever key ended it.
    const bool editing = m_current->GetEditMode();
    const bool updateLeds = !skipLeds || (m_followDeferred && !editing);
    if (!m_message && updateLeds && UpdateLeds(*m_display, *m_system, m_mode != PanelMode::Executive)) {
        m_followDeferred = editing;
        if (!editing && m_system->FollowAdjustedInput())
            m_refreshEvent = true;
        if (Get(MenuId::LogoChanged, false))
            InvalidateNode(MenuId::InputFormat);
    }

    if (!m_message && m_mode == PanelMode::Normal && !m_timedText)
        DrawMenu();
    m_display->Show();
}

void Menu::ShowText(std::string_view text)
{
    m_display->Clear();
    m_display->WriteLines(text);
    m_display->Show();
}

/// Show() leaves a covering text as it finds it. This writes it anew.
void Menu::RestoreScreen()
{
    m_timedText = false;
    if (m_message || m_mode != PanelMode::Normal) {
        m_display->Clear();
        m_display->WriteLines(m_message ? *m_message : m_banner);
    }
    Show();
}

void Menu::DrawMenu()
{
    if (std::exchange(m_refreshEvent, false))
        ReloadInputLists();

    m_display->Clear();
    if (m_current == &m_confirmationDialog) {
        m_confirmationDialog.Show(*m_display);
        m_display->Write('\n');
        return;
    }
    const int headerLines = DrawHeader();
    Scroll(headerLines);
    DrawRows(headerLines);
}

int Menu::DrawHeader()
{
    const char* const header = m_current->GetHeader();
    if (!header)
        return 0;

    const MenuNode::Expansion line = m_current->Expand(header, kMaxHeaderLength);
    if (line.overflow > 0) {
        DebugPrintf("%s [%d]: Exceeded size of array, h = %zu %zu\n", "Menu/Menu", __LINE__, line.text.size(),
                    line.overflow);
        ExitAfterLogging(EXIT_FAILURE);
    }
    m_display->Write(line.text);
    m_display->Write('\n');
    return 1 + static_cast<int>(std::ranges::count(std::string_view(header), '\n'));
}

void Menu::Scroll(int headerLines)
{
    // Climb from the cursor towards the top row, but no further than the screen reaches.
    MenuNode* highest = m_current;
    for (int row = headerLines; highest != m_top; ++row) {
        MenuNode* const above = highest->GetUpNode(true);
        if (!above)
            break;
        if (row >= m_display->GetHeight() - 1) {
            m_top = highest;
            return;
        }
        highest = above;
    }

    // The remembered top row may lie below the cursor, or in another level.
    if (!IsAtOrBelowTop(*m_current))
        m_top = highest;
}

void Menu::DrawRows(int firstRow)
{
    int row = firstRow;
    for (MenuNode* node = m_top; node && row < m_display->GetHeight(); node = node->GetDownNode(false)) {
        const bool available = SystemCmd(MENU_IS_VISIBLE, node->GetNodeId());
        node->SetAvailable(available);

        // Only the cursor's row gets the key that closes a message, and a source key may have taken the cursor away.
        if (node != m_current)
            node->SetMessageNode(nullptr);

        if (available || node->GetNotAvailableMode()) {
            DrawMarker(*node);
            node->Show(*m_display);
            m_display->Write('\n');
            ++row;
        } else {
            // An edit cannot go on unseen, nor follow the cursor to another row.
            if (m_current == node)
                EndEdit();
            if (MenuNode* const successor = node->GetDownNode(false)) {
                if (m_current == node)
                    m_current = successor;
                if (m_top == node)
                    m_top = successor;
            }
        }
    }
}

void Menu::DrawMarker(MenuNode& node)
{
    if (m_current->GetSelectable()) {
        m_display->Write(&node != m_current ? "  " : node.GetEditMode() ? "# " : "> ");
    } else if (&node == m_current) {
        MenuNode* selectable = &node;
        while (selectable && !selectable->GetSelectable())
            selectable = selectable->GetDownNode(true);
        if (selectable)
            m_current = selectable;
    }
}

bool Menu::IsAtOrBelowTop(const MenuNode& node) const
{
    const MenuNode* row = m_top;
    while (row && row != &node)
        row = row->GetDownNode(false);
    return row != nullptr;
}

void Menu::InvalidateNode(MenuId id)
{
    if (MenuNode* node = m_root->FindNodeByID(id))
        node->Invalidate();
}

void Menu::InvalidateInputLists()
{
    for (const MenuId id : kInputLists)
        InvalidateNode(id);
}

void Menu::ReloadInputLists()
{
    // Drawing is what makes a list read the unit, and the rules of other rows go by those readings.
    for (const MenuId id : kInputLists) {
        if (MenuNode* node = m_root->FindNodeByID(id)) {
            node->Invalidate();
            node->Show(*m_display);
        }
    }
}

void Menu::Up(Key key)
{
    MenuNode* const node = m_current->KeyPress(key);
    if (node == m_current)
        return;
    m_current = node;
    if (m_top->GetUpNode(true) == node)
        m_top = node;
}

void Menu::Down(Key key)
{
    m_current = m_current->KeyPress(key);
}

void Menu::Select()
{
    MenuNode* const node = m_current->KeyPress(Key::Select);
    if (node == m_current)
        return;
    node->SetPrevious(m_current);
    node->SetPreviousTop(m_top);
    GoTo(node);
}

void Menu::Escape()
{
    if (m_current->KeyPress(Key::Escape) != m_current) {
        if (MenuNode* const top = m_current->GetPreviousTop())
            m_top = top;
        m_current = m_current->GetPreviousNode();
    }
    if (m_current->IsVisible())
        return;

    // The cursor came here through an action id, and cannot stay.
    MenuNode* node = m_current;
    while (node && !node->IsVisible())
        node = node->GetUpNode(true);
    if (!node)
        return;
    m_current = node;
    if (const MenuNode* const above = node->GetUpNode(false); above && above->GetUpNode(false))
        m_top = above->GetUpNode(false);
}
