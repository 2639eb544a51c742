// The words in which the tables are written.

#include "Menu/sysif/ItemRule.h"

namespace sysif {

ItemRule& ItemRule::Query(std::string line, char valueLetter, Needs required)
{
    query = std::move(line);
    letter = valueLetter;
    needs = required;
    return *this;
}

ItemRule& ItemRule::Reports(Range values)
{
    reported = values;
    return *this;
}

ItemRule& ItemRule::Checks(std::function<bool(const Reply&)> test)
{
    check = std::move(test);
    return *this;
}

ItemRule& ItemRule::Remembered()
{
    remembered = true;
    return *this;
}

ItemRule& ItemRule::Sends(std::string line)
{
    lines.push_back(std::move(line));
    return *this;
}

ItemRule& ItemRule::Limited(Limits how, Range fixed)
{
    limits = how;
    range = fixed;
    return *this;
}

ItemRule& ItemRule::Marks(UnsavedFlag flag)
{
    unsaved = flag;
    return *this;
}

ItemRule& ItemRule::Before(Step step)
{
    before = std::move(step);
    return *this;
}

ItemRule& ItemRule::Expects(Outcome statuses)
{
    outcome = statuses;
    return *this;
}

ItemRule& ItemRule::Pauses(Duration time)
{
    pause = time;
    return *this;
}

ItemRule& ItemRule::Then(Step step)
{
    after = std::move(step);
    return *this;
}

ItemRule& ItemRule::Lists(std::string command, ChoiceList UnitMirror::*member)
{
    listCommand = std::move(command);
    list = member;
    return *this;
}

ItemRule& ItemRule::On(eSysCmdType op, Hook hook)
{
    hooks.at(op) = std::move(hook);
    return *this;
}

ItemRule& ItemRule::Visible(Condition condition)
{
    return On(MENU_IS_VISIBLE, [holds = std::move(condition)](const Request& request) { return holds(request.unit); });
}

ItemRule& ItemRule::Selectable(Condition condition)
{
    return On(MENU_IS_SELECTABLE,
              [holds = std::move(condition)](const Request& request) { return holds(request.unit); });
}

ItemRule Item(MenuId id)
{
    return Items({id});
}

ItemRule Items(std::initializer_list<MenuId> ids)
{
    return {.ids = ids};
}

ItemRule Flag(MenuId id, Cell cell)
{
    return {.ids = {id}, .kind = ItemRule::Kind::Flag, .cell = std::move(cell)};
}

ItemRule Integer(MenuId id, Cell cell)
{
    return {.ids = {id}, .kind = ItemRule::Kind::Integer, .cell = std::move(cell)};
}

ItemRule Decimal(MenuId id, int decimals, Cell cell)
{
    return {.ids = {id}, .kind = ItemRule::Kind::Decimal, .cell = std::move(cell), .decimals = decimals};
}

ItemRule Action(MenuId id, std::string line, Cell cell)
{
    return {.ids = {id}, .kind = ItemRule::Kind::Action, .cell = std::move(cell), .lines = {std::move(line)}};
}

ItemRule Mode(ItemRule row, const std::string& command)
{
    row.Query(command + " -?", 'm').Sends(command + " -m {value}");
    return row;
}

ItemRule WithLimits(ItemRule row, const std::string& command, const std::string& scope, char letter,
                    const std::string& settingSuffix)
{
    const std::string options = ' ' + scope + " -" + letter;
    row.Query(command + " -?" + options, letter, Needs::ValueAndLimits)
        .Sends(command + options + " {value}" + settingSuffix)
        .Limited(Limits::FromUnit);
    return row;
}

ItemRule Save(MenuId id, std::string line, UnsavedFlag flag)
{
    return Action(id, std::move(line)).Expects(Outcome::Success).Then([flag](UnitMirror& unit) { unit.*flag = false; });
}

ItemRule SavedLevel(MenuId id, std::string line, UnsavedFlag flag)
{
    return Save(id, std::move(line), flag).On(MENU_GET_VALUE, [flag](const Request& request) {
        return request.data.Give(request.unit.*flag);
    });
}

Hook AfterReading(MenuId other)
{
    return [other](const Request& request) { return request.unit.Get(other) && request.ReadValue(); };
}

MenuText NameOf(int number, std::initializer_list<ChoiceName> names, const char* otherwise)
{
    for (const ChoiceName& name : names) {
        if (name.number == number)
            return name.text;
    }
    return otherwise ? MenuText(otherwise) : std::nullopt;
}

MenuId IdAfter(MenuId first, int distance)
{
    return static_cast<MenuId>(ToInt(first) + distance);
}

bool Never(UnitMirror& /*unit*/)
{
    return false;
}

bool NotLogo(UnitMirror& unit)
{
    return !unit.LogoIsOnAdjustedPath();
}

bool WindowIsAdjustable(UnitMirror& unit)
{
    const std::optional<eOutMode> mode = unit.OutputMode();
    return mode && (mode != eOutMode::Pip || NotLogo(unit));
}

} // namespace sysif
