#pragma once

#include "input/InputCommandHandler.h"
#include "inputvideo/InputSettingsIF.h"

#include <type_traits>

/// Reads and writes one value of an input's settings.
template <typename T>
struct InputAccessors {
    T (Input::*stored)() const;
    T (InputSettingsIF::*live)(eDest_tag) const;
    int (Input::*set)(T, eDest_tag);

    T Get(const Input& input, eDest_tag dest) const
    {
        return dest == eDest_tag::Undefined ? (input.*stored)() : (GetInputSettingsIF()->*live)(dest);
    }
};

/// A command that sets and reports one value with a fixed range. T is float, int or an enumeration.
template <typename T>
class AdjustmentHandler : public InputCommandHandler {
protected:
    /// What the value is on the command line.
    using Number = std::conditional_t<std::is_same_v<T, float>, float, int>;

    struct Adjustment {
        char letter;
        Number min;
        Number max;
        const char* reply; ///< the query's fields: input, value, min, max
        InputAccessors<T> value;
        Needs needs = {};
    };

    AdjustmentHandler(Input* input, const Adjustment& adjustment) : InputCommandHandler(input), m_adjustment(adjustment)
    {
    }

    int Query(Command* cmd) override
    {
        const auto value = static_cast<Number>(m_adjustment.value.Get(*m_input, FirstDest()));
        return ReplyFields(cmd, m_adjustment.reply, InputNum(), value, m_adjustment.min, m_adjustment.max);
    }

    int Act(const Command& cmd) override
    {
        if (!Meets(m_adjustment.needs))
            return eERR_NOT_APPLICABLE;
        Number number{};
        return Read(cmd, number) ? Apply(static_cast<T>(number)) : eERR_CMD_PARAM_ERROR;
    }

    virtual int Apply(T value) { return ForAllDests(Setter(value)); }

    Step Setter(T value) const
    {
        return [this, value](eDest_tag dest) { return (m_input->*m_adjustment.value.set)(value, dest); };
    }

private:
    bool Read(const Command& cmd, Number& number) const
    {
        if constexpr (std::is_same_v<T, float>)
            return cmd.GetFloat(m_adjustment.letter, number, m_adjustment.min, m_adjustment.max);
        else
            return cmd.GetInt(m_adjustment.letter, number, m_adjustment.min, m_adjustment.max);
    }

    Adjustment m_adjustment;
};
