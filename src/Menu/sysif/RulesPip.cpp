// The PIP Adjustment branch, and the windows' keys.

#include "Menu/sysif/ItemRule.h"

#include <cstdio>

namespace sysif {
namespace {

using Unit = UnitMirror;

constexpr int kPercentDecimals = 6;
// These bounds apply to an input that is sent. What a window reports is held to a wider range in
// PipRules, which starts at 0.
constexpr Range kInputs{kFirstInput, kInputCount};

bool HasWindows(UnitMirror& unit)
{
    const std::optional<eOutMode> mode = unit.OutputMode();
    // The mode is tested for presence first, so an unread mode hides the PIP setup just as full
    // screen and matrix do.
    return mode && mode != eOutMode::FullScreen && mode != eOutMode::Matrix;
}

// The condition takes the unit that hides a row, not the one that shows it: pixel rows pass
// Percent and percent rows pass Pixel. If the units can't be read, it is false and both kinds are
// hidden.
Condition UnitsAreNot(eUnitEnum other)
{
    return [other](UnitMirror& unit) {
        int units = 0;
        return unit.Get(MenuId::PipUnits, &units) && units != ToInt(other);
    };
}

ItemRule Pixels(MenuId id, const char* command, char letter, IntegerDataObject_t Unit::*record, const char* suffix = "")
{
    return WithLimits(Integer(id, record), command, "-p {pip}", letter, suffix)
        .Visible(UnitsAreNot(eUnitEnum::Percent))
        .Selectable(WindowIsAdjustable);
}

// The percent rows use the same commands and letters as the pixel rows, and neither names a unit.
// What differs is the record, the decimals and the visibility, so the condition below must stay
// the opposite of the one in Pixels.
ItemRule Percent(MenuId id, const char* command, char letter, FloatDataObject_t Unit::*record, const char* suffix = "")
{
    return WithLimits(Decimal(id, kPercentDecimals, record), command, "-p {pip}", letter, suffix)
        .Visible(UnitsAreNot(eUnitEnum::Pixel))
        .Selectable(WindowIsAdjustable);
}

/// The Input branch follows: window 1 shows the preview path and window 2 the program path. Another channel may have
/// moved the path since the menu last looked; a failed reading leaves the last one.
bool SelectWindow(const Request& request)
{
    // This has to come first, because the lines below take the new window from m_PipSelect. If the
    // selection fails, the path is left as it is.
    if (!request.SendValue())
        return false;

    UnitMirror& unit = request.unit;
    // The path is refreshed before the comparison at the end; a stale one could match the wanted
    // path and suppress a command that is needed.
    if (int now = 0; unit.Get(MenuId::AdjustPath, &now))
        unit.ChangeAdjustPath(now);
    const bool first = unit.m_PipSelect == ToInt(ePipSelect::Pip1);
    int path = ToInt(first ? eAdjustSelect::Preview : eAdjustSelect::Program);
    // With window 1 selected and the path already on Preview, this returns true and sends nothing.
    return path == ToInt(unit.m_AdjustPath) || unit.Set(MenuId::AdjustPath, &path);
}

bool ListUnits(const Request& request)
{
    if (!request.FetchList())
        return false;
    printf("Got PipUnitList\n");
    return true;
}

ItemRule Source(MenuId id, const std::string& window)
{
    // The row has no query, so it can be set but not read. PipRules uses it as it stands for both
    // windows at once and adds a query for each single window.
    return Integer(id).Sends("PIPISEL -p " + window + " -i {value}").Limited(Limits::Clamped, kInputs);
}

/// The toggle is refused for a window that shows protected content.
ItemRule Freeze(MenuId id, const std::string& window)
{
    // The command carries no value: Act sends the same text whether the menu asks for on or off,
    // and the unit flips its state. Setting a window to the state it already has would therefore
    // change it.
    return Flag(id)
        .Query("PIPFREEZE -p " + window + " -?", 'm')
        .Sends("PIPFREEZE -p " + window)
        .Expects(Outcome::NotRefused)
        .On(MENU_SET_VALUE, &Request::Act);
}

} // namespace

Rules PipRules()
{
    using Id = MenuId;
    // The combined size rows share the height record with the plain height rows and add " -l" to
    // the command. Their reading is tied to the width row through AfterReading, so the width is
    // read along with them.
    Rules rules = {
        Item(Id::PipSetup).Visible(HasWindows),
        Integer(Id::PipSelect, &Unit::m_PipSelect)
            .Remembered()
            .Limited(Limits::Clamped, {ToInt(ePipSelect::Pip1), ToInt(ePipSelect::Pip2)})
            .On(MENU_SET_VALUE, SelectWindow),
        Mode(Integer(Id::PipUnits), "PIPUNIT").Lists("PIPUNIT", &Unit::m_PipUnitList).On(MENU_GET_LIST, ListUnits),

        Pixels(Id::PipHSizePix, "PIPHSIZE", 'w', &Unit::m_PipHSizePix),
        Pixels(Id::PipVSizePix, "PIPVSIZE", 'h', &Unit::m_PipVSizePix),
        Pixels(Id::PipHPosPix, "PIPHPOS", 'o', &Unit::m_PipHPosPix),
        Pixels(Id::PipVPosPix, "PIPVPOS", 'o', &Unit::m_PipVPosPix),
        Pixels(Id::PipHVSizePix, "PIPVSIZE", 'h', &Unit::m_PipVSizePix, " -l")
            .On(MENU_GET_VALUE, AfterReading(Id::PipHSizePix)),

        Percent(Id::PipHSizePct, "PIPHSIZE", 'w', &Unit::m_PipHSizePct),
        Percent(Id::PipVSizePct, "PIPVSIZE", 'h', &Unit::m_PipVSizePct),
        Percent(Id::PipHPosPct, "PIPHPOS", 'o', &Unit::m_PipHPosPct),
        Percent(Id::PipVPosPct, "PIPVPOS", 'o', &Unit::m_PipVPosPct),
        Percent(Id::PipHVSizePct, "PIPVSIZE", 'h', &Unit::m_PipVSizePct, " -l")
            .On(MENU_GET_VALUE, AfterReading(Id::PipHSizePct)),

        Items({Id::PipFullScreen, Id::PipReset}).Selectable(WindowIsAdjustable),
        Action(Id::PipFullScreenAction, "PIPFULL -p {pip}"),
        Action(Id::PipResetAction, "PIPRST -p {pip}"),

        Source(Id::PipSource, std::to_string(ToInt(ePipSelect::Both))),
    };

    // Both the window number and the ids are counted up from the first, so Pip2 must follow Pip1
    // in the enum, and each id of window 2 must follow its partner in the order that IdAfter uses.
    for (const int index : {0, 1}) {
        const std::string window = std::to_string(ToInt(ePipSelect::Pip1) + index);
        rules.push_back(Source(IdAfter(Id::Pip1Source, index), window)
                            .Query("PIPISEL -p " + window + " -?", 'i')
                            .Reports({0, kInputCount}));
        rules.push_back(Mode(Integer(IdAfter(Id::Pip1Pended, index)), "PENDPIP -p " + window).Reports(kOffOrOn));
        // No Sends here: this row reports whether the window is on and can't switch it.
        rules.push_back(
            Integer(IdAfter(Id::Pip1On, index)).Query("PIPSTAT -p " + window + " -?", 'm').Reports(kOffOrOn));
        rules.push_back(Freeze(IdAfter(Id::Pip1Freeze, index), window));
    }
    return rules;
}

} // namespace sysif
