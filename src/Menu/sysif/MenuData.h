#pragma once

// What travels with a menu operation.

#include "common/VideoTypes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

/// A text that an operation may or may not give.
using MenuText = std::optional<std::string>;

using Ip4Address = std::array<uint8_t, 4>; ///< first group first
using MacAddress = std::array<uint8_t, 6>;

/// One choice of a list.
struct ListDataObject_t {
    static constexpr size_t kMaxTextLength = 31;

    std::string text;
    int value = 0;           ///< the number that the command takes
    bool interlaced = false; ///< for formats; segmented frames count too
};
using ChoiceList = std::vector<ListDataObject_t>;

/// The value of a list row. A setting carries the choice's number and text. A reading gives a number, a text or both:
/// the row shows the choice with that text, or without a text the one with that number.
struct ListValue {
    int value = 0; ///< a reading gives a negative one for "no valid choice"
    MenuText text = {};
    int* cell = nullptr; ///< if a reading sets it, the row stores there the number of the choice it found
};

/// What replaces a "%s" in a label or header.
struct LabelText {
    int ordinal = 0; ///< which "%s" of the text, from 0
    MenuText text = {};
};

/// What an output shows.
struct ProgramPreviewStatus {
    int input = 0;
    bool logo = false;
    bool k = false; ///< the reply's -k
    bool black = false;
    ePath_tag path = ePath_tag::Undefined;
};

/// The argument of a menu operation: nothing, or a pointer to the caller's variable. A setting may correct the value in
/// place.
class MenuData {
public:
    MenuData() = default;

    template <typename T>
    MenuData(T* variable) : m_variable(variable)
    {
    }

    /// The caller's variable if it is a T, else null. A ListValue and a LabelText also count as their int and their
    /// MenuText, so that a rule need not know which kind of row asks.
    template <typename T>
    T* As() const
    {
        if constexpr (std::is_same_v<T, int>) {
            if (auto* list = As<ListValue>())
                return &list->value;
            if (auto* label = As<LabelText>())
                return &label->ordinal;
        } else if constexpr (std::is_same_v<T, MenuText>) {
            if (auto* list = As<ListValue>())
                return &list->text;
            if (auto* label = As<LabelText>())
                return &label->text;
        }
        const auto* variable = std::get_if<T*>(&m_variable);
        return variable ? *variable : nullptr;
    }

    /// Stores the value if the caller has a place for its type, and says whether it had.
    template <typename T>
    bool Give(const T& value) const
    {
        T* variable = As<T>();
        if (variable)
            *variable = value;
        return variable != nullptr;
    }
    bool GiveText(std::string text) const { return Give(MenuText(std::move(text))); }

private:
    std::variant<std::monostate, bool*, int*, double*, MenuText*, Ip4Address*, MacAddress*, ListValue*, LabelText*,
                 ChoiceList*, ProgramPreviewStatus*>
        m_variable;
};
