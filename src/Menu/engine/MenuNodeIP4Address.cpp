/*
 * Edits an IPv4 address as fixed-width text, so that each digit keeps its column. KeyPress() runs
 * the states: idle, editing (moving the cursor or turning one digit) and, once a changed address
 * is left, waiting for the confirmation that Show() then draws in place of the address. Answer()
 * either sends the address or puts m_committed back. The rows below get their error text and
 * cursor column from here.
 */
#include "Menu/engine/MenuNodeIP4Address.h"

#include "Menu/display/Display.h"
#include "Menu/engine/MenuDialogs.h"
#include "Menu/engine/MenuRows.h"
#include "system/enet_util.h"
#include "util/Text.h"

#include <algorithm>

namespace {

constexpr int kTextLength = 15;
constexpr int kGroupPitch = 4; ///< three digits and a dot

} // namespace

MenuNodeIP4Address::MenuNodeIP4Address(const MenuItem& item, const Ip4Address& initial) : MenuNode(item)
{
    SetValue(initial);
}

void MenuNodeIP4Address::SetValue(const Ip4Address& address)
{
    m_committed = address;
    m_editText = StringPrintf("%03d.%03d.%03d.%03d", address[0], address[1], address[2], address[3]);
}

const char* MenuNodeIP4Address::GetHeader() const
{
    if (!m_waitingForConfirmation)
        return MenuNode::GetHeader();
    return Question() ? Question()->GetHeader() : "Huh?";
}

void MenuNodeIP4Address::Show(Display& display)
{
    if (m_waitingForConfirmation && Question()) {
        Question()->Show(display);
        return;
    }
    // The unit is read only while idle; a reading during an edit or its confirmation would
    // overwrite the new digits.
    if (Ip4Address address{}; !m_editMode && !m_waitingForConfirmation && SystemCmd(MENU_GET_VALUE, &address))
        SetValue(address);

    ShowLabel(display);
    if (m_editMode)
        PlaceCursor(display.GetWidth());
    SetStatus(ParseDottedAddress(m_editText) ? "" : "ERR: Invalid Address");
    display.WriteRightAligned(m_editText);
}

MenuNode* MenuNodeIP4Address::KeyPress(Key key)
{
    if (m_item.readOnly)
        return MenuNode::KeyPress(key);

    if (m_editMode) {
        if (!GetDownNode(true))
            return this;
        if (m_digitMode)
            DigitKey(key);
        else
            CursorKey(key);
        return this;
    }

    m_position = 0;
    m_digitMode = false;
    if (m_waitingForConfirmation) {
        if (key == Key::Select || key == Key::Escape)
            Answer(key);
    } else if (key == Key::Select) {
        m_editMode = true;
    } else if (key == Key::Escape) {
        return MenuNode::KeyPress(key);
    }
    return this;
}

MenuNodeConfirm* MenuNodeIP4Address::Question() const
{
    MenuNode* const below = GetDownNode(false);
    return below ? below->Confirm() : nullptr;
}

void MenuNodeIP4Address::SetStatus(std::string_view text)
{
    if (MenuNodeStatusLine* line = FindStatusLine())
        line->SetText(text);
}

void MenuNodeIP4Address::PlaceCursor(int width)
{
    if (auto* cursor = dynamic_cast<MenuNodeHorizontalCursor*>(GetDownNode(true))) {
        // The address fills the last 15 columns: at width 40 the limits are 25 and 39. They are
        // set first because SetPosition() refuses a column outside them.
        cursor->SetLimits(width - kTextLength, width - 1);
        cursor->SetPosition(width - kTextLength + m_position);
        cursor->SetCursorCharacter(m_digitMode ? '#' : '^');
    }
}

void MenuNodeIP4Address::Answer(Key key)
{
    SetStatus("");
    m_waitingForConfirmation = false;
    m_changed = false;

    std::optional<Ip4Address> address = ParseDottedAddress(m_editText);
    // Select alone is not enough: without a valid text and a dialog, the last committed address
    // returns.
    if (key == Key::Select && address && Question()) {
        SetValue(*address);
        SystemCmd(MENU_SET_VALUE, &*address);
    } else {
        SetValue(m_committed);
    }
}

void MenuNodeIP4Address::CursorKey(Key key)
{
    if (const KnobTurn turn = TurnOf(key)) {
        m_position = std::clamp(m_position + turn.direction, 0, kTextLength - 1);
        // A step right from 2 lands on the dot at 3 and goes on to 4. No dot stands at either end,
        // so the extra step stays in range.
        if (m_editText[m_position] == '.')
            m_position += turn.direction;
    } else if (key == Key::Select) {
        m_savedDigit = m_editText[m_position];
        m_digitMode = true;
    } else if (key == Key::Escape) {
        m_editMode = false;
        m_waitingForConfirmation = m_changed;
    }
}

void MenuNodeIP4Address::DigitKey(Key key)
{
    char& digit = m_editText[m_position];
    if (const KnobTurn turn = TurnOf(key)) {
        // Positions 0, 4, 8 and 12 hold the hundreds, which stop at 2. Digits are limited one by
        // one, so a group can read 299; judging the whole is left to ParseDottedAddress().
        const char highest = m_position % kGroupPitch == 0 ? '2' : '9';
        const auto turned = static_cast<char>(digit + turn.direction);
        if (turned >= '0' && turned <= highest) {
            digit = turned;
            m_changed = true;
        }
    } else if (key == Key::Select) {
        m_digitMode = false;
    } else if (key == Key::Escape) {
        digit = m_savedDigit;
        m_digitMode = false;
    }
}
