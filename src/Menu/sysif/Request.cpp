// The procedures that interpret the rows.

#include "Menu/sysif/ItemRule.h"

#include "common/SysErrors.h"
#include "util/Text.h"

#include <algorithm>
#include <unordered_map>

namespace sysif {
namespace {

using Kind = ItemRule::Kind;

// T is int or double below. A flag travels as an int.

template <typename T>
T Number(const Reply& reply, const Reply::Name& option)
{
    if constexpr (std::is_same_v<T, int>)
        return reply.Integer(option);
    else
        return reply.Decimal(option);
}

// Writes to the row's cell in the mirror. A bool cell takes any nonzero number as true, and a row
// with neither kind of cell stores nothing.
template <typename T>
void Store(const Request& request, T value)
{
    if (T* number = request.rule.cell.Value<T>(request.unit))
        *number = value;
    else if (bool* flag = request.rule.cell.As<bool>(request.unit))
        *flag = value != 0;
}

/// Brings a value within the row's limits. False when they are not known.
template <typename T>
bool Clamp(const Request& request, T& value)
{
    const ItemRule& rule = request.rule;
    if (rule.limits == Limits::FromUnit) {
        const auto* record = rule.cell.As<DataObject<T>>(request.unit);
        // Limits from the unit count only after a reply has delivered them, so until then a value
        // can be neither checked nor sent.
        if (!record || !record->valid)
            return false;
        // Not std::clamp(): nothing guarantees the order of limits that come from a reply.
        value = value < record->min ? record->min : std::min(value, record->max);
    } else if (rule.limits != Limits::None) {
        // Refused rows also come through here when a value is sent, and are then clamped to their
        // fixed range.
        value = std::clamp<T>(value, rule.range.min, rule.range.max);
    }
    return true;
}

// Judges a candidate before it is set. A Refused row rejects a number outside its range; other
// rows correct it in place through the caller's pointer, so 120 in a range of 0 to 100 passes and
// becomes 100. Without a candidate of type T the answer is true.
template <typename T>
bool ValidateNumber(const Request& request)
{
    T* candidate = request.data.As<T>();
    if (!candidate)
        return true;
    if (request.rule.limits == Limits::Refused)
        return request.rule.range.Contains(*candidate);
    return Clamp(request, *candidate);
}

// Needs::Value asks for the row's letter; the stricter case also wants both "min" and "max".
bool IsComplete(const Reply& reply, const ItemRule& rule)
{
    if (rule.needs == Needs::Nothing)
        return true;
    return reply.Has(rule.letter) && (rule.needs == Needs::Value || reply.HasLimits());
}

template <typename T>
bool ReadNumber(const Request& request)
{
    const ItemRule& rule = request.rule;
    // A remembered row is answered from its cell without a command, so it must have a cell of type
    // T.
    if (rule.remembered)
        return request.data.Give(*rule.cell.Value<T>(request.unit));
    if (rule.query.empty())
        return false;

    const Reply reply = request.Ask();
    const T value = Number<T>(reply, rule.letter);
    // All tests come before the first store, so a rejected reply leaves the cell and its limits as
    // they were.
    if ((rule.check && !rule.check(reply)) || reply.Failed() || !IsComplete(reply, rule) ||
        (rule.reported && !rule.reported->Contains(value)))
        return false;

    Store(request, value);
    // Limits are replaced as a pair; a reply that lacks one of them keeps the earlier pair.
    if (auto* record = rule.cell.As<DataObject<T>>(request.unit); record && reply.HasLimits()) {
        record->min = Number<T>(reply, "min");
        record->max = Number<T>(reply, "max");
        record->valid = true;
    }

    if (rule.kind == Kind::Flag)
        request.data.Give(value != 0);
    else
        request.data.Give(value);
    return true;
}

/// The reply is not read: the next redraw shows what the unit made of the value.
template <typename T>
bool SendNumber(const Request& request, T* value)
{
    // Clamping comes before storing, so the mirror and the command carry the same number. The
    // corrected value also goes back to the caller through the pointer.
    if (!value || !Clamp(request, *value))
        return false;

    Store(request, *value);
    request.Mark();
    // With two decimals, 1.5 is sent as "1.50".
    for (const std::string& line : request.rule.lines)
        request.unit.Send(line, StringPrintf("%.*f", request.rule.decimals, static_cast<double>(*value)));
    return true;
}

const ItemRule& RuleOf(MenuId id)
{
    // Built on first use and never freed. It points into the vector of AllRules(), which must
    // therefore stay unchanged. As emplace() ignores an id already present, the first row for an
    // id wins.
    static const auto* const index = [] {
        auto rows = std::make_unique<std::unordered_map<MenuId, const ItemRule*>>();
        for (const ItemRule& rule : AllRules()) {
            for (const MenuId ruled : rule.ids)
                rows->emplace(ruled, &rule);
        }
        return rows.release();
    }();
    static const auto* const noRule = new ItemRule;

    const auto found = index->find(id);
    return found == index->end() ? *noRule : *found->second;
}

} // namespace

bool Request::Validate() const
{
    return rule.kind == Kind::Decimal ? ValidateNumber<double>(*this) : ValidateNumber<int>(*this);
}

bool Request::ReadValue() const
{
    return rule.kind == Kind::Decimal ? ReadNumber<double>(*this) : ReadNumber<int>(*this);
}

bool Request::SendValue() const
{
    // A row that neither sends nor remembers accepts a set without effect.
    if (rule.lines.empty() && !rule.remembered)
        return true;

    switch (rule.kind) {
    case Kind::Action:
        return Act();
    case Kind::Decimal:
        return SendNumber(*this, data.As<double>());
    case Kind::Flag: {
        const bool* flag = data.As<bool>();
        // A flag travels as 0 or 1 in a local number, so the caller's bool is not altered by
        // clamping.
        int number = flag && *flag;
        return flag && SendNumber(*this, &number);
    }
    default:
        return SendNumber(*this, data.As<int>());
    }
}

// Runs an action in a fixed order: preparation, unsaved mark, lines, outcome, pause, follow-up. A
// failure skips the last two, but what was prepared and marked remains.
bool Request::Act() const
{
    if (rule.before)
        rule.before(unit);
    Mark();

    const int* value = rule.cell.Value<int>(unit);
    int status = eSUCCESS;
    // Each line is sent even if an earlier one failed, and the status of the last one decides.
    // NotRefused lets other errors pass and fails on eERR_NOT_ALLOWED alone.
    for (const std::string& line : rule.lines)
        status = unit.Send(line, value ? std::to_string(*value) : "");
    if ((rule.outcome == Outcome::Success && status != eSUCCESS) ||
        (rule.outcome == Outcome::NotRefused && status == eERR_NOT_ALLOWED))
        return false;

    if (rule.pause > Duration::zero())
        Sleep(rule.pause);
    if (rule.after)
        rule.after(unit);
    return true;
}

bool Request::FetchList() const
{
    if (!rule.list || !unit.m_connection.GetList(unit.Expand(rule.listCommand), unit.*rule.list))
        return false;
    data.Give(unit.*rule.list);
    return true;
}

Reply Request::Ask() const
{
    return unit.Ask(rule.query, rule.needs == Needs::ValueAndLimits ? kMaxLimitsReplyLength : kMaxReplyLength);
}

void Request::Mark() const
{
    if (rule.unsaved)
        unit.*rule.unsaved = true;
}

MenuText Request::ChosenText() const
{
    const MenuText* text = data.As<MenuText>();
    return text ? *text : std::nullopt;
}

void Request::GiveChoice(const MenuText& text, int* number) const
{
    data.Give(text);
    // A list caller also receives a pointer to the number itself, so `number` must point to
    // storage that outlives this call, such as a field of the mirror.
    if (auto* choice = data.As<ListValue>())
        choice->cell = number;
}

const Rules& AllRules()
{
    static const auto* const rules = [] {
        auto all = std::make_unique<Rules>();
        for (const auto table : {InputRules, InputGeometryRules, SavedFileRules, OutputRules, PipRules, PreferenceRules,
                                 SystemRules, NetworkRules, ServiceRules, SwitchingRules}) {
            for (ItemRule& rule : table())
                all->push_back(std::move(rule));
        }
        return all.release();
    }();
    return *rules;
}

bool Apply(UnitMirror& unit, eSysCmdType op, MenuId id, MenuData data)
{
    const Request request{unit, RuleOf(id), data};
    // A hook replaces the default handling of its operation entirely; if it wants that as well, it
    // calls the Request method itself. The size test keeps an operation without a slot from
    // indexing past the hooks.
    if (static_cast<size_t>(op) < request.rule.hooks.size() && request.rule.hooks[op])
        return request.rule.hooks[op](request);

    switch (op) {
    case MENU_CHOICE_VALID:
        return request.Validate();
    case MENU_SET_VALUE:
        return request.SendValue();
    case MENU_GET_VALUE:
        return request.ReadValue();
    case MENU_GET_LIST:
        return request.FetchList();
    case MENU_CHOICE_COUNT:
    case MENU_GET_STEP:
        return false;
    case MENU_GET_TEXT:
        data.GiveText("Unknown");
        return true;
    default:
        return true;
    }
}

} // namespace sysif
