// The User Preference branch.

#include "Menu/sysif/ItemRule.h"

#include "settings/SystemLimits.h"

namespace sysif {
namespace {

using Unit = UnitMirror;

constexpr Range kColorComponents{kBackgroundColorLimits.min, kBackgroundColorLimits.max};
// The range covers everything between the two enumerators, so AllOff must stay the lowest mode and
// PerInput the highest. A mode added outside them would fall outside what the row accepts in a
// reply.
constexpr Range kAutoAcquireModes{ToInt(eAutoAcquireMode::AllOff), ToInt(eAutoAcquireMode::PerInput)};

ItemRule SystemSwitch(MenuId id, const char* command, bool Unit::*on)
{
    // Every switch built here marks the same system flag, so a change to one of them counts as an
    // unsaved system change.
    return Mode(Flag(id, on), command).Reports(kOffOrOn).Marks(&Unit::m_SystemChanged);
}

ItemRule Background(MenuId id, int output, int Unit::*background, ChoiceList Unit::*list)
{
    const auto get = [=](const Request& request) {
        // Reading comes first because the name is looked up from the member that it refreshes. If
        // it fails, no name is given.
        if (!request.ReadValue())
            return false;

        // Only the program output can have the logo behind its picture.
        const char* const logo = output == kProgramOutput ? "Logo" : "Black";
        // The logo's number gives "Logo" for the program output and "Black" for the other. A
        // number outside the three listed is "Black" as well.
        request.data.Give(NameOf(request.unit.*background,
                                 {{ToInt(eBackground::Grey), "Gray"},
                                  {ToInt(eBackground::Logo), logo},
                                  {ToInt(eBackground::Custom), "Custom"}},
                                 "Black"));
        return true;
    };
    // The trailing space lets the options follow directly: output 2 gives "BACKGND -o 2 -?" to
    // read and "BACKGND -o 2 -b {value}" to set.
    const std::string command = "BACKGND -o " + std::to_string(output) + ' ';
    return Integer(id, background)
        .Query(command + "-?", 'b')
        .Sends(command + "-b {value}")
        .Lists(command, list)
        .On(MENU_GET_VALUE, get);
}

ItemRule ColorComponent(MenuId id, char letter)
{
    // The explicit std::string is needed, since adding a char to a literal would move a pointer
    // instead of joining text. For 'r' the query ends in "-r", field r is read, and "RBACKGND -r
    // {value}" is sent.
    return Integer(id)
        .Query(std::string("RBACKGND -? -i {input} -") + letter, letter, Needs::ValueAndLimits)
        .Sends(std::string("RBACKGND -") + letter + " {value}")
        .Limited(Limits::Clamped, kColorComponents);
}

/// The switch and the status of one connector, which `option` names.
void AddHdcp(Rules& rules, const std::string& option, ItemRule mode, ItemRule status)
{
    // The two rows come in with their id and cell and are completed here. For "-i 6" the switch
    // asks "HDCP -? -i 6" and sends "HDCP -i 6 -m {value}".
    rules.push_back(mode.Query("HDCP -? " + option, 'm').Reports(kOffOrOn).Sends("HDCP " + option + " -m {value}"));
    // The status gets no Sends, so it can't be set. Its list is asked for without a connector, and
    // all connectors share the one copy in the unit.
    rules.push_back(
        status.Query("HDCPSTAT -? " + option, 'm').Reports(kOffOrOn).Lists("HDCPSTAT", &Unit::m_HdcpStatusList));
}

} // namespace

Rules PreferenceRules()
{
    using Id = MenuId;
    // The background reset is three commands in a row, one for each component: red 0, green 0 and
    // blue 50.
    Rules rules = {
        Decimal(Id::TransitionTime, 2, &Unit::m_TransitionTime)
            .Query("TRNTIME -? -i {input} -s", 's', Needs::ValueAndLimits)
            .Sends("TRNTIME -s {value}")
            .Limited(Limits::FromUnit)
            .Marks(&Unit::m_SystemChanged),
        Mode(Integer(Id::AutoAcquire, &Unit::m_AutoAcquireMode), "AUTOACQ")
            .Reports(kAutoAcquireModes)
            .Lists("AUTOACQ ", &Unit::m_AutoAcquireList),
        SystemSwitch(Id::AutoInputConfig, "AUTOCFG", &Unit::m_AutoInputConfig),
        SystemSwitch(Id::AutoInputSave, "AUTOSAVE", &Unit::m_AutoInputSave),
        SystemSwitch(Id::MenuContext, "CONTEXT", &Unit::m_MenuContext),
        Mode(Integer(Id::OutputMode), "OUTMODE").Lists("OUTMODE", &Unit::m_OutputModeList),
        Mode(Integer(Id::AutoTake, &Unit::m_AutoTake), "AUTOTAKE")
            .Reports(kOffOrOn)
            .Lists("AUTOTAKE ", &Unit::m_AutoTakeList),

        Background(Id::ProgramBackground, kProgramOutput, &Unit::m_ProgramBackground, &Unit::m_ProgramBackgroundList)
            .Selectable(WindowIsAdjustable),
        Background(Id::PreviewBackground, kPreviewOutput, &Unit::m_PreviewBackground, &Unit::m_PreviewBackgroundList),
        ColorComponent(Id::BackgroundRed, 'r'),
        ColorComponent(Id::BackgroundGreen, 'g'),
        ColorComponent(Id::BackgroundBlue, 'b'),
        Action(Id::BackgroundResetAction, "RBACKGND -r 0").Sends("RBACKGND -g 0").Sends("RBACKGND -b 50"),
    };

    for (int input = kFirstDviInput; input <= kLastDviInput; ++input) {
        const int index = input - kFirstDviInput;
        // The ids are counted from the first DVI input, but the cells are indexed by the input's
        // own number. For the second DVI input the id is one after HdcpInput5, while the element
        // is `input`, not 1.
        AddHdcp(rules, "-i " + std::to_string(input), Flag(IdAfter(Id::HdcpInput5, index), {&Unit::m_HdcpInput, input}),
                Integer(IdAfter(Id::HdcpStatusInput5, index), {&Unit::m_HdcpInputStatus, input}));
    }
    for (const int output : {kProgramOutput, kPreviewOutput}) {
        // The index is chosen by comparison, not by subtraction, so the two output numbers need
        // not be adjacent. The ids must be: the preview's come right after the program's.
        const int index = output == kProgramOutput ? 0 : 1;
        AddHdcp(rules, "-o " + std::to_string(output),
                Flag(IdAfter(Id::HdcpProgram, index), {&Unit::m_HdcpOutput, output}),
                Integer(IdAfter(Id::HdcpStatusProgram, index), {&Unit::m_HdcpOutputStatus, output}));
    }
    return rules;
}

} // namespace sysif
