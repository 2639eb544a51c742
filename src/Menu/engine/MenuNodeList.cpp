/*
 * Shows one choice out of a list and lets the knob pick another. The choices come from the
 * settings text or, when there are none or they were invalidated, from the unit through Fetch().
 * Outside edit mode Show() sets both m_cursor and m_committed from the unit's value; during an
 * edit only m_cursor moves, until Commit() accepts it or Revert() goes back to m_committed.
 */
#include "Menu/engine/MenuNodeList.h"

#include "Menu/display/Display.h"
#include "util/Text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

constexpr size_t kMaxListLabelLength = 30;

// Each choice must end in a newline; text after the last one is dropped. "0:All\n5:Off\n" gives
// All with number 0 and Off with 5. A line without a colon gets an empty text and the number
// before it, or 1 at the start.
ChoiceList ParseChoices(std::string_view text)
{
    ChoiceList choices;
    int value = 1;
    for (size_t end; (end = text.find('\n')) != std::string_view::npos; text.remove_prefix(end + 1)) {
        const std::string line(text.substr(0, end));
        const size_t colon = line.find(':');
        if (colon == std::string::npos) {
            choices.push_back({"", value});
        } else {
            value = atoi(line.c_str());
            choices.push_back({line.substr(colon + 1, ListDataObject_t::kMaxTextLength), value});
        }
    }
    return choices;
}

template <typename Field, typename Wanted>
std::optional<size_t> Find(const ChoiceList& choices, Field ListDataObject_t::*field, const Wanted& wanted)
{
    const auto found = std::ranges::find(choices, wanted, field);
    return found == choices.end() ? std::nullopt : std::optional<size_t>(found - choices.begin());
}

} // namespace

MenuNodeList::MenuNodeList(const MenuItem& item, const ListSettings& settings)
    : MenuNode(item), m_settings(settings), m_choices(ParseChoices(settings.choices ? settings.choices : ""))
{
    if (!m_choices.empty())
        m_committed = m_cursor = 0;
}

void MenuNodeList::Show(Display& display)
{
    // Invalidating makes Count() zero, which forces the fetch below. During an edit this would
    // pull the choices from under the cursor.
    if (m_settings.alwaysReload && !m_editMode)
        Invalidate();

    if (Count() > 0 || Fetch()) {
        if (m_editMode)
            m_shownText = TextOf(m_cursor);
        else
            ReadValue();
    }

    ShowLabel(display, kMaxListLabelLength);
    if (m_shownText) {
        const bool noChoice = Count() == 1 && !m_item.readOnly;
        display.WriteRightAligned(noChoice ? StringPrintf("[%s]", m_shownText->c_str()) : *m_shownText);
    }
}

MenuNode* MenuNodeList::KeyPress(Key key)
{
    if (!m_editMode)
        return key == Key::Select && Count() <= 1 ? this : MenuNode::KeyPress(key);

    // The list may be invalidated in mid-edit. Turns then do nothing, but Select and Escape still
    // end the edit.
    if (m_cursor && Count() > 0) {
        if (const KnobTurn turn = TurnOf(key))
            Move(turn);
        else if (key == Key::Select)
            Commit();
        else if (key == Key::Escape)
            Revert();
    }
    if (key == Key::Select || key == Key::Escape)
        m_editMode = false;
    return this;
}

void MenuNodeList::Invalidate()
{
    m_invalid = true;
    m_shownText.reset();
}

std::string MenuNodeList::WalkTag() const
{
    return StringPrintf("   LIST  entries=%zu", Count());
}

MenuNodeList::Position MenuNodeList::FindItemByName(const std::string& name) const
{
    return Find(m_choices, &ListDataObject_t::text, name);
}

MenuNodeList::Position MenuNodeList::FindItemByIndex(int value) const
{
    return Find(m_choices, &ListDataObject_t::value, value);
}

MenuText MenuNodeList::TextOf(Position choice) const
{
    return choice ? MenuText(m_choices[*choice].text) : std::nullopt;
}

bool MenuNodeList::Fetch()
{
    ChoiceList fetched;
    if (!SystemCmd(MENU_GET_LIST, &fetched) || fetched.empty())
        return false;

    // The new list must be in place before the lookup, which searches m_choices. Positions follow
    // the choice's number: if 7 moves from position 2 to 0, so does the cursor. A number that is
    // gone leaves no position.
    const ChoiceList old = std::exchange(m_choices, std::move(fetched));
    for (Position* position : {&m_cursor, &m_committed})
        *position = *position ? FindItemByIndex(old[**position].value) : 0;
    m_invalid = false;
    return true;
}

void MenuNodeList::ReadValue()
{
    ListValue reading;
    if (!SystemCmd(MENU_GET_VALUE, &reading))
        return;

    // A negative number means that no choice is valid. A text, when given, takes precedence over
    // the number in the search.
    const bool valid = reading.value >= 0;
    Position choice;
    if (reading.text)
        choice = FindItemByName(*reading.text);
    else if (valid)
        choice = FindItemByIndex(reading.value);

    if (choice) {
        m_cursor = m_committed = choice;
        // Hands the number of the choice found back through the reading, also when the search went
        // by text.
        if (reading.cell)
            *reading.cell = m_choices[*choice].value;
    }

    if (reading.text && !choice) {
        // An unknown text is shown in angle brackets, and the next edit starts at the first
        // choice. front() needs a filled list, which Show() ensures before calling.
        printf("Did not find '%s' in list with first item of: \"%s\"\n", reading.text->c_str(),
               m_choices.front().text.c_str());
        m_shownText = StringPrintf("<%s>", reading.text->c_str());
        m_cursor = 0;
    } else if (valid) {
        m_shownText = TextOf(choice);
    } else {
        m_shownText = m_settings.noValueText ? MenuText(m_settings.noValueText) : std::nullopt;
    }
}

void MenuNodeList::Move(KnobTurn turn)
{
    // The knob's higher speeds cross any list in at most 40, 20 and 10 keys.
    const int count = static_cast<int>(Count());
    // 200 choices give steps of 5, 10 and 20; max() keeps short lists, where the division yields
    // 0, moving by 1.
    const Acceleration acceleration{std::max(count / 40, 1), std::max(count / 20, 1), std::max(count / 10, 1)};

    const int target = static_cast<int>(*m_cursor) + acceleration.Steps(turn);
    // Adding count keeps a step below 0 positive for the remainder: with 5 choices, -1 becomes 4,
    // and 5 becomes 0.
    m_cursor = m_settings.wrapAround ? (target + count) % count : std::clamp(target, 0, count - 1);
    if (m_item.liveUpdate)
        Send(m_cursor);
}

void MenuNodeList::Commit()
{
    if (m_item.actionId != MenuId::None)
        SetActionPending(true);
    m_committed = m_cursor;
    Send(m_committed);
}

void MenuNodeList::Revert()
{
    if (m_cursor == m_committed)
        return;
    m_cursor = m_committed;
    m_shownText = TextOf(m_committed);
    // With live update the unit already has the choice under the cursor, so the old one must be
    // sent again.
    if (m_item.liveUpdate)
        Send(m_committed);
}

void MenuNodeList::Send(Position choice)
{
    ListValue setting{choice ? m_choices[*choice].value : 0, TextOf(choice)};
    SystemCmd(MENU_SET_VALUE, &setting);
}
