#pragma once

// What the menu operations mean for an item, as data: its query, its setting, its list, where its value is kept, and
// when it is shown. One procedure for each operation interprets the rows; a hook replaces it for the special cases.
// Command lines name the menu's selections in braces (see UnitMirror::Expand()).

#include "Menu/sysif/UnitMirror.h"

#include <functional>
#include <initializer_list>
#include <variant>
#include <vector>

namespace sysif {

struct ItemRule;

/// Where a row keeps its value: a member of the mirror, of the adjusted input or of the adjusted window.
class Cell {
public:
    Cell() = default;

    template <typename T>
    Cell(T UnitMirror::*member) : m_find([member](UnitMirror& unit) { return &(unit.*member); })
    {
    }
    template <typename T, size_t N>
    Cell(std::array<T, N> UnitMirror::*member, int index)
        : m_find([member, index](UnitMirror& unit) { return &(unit.*member).at(index); })
    {
    }
    template <typename T>
    Cell(T InputMirror::*member) : m_find([member](UnitMirror& unit) { return &(unit.Input().*member); })
    {
    }
    Cell(IntegerDataObject_t ImageAdjust_t::*member)
        : m_find([member](UnitMirror& unit) { return &(unit.Input().m_Sizing.*member); })
    {
    }
    Cell(int PipMirror::*member) : m_find([member](UnitMirror& unit) { return &(unit.Pip().*member); }) {}

    /// Null unless the cell is a T.
    template <typename T>
    T* As(UnitMirror& unit) const
    {
        const Place place = m_find ? m_find(unit) : Place();
        return std::holds_alternative<T*>(place) ? std::get<T*>(place) : nullptr;
    }

    /// The int or double that the cell is or, as a record, holds. Null for any other cell.
    template <typename T>
    T* Value(UnitMirror& unit) const
    {
        auto* record = As<DataObject<T>>(unit);
        return record ? &record->value : As<T>(unit);
    }

private:
    using Place = std::variant<std::monostate, bool*, int*, double*, IntegerDataObject_t*, FloatDataObject_t*>;
    std::function<Place(UnitMirror&)> m_find;
};

/// One operation on one item. Its functions are the standard procedures, on which a hook may build.
struct Request {
    UnitMirror& unit;
    const ItemRule& rule;
    MenuData data;

    bool Validate() const;
    bool ReadValue() const;
    bool SendValue() const;
    bool Act() const;
    bool FetchList() const;

    Request With(MenuData other) const { return {unit, rule, other}; }

    /// Runs the row's query.
    Reply Ask() const;

    /// Sets the row's unsaved-change flag.
    void Mark() const;

    /// The text of the choice that a list is setting.
    MenuText ChosenText() const;

    /// Names the choice that a list is to show, and the place for that choice's number.
    void GiveChoice(const MenuText& text, int* number) const;
};

struct Range {
    int min = 0;
    int max = 0;

    constexpr bool Contains(double value) const { return value >= min && value <= max; }
};
constexpr Range kOffOrOn{0, 1};

/// Shown for a format that the unit's reply does not name.
constexpr const char* kNoFormatName = "Timeout Error";

/// A list's choices by number, for those that the unit reports by number and the row finds by text.
struct ChoiceName {
    int number;
    const char* text;
};

using Condition = std::function<bool(UnitMirror&)>;
using Step = std::function<void(UnitMirror&)>;
using Hook = std::function<bool(const Request&)>;
using UnsavedFlag = bool UnitMirror::*;

/// Each of the capitalised functions fills in the fields below it and returns the row.
struct ItemRule {
    enum class Kind { None, Flag, Integer, Decimal, Action };

    enum class Limits {
        None,
        FromUnit, ///< those of the cell's record. A value is clamped to them, or refused while they are unknown
        Clamped,  ///< to the fixed range
        Refused,  ///< a candidate outside the fixed range is not valid; a setting is clamped
    };

    /// What a reply must hold. A value that it may lack counts as 0.
    enum class Needs { Nothing, Value, ValueAndLimits };

    /// Which statuses make an action true.
    enum class Outcome { Any, Success, NotRefused };

    std::vector<MenuId> ids;
    Kind kind = Kind::None;
    Cell cell = {};
    int decimals = 0; ///< of "{value}"

    ItemRule& Query(std::string line, char valueLetter = 0, Needs required = Needs::Nothing);
    std::string query = {};
    char letter = 0;
    Needs needs = Needs::Nothing;

    /// A reading outside the range fails.
    ItemRule& Reports(Range values);
    std::optional<Range> reported = {};

    /// A reading fails unless its reply passes.
    ItemRule& Checks(std::function<bool(const Reply&)> test);
    std::function<bool(const Reply&)> check = {};

    /// The value lives in the cell alone.
    ItemRule& Remembered();
    bool remembered = false;

    /// Adds a line. An action's "{value}" is its cell's.
    ItemRule& Sends(std::string line);
    std::vector<std::string> lines = {};

    ItemRule& Limited(Limits how, Range fixed = {});
    Limits limits = Limits::None;
    Range range = {};

    ItemRule& Marks(UnsavedFlag flag);
    UnsavedFlag unsaved = nullptr;

    // For actions. The pause and the step afterwards follow only an outcome that counts as true.
    ItemRule& Before(Step step);
    ItemRule& Expects(Outcome statuses);
    ItemRule& Pauses(Duration time);
    ItemRule& Then(Step step);
    Step before = {};
    Outcome outcome = Outcome::Any;
    Duration pause = {};
    Step after = {};

    ItemRule& Lists(std::string command, ChoiceList UnitMirror::*member);
    std::string listCommand = {};
    ChoiceList UnitMirror::*list = nullptr;

    ItemRule& Visible(Condition condition);
    ItemRule& Selectable(Condition condition);
    ItemRule& On(eSysCmdType op, Hook hook);
    std::array<Hook, MENU_GET_TITLE + 1> hooks = {};
};

using Limits = ItemRule::Limits;
using Needs = ItemRule::Needs;
using Outcome = ItemRule::Outcome;
using Rules = std::vector<ItemRule>;

// The beginnings of rows.
ItemRule Item(MenuId id);
ItemRule Items(std::initializer_list<MenuId> ids);
ItemRule Flag(MenuId id, Cell cell = {});
ItemRule Integer(MenuId id, Cell cell = {});
ItemRule Decimal(MenuId id, int decimals, Cell cell = {});
ItemRule Action(MenuId id, std::string line, Cell cell = {});

/// A setting of the whole unit: "COMMAND -?" and "COMMAND -m VALUE".
ItemRule Mode(ItemRule row, const std::string& command);

/// A setting that the unit reports with its limits: "COMMAND -? SCOPE -LETTER" and "COMMAND SCOPE -LETTER VALUE".
ItemRule WithLimits(ItemRule row, const std::string& command, const std::string& scope, char letter,
                    const std::string& settingSuffix = {});

/// Saves settings, and clears their flag if that worked.
ItemRule Save(MenuId id, std::string line, UnsavedFlag flag);

/// A sub-menu whose value is the flag, and whose setting is that save.
ItemRule SavedLevel(MenuId id, std::string line, UnsavedFlag flag);

/// A reading that first reads another item, whose record the setting also affects.
Hook AfterReading(MenuId other);

/// The name of `number`, else `otherwise`.
MenuText NameOf(int number, std::initializer_list<ChoiceName> names, const char* otherwise);

/// The id that follows `first` at that distance.
MenuId IdAfter(MenuId first, int distance);

bool Never(UnitMirror& unit);
bool NotLogo(UnitMirror& unit);

/// False in PIP mode while the adjusted window shows the logo.
bool WindowIsAdjustable(UnitMirror& unit);

// The tables: one for each branch of the menu, in a file of its own.
Rules InputRules();
Rules InputGeometryRules();
Rules SavedFileRules();
Rules OutputRules();
Rules PipRules();
Rules PreferenceRules();
Rules SystemRules();
Rules NetworkRules();
Rules ServiceRules();
Rules SwitchingRules();

const Rules& AllRules();

/// Carries out one operation. An id without a row gets the operation's default.
bool Apply(UnitMirror& unit, eSysCmdType op, MenuId id, MenuData data);

} // namespace sysif
