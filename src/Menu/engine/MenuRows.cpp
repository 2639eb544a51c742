/*
 * Simple rows that draw a label, a text or a cursor mark. The submenu and string rows ask the unit
 * for their state, while the status line and the horizontal cursor show what other code sets
 * through their setters. The cursor row depends on the row above it and draws only while that one
 * is in edit mode.
 */
#include "Menu/engine/MenuRows.h"

#include "Menu/display/Display.h"

#include <algorithm>

namespace {
constexpr size_t kMaxStatusLength = 100;
}

bool MenuNodeSubMenu::IsDirty()
{
    bool dirty = false;
    SystemCmd(MENU_GET_VALUE, &dirty);
    return dirty;
}

void MenuNodeSubMenu::Show(Display& display)
{
    UpdateTitle();
    ShowLabel(display);
    display.WriteRightAligned(">>");
}

MenuNodeString::MenuNodeString(const MenuItem& item, const char* initialText) : MenuNode(item)
{
    if (initialText)
        m_text = initialText;
}

void MenuNodeString::Show(Display& display)
{
    MenuText text;
    // A failed or empty reading keeps the last text, which at first is the initial one.
    if (!m_editMode && SystemCmd(MENU_GET_VALUE, &text) && text)
        SetText(std::move(text));

    UpdateTitle();
    ShowLabel(display);
    if (m_text)
        display.WriteRightAligned(*m_text);
}

MenuNode* MenuNodeString::KeyPress(Key key)
{
    // Select goes to the next level without asking the base class, which handles the other keys
    // and a row that has no such level.
    return key == Key::Select && GetNextNode() ? GetNextNode() : MenuNode::KeyPress(key);
}

MenuNodeStatusLine::MenuNodeStatusLine(const MenuItem& item, std::string_view statusText) : MenuNode(item)
{
    SetText(statusText);
}

void MenuNodeStatusLine::SetText(std::string_view text)
{
    m_text = text.substr(0, kMaxStatusLength);
}

void MenuNodeStatusLine::Show(Display& display)
{
    display.WriteRightAligned(m_text);
}

MenuNodeHorizontalCursor::MenuNodeHorizontalCursor(const MenuItem& item, int firstColumn, int lastColumn)
    : MenuNode(item), m_position(firstColumn), m_first(firstColumn), m_last(lastColumn)
{
}

bool MenuNodeHorizontalCursor::SetPosition(int column)
{
    if (column < m_first || column > m_last)
        return false;
    m_position = column;
    return true;
}

bool MenuNodeHorizontalCursor::SetLimits(int firstColumn, int lastColumn)
{
    // Equal limits are refused too, so there are at least two columns.
    if (lastColumn <= firstColumn)
        return false;
    m_first = firstColumn;
    m_last = lastColumn;
    // Pulls the cursor into the new range: column 30 becomes 20 under limits 0 and 20.
    m_position = std::clamp(m_position, m_first, m_last);
    return true;
}

void MenuNodeHorizontalCursor::Show(Display& display)
{
    const MenuNode* above = GetUpNode(true);
    if (!above || !above->GetEditMode())
        return;
    ShowLabel(display);
    display.MoveTo(m_position);
    display.Write(m_character);
}

MenuNode* MenuNodeHorizontalCursor::KeyPress(Key key)
{
    // SetPosition() refuses a step past a limit, so the cursor stops at the edge.
    SetPosition(m_position + TurnOf(key).direction);
    return this;
}
