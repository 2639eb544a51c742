#include "Menu/engine/MenuValueEditors.h"

#include "Menu/display/Display.h"
#include "util/Text.h"

#include <cmath>

template <typename T>
void MenuNodeValue<T>::Show(Display& display)
{
    if (T value{}; !m_editMode && SystemCmd(MENU_GET_VALUE, &value))
        SetValue(value);
    ShowLabel(display);
    display.WriteRightAligned(ValueText());
}

template <typename T>
MenuNode* MenuNodeValue<T>::KeyPress(Key key)
{
    if (!m_editMode)
        return MenuNode::KeyPress(key);

    if (const KnobTurn turn = TurnOf(key)) {
        if (const std::optional<T> value = Turned(turn)) {
            m_current = *value;
            UpdateLive();
        }
    } else if (key == Key::Select) {
        if (SystemCmd(MENU_SET_VALUE, &m_current))
            m_committed = m_current;
        m_editMode = false;
    } else if (key == Key::Escape) {
        if (m_current != m_committed) {
            m_current = m_committed;
            UpdateLive();
        }
        m_editMode = false;
    }
    return this;
}

template <typename T>
std::string MenuNodeValue<T>::MarkIfFixed(const std::string& text) const
{
    return SystemCmd(MENU_IS_SELECTABLE) ? text : StringPrintf("[%s]", text.c_str());
}

template <typename T>
std::optional<T> MenuNodeValue<T>::IfValid(T candidate) const
{
    if (!SystemCmd(MENU_CHOICE_VALID, &candidate))
        return std::nullopt;
    return candidate;
}

template <typename T>
void MenuNodeValue<T>::UpdateLive()
{
    if (m_item.liveUpdate)
        SystemCmd(MENU_SET_VALUE, &m_current);
}

template class MenuNodeValue<bool>;
template class MenuNodeValue<int>;
template class MenuNodeValue<double>;
template class MenuNodeValue<MacAddress>;

MenuNodeBoolean::MenuNodeBoolean(const MenuItem& item, const BooleanSettings& settings)
    : MenuNodeValue(item, settings.initial), m_toggle(settings.toggle)
{
}

std::string MenuNodeBoolean::ValueText() const
{
    return MarkIfFixed(m_current ? "On" : "Off");
}

std::optional<bool> MenuNodeBoolean::Turned(KnobTurn turn)
{
    return m_toggle ? !m_current : turn.IsUp();
}

MenuNodeInteger::MenuNodeInteger(const MenuItem& item, const IntegerSettings& settings)
    : MenuNodeValue(item, settings.initial), m_settings(settings)
{
}

std::string MenuNodeInteger::ValueText() const
{
    if (!m_available)
        return "[N/A]";
    return m_settings.hiddenValue ? "   " : MarkIfFixed(std::to_string(m_current));
}

std::optional<int> MenuNodeInteger::Turned(KnobTurn turn)
{
    if (int step = 0; SystemCmd(MENU_GET_STEP, &step))
        m_settings.step = step;

    int candidate = m_current + m_settings.acceleration.Steps(turn) * m_settings.step;
    if (m_settings.evenOnly && candidate % 2 != 0)
        candidate += turn.direction;
    return IfValid(candidate);
}

std::string MenuNodeInteger::WalkTag() const
{
    return StringPrintf("   INTEGER  value=%d, step=%d", m_committed, m_settings.step);
}

MenuNodeFloat::MenuNodeFloat(const MenuItem& item, const FloatSettings& settings)
    : MenuNodeValue(item, settings.initial), m_settings(settings)
{
}

void MenuNodeFloat::SetValue(double value)
{
    MenuNodeValue::SetValue(std::abs(value) < 1.0 / (10 * m_settings.digits) ? 0.0 : value);
}

std::string MenuNodeFloat::ValueText() const
{
    if (m_settings.hiddenValue)
        return "     ";
    return MarkIfFixed(StringPrintf("%3.*f%s", m_settings.digits, m_current, m_settings.percentSign ? "%" : ""));
}

std::optional<double> MenuNodeFloat::Turned(KnobTurn turn)
{
    // With a fine step the knob would take too long to cross the range.
    constexpr double kFineStep = 0.1;
    constexpr int kFineBoost[kKnobSpeeds] = {1, 1, 4, 5};

    const int boost = m_settings.step < kFineStep ? kFineBoost[turn.speed] : 1;
    const double candidate = m_current + m_settings.acceleration.Steps(turn) * boost * m_settings.step;

    // What rounding leaves of zero would show as "-0.0".
    return IfValid(std::abs(candidate) < m_settings.step / 1000 ? 0.0 : candidate);
}

std::string MenuNodeFloat::WalkTag() const
{
    return StringPrintf("   FLOAT  value=%.2f", m_committed);
}

void MenuNodeMacAddress::Show(Display& display)
{
    if (!m_editMode)
        SetValue({});
    MenuNodeValue::Show(display);
}

std::string MenuNodeMacAddress::ValueText() const
{
    const MacAddress& a = m_current;
    return StringPrintf("%02x:%02x:%02x:%02x:%02x:%02x", a[0], a[1], a[2], a[3], a[4], a[5]);
}
