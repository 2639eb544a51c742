#pragma once

// The rows that edit a switch or a number. They keep no limits: MENU_CHOICE_VALID decides.

#include "Menu/engine/MenuNode.h"

/// Outside edit mode the row shows what the unit reports. In edit mode the knob changes the current value, SEL sends
/// it and ESC brings the committed value back.
template <typename T>
class MenuNodeValue : public MenuNode {
public:
    /// Sets the committed and the current value.
    virtual void SetValue(T value) { m_committed = m_current = value; }

    void Show(Display& display) override;
    MenuNode* KeyPress(Key key) override;

protected:
    MenuNodeValue(const MenuItem& item, T initial) : MenuNode(item), m_committed(initial), m_current(initial) {}

    virtual std::string ValueText() const = 0;

    /// The value to which the knob leads; nothing when it is refused.
    virtual std::optional<T> Turned(KnobTurn turn) = 0;

    /// In brackets when the value cannot be edited at present.
    std::string MarkIfFixed(const std::string& text) const;
    std::optional<T> IfValid(T candidate) const;

    T m_committed;
    T m_current;

private:
    void UpdateLive();
};

extern template class MenuNodeValue<bool>;
extern template class MenuNodeValue<int>;
extern template class MenuNodeValue<double>;
extern template class MenuNodeValue<MacAddress>;

struct BooleanSettings {
    bool initial = false;
    bool toggle = false; ///< every step inverts the value; otherwise up is On and down is Off
};

class MenuNodeBoolean : public MenuNodeValue<bool> {
public:
    explicit MenuNodeBoolean(const MenuItem& item, const BooleanSettings& settings = {});

protected:
    std::string ValueText() const override;
    std::optional<bool> Turned(KnobTurn turn) override;
    std::string WalkTag() const override { return "   BOOLEAN"; }

private:
    bool m_toggle;
};

struct IntegerSettings {
    int initial = 0;
    int step = 1; ///< until MENU_GET_STEP gives another
    Acceleration acceleration = {5, 10, 100};
    bool evenOnly = false;
    bool hiddenValue = false;
};

class MenuNodeInteger : public MenuNodeValue<int> {
public:
    explicit MenuNodeInteger(const MenuItem& item, const IntegerSettings& settings = {});

protected:
    std::string ValueText() const override;
    std::optional<int> Turned(KnobTurn turn) override;
    std::string WalkTag() const override;

private:
    IntegerSettings m_settings;
};

struct FloatSettings {
    double initial = 0.0;
    bool percentSign = false;
    int digits = 1; ///< behind the point; at least 1
    double step = 0.1;
    Acceleration acceleration = {10, 50, 100};
    bool hiddenValue = false;
};

class MenuNodeFloat : public MenuNodeValue<double> {
public:
    explicit MenuNodeFloat(const MenuItem& item, const FloatSettings& settings = {});

    void SetValue(double value) override;

protected:
    std::string ValueText() const override;
    std::optional<double> Turned(KnobTurn turn) override;
    std::string WalkTag() const override;

private:
    FloatSettings m_settings;
};

/// Shows the address, or zeros when the unit gives none. The knob does not change it.
class MenuNodeMacAddress : public MenuNodeValue<MacAddress> {
public:
    explicit MenuNodeMacAddress(const MenuItem& item, const MacAddress& initial = {}) : MenuNodeValue(item, initial) {}

    void Show(Display& display) override;

protected:
    std::string ValueText() const override;
    std::optional<MacAddress> Turned(KnobTurn /*turn*/) override { return std::nullopt; }
    std::string WalkTag() const override { return "   MAC Address"; }
};
