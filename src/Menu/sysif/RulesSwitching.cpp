// What is on which output: the status screen, the source, TAKE and FREEZE keys, and the adjusted path.

#include "Menu/sysif/InputBranch.h"

#include "common/SysErrors.h"

#include <cctype>
#include <cstdio>
#include <utility>

namespace sysif {
namespace {

using Unit = UnitMirror;

constexpr size_t kMaxStatusTextLength = 31;

// Program and preview

ePath_tag FrontEnd(const std::string& name)
{
    const int letter = name.empty() ? 0 : tolower(static_cast<unsigned char>(name.front()));
    if (letter == 'a')
        return ePath_tag::A;
    return letter == 'b' ? ePath_tag::B : ePath_tag::Undefined;
}

ItemRule Side(MenuId id, const char* query, bool Unit::*showsLogo)
{
    return Item(id).Query(query, 'i').On(MENU_GET_VALUE, [showsLogo](const Request& request) {
        auto* status = request.data.As<ProgramPreviewStatus>();
        if (!status)
            return false;
        const Reply reply = request.unit.Ask(request.rule.query, kMaxReplyLength, "lkb");
        if (reply.Failed())
            return false;

        *status = {.input = reply.Integer('i'),
                   .logo = reply.Has('l'),
                   .k = reply.Has('k'),
                   .black = reply.Has('b'),
                   .path = FrontEnd(reply.Text('a').value_or(""))};

        // The format row has other choices while the logo is shown, so its going counts as well as its coming.
        const bool logo = status->input == kLogoInput && status->logo;
        if (std::exchange(request.unit.*showsLogo, logo) != logo)
            request.unit.m_LogoChanged = true;
        return true;
    });
}

bool GetLogoChanged(const Request& request)
{
    if (request.data.Give(request.unit.m_LogoChanged))
        request.unit.m_LogoChanged = false;
    return true;
}

// The status screen

bool ReadStatusLines(UnitMirror& unit, bool program, Unit::StatusLines& lines)
{
    ProgramPreviewStatus status;
    if (!unit.Get(program ? MenuId::ProgramStatus : MenuId::PreviewStatus, &status))
        printf("Failed to get %s status from main app\n", program ? "PROGRAM" : "PREVIEW");

    const Reply reply = unit.Ask("ISTAT -i " + std::to_string(status.input) + (program ? " -p 1 -?" : " -p 0 -?"));
    lines.type = reply.Text('t').value_or(lines.type).substr(0, kMaxStatusTextLength);
    lines.format = reply.Text('f').value_or(lines.format).substr(0, kMaxStatusTextLength);
    return !reply.Failed();
}

/// The first of a pair of lines, whose reading serves both. In full-screen mode the upper pair is the program; in the
/// others it is window 1, which shows the preview input.
ItemRule StatusType(MenuId id, Unit::StatusLines Unit::*lines, const char* fullScreenTitle, const char* windowTitle)
{
    const auto get = [lines](const Request& request) {
        const bool upper = lines == &Unit::m_UpperStatus;
        const std::optional<eOutMode> mode = request.unit.OutputMode();
        if (!mode || !ReadStatusLines(request.unit, upper == (mode == eOutMode::FullScreen), request.unit.*lines))
            return false;
        request.data.GiveText((request.unit.*lines).type);
        return true;
    };
    const auto title = [=](const Request& request) {
        const std::optional<eOutMode> mode = request.unit.OutputMode();
        if (mode)
            request.data.GiveText(mode == eOutMode::FullScreen ? fullScreenTitle : windowTitle);
        return mode.has_value();
    };
    return Item(id).On(MENU_GET_VALUE, get).On(MENU_GET_TITLE, title);
}

ItemRule StatusFormat(MenuId id, Unit::StatusLines Unit::*lines)
{
    return Item(id).On(MENU_GET_VALUE,
                       [lines](const Request& request) { return request.data.GiveText((request.unit.*lines).format); });
}

// The selected input

bool GetSelectedInput(const Request& request)
{
    if (!request.ReadValue())
        return false;
    if (!request.unit.m_PreviewMezzPresent)
        request.unit.m_Input = request.unit.m_SelectedInput;
    return true;
}

bool SelectInput(const Request& request)
{
    UnitMirror& unit = request.unit;
    const int* input = request.data.As<int>();
    if (!input || !request.Validate())
        return false;

    const int before = unit.m_SelectedInput;
    unit.Send(request.rule.lines.front(), std::to_string(*input));
    unit.Get(MenuId::SelectedInput);
    if (unit.m_PreviewMezzPresent)
        unit.ReadAdjustPath();
    else
        unit.m_Input = unit.m_SelectedInput;
    if (unit.m_Input == *input)
        UpdateInputFillMode(unit);

    // The program input changes only where a selection is taken at once.
    if (unit.m_SelectedInput == before) {
        printf("%s [%d]: VidiZad didn't change channel\n", __FILE__, __LINE__);
    } else {
        unit.m_ProgramTestPatternMode = false;
        unit.ReadAdjustedInput();
    }
    return true;
}

// The adjusted path

bool HasTwoPaths(UnitMirror& unit)
{
    const std::optional<eOutMode> mode = unit.OutputMode();
    return mode && (mode != eOutMode::FullScreen || unit.m_PreviewMezzPresent);
}

bool SetAdjustPath(const Request& request)
{
    UnitMirror& unit = request.unit;
    const int* path = request.data.As<int>();
    if (!path || !request.Validate())
        return false;

    const bool logoOnThisPathAlone = unit.m_LogoOnProgram != unit.m_LogoOnPreview && unit.LogoIsOnAdjustedPath();
    if (unit.m_PreviewMezzPresent && logoOnThisPathAlone && unit.m_Input == kLogoInput)
        unit.m_Input = unit.m_SelectedInput;

    unit.ChangeAdjustPath(*path);
    request.SendValue();
    unit.m_PipSelect = ToInt(unit.m_AdjustPath == eAdjustSelect::Preview ? ePipSelect::Pip1 : ePipSelect::Pip2);
    return true;
}

// FREEZE and BLACK

/// Inverts the state that the unit has now, which another channel may have set since the menu last looked, and sends
/// the new one. Returns the command's status.
int Toggle(const Request& request)
{
    bool& on = *request.rule.cell.As<bool>(request.unit);
    request.ReadValue(); // into the cell; a failed reading leaves the last one
    on = !on;
    return request.unit.Send(request.rule.lines.front(), on ? "1" : "0");
}

/// The unit refuses to freeze protected content. The next reading then corrects the cell.
bool ToggleFreeze(const Request& request)
{
    return Toggle(request) != eERR_NOT_ALLOWED || !request.unit.m_Freeze;
}

bool ToggleBlack(const Request& request)
{
    Toggle(request);
    return true;
}

} // namespace

Rules SwitchingRules()
{
    using Id = MenuId;
    return {
        Side(Id::ProgramStatus, "PROGRAM -?", &Unit::m_LogoOnProgram),
        Side(Id::PreviewStatus, "PREVIEW -?", &Unit::m_LogoOnPreview),
        Item(Id::LogoChanged).On(MENU_GET_VALUE, GetLogoChanged),

        StatusType(Id::StatusProgramType, &Unit::m_UpperStatus, "PROGRAM:", "PIP1:"),
        StatusFormat(Id::StatusProgramFormat, &Unit::m_UpperStatus),
        StatusType(Id::StatusPreviewType, &Unit::m_LowerStatus, "NEXT:", "PIP2:"),
        StatusFormat(Id::StatusPreviewFormat, &Unit::m_LowerStatus),

        // The logo can be selected, but is not remembered: the input commands cannot name it.
        Integer(Id::SelectedInput, &Unit::m_SelectedInput)
            .Query("ISEL -?", 'i')
            .Reports({kFirstInput, kSdiInput})
            .Sends("ISEL -i {value}")
            .Limited(Limits::Clamped, {kFirstInput, kInputCount})
            .On(MENU_GET_VALUE, GetSelectedInput)
            .On(MENU_SET_VALUE, SelectInput),

        // Neither a take nor drawing the path's row moves the Input branch to another input, for an edit may be under
        // way. FollowAdjustedInput() does, once it is over.
        Action(Id::Take, "TAKE"),
        Integer(Id::AdjustPath)
            .Query("IADJ -?", 'p')
            .Sends("IADJ -p {value}")
            .Limited(Limits::Clamped, {ToInt(eAdjustSelect::Preview), ToInt(eAdjustSelect::Program)})
            .Lists("IADJ", &Unit::m_AdjustPathList)
            .Visible(HasTwoPaths)
            .On(MENU_SET_VALUE, SetAdjustPath),

        Mode(Flag(Id::Freeze, &Unit::m_Freeze), "FREEZE").On(MENU_SET_VALUE, ToggleFreeze),
        Mode(Flag(Id::Black, &Unit::m_Black), "BLACK").On(MENU_SET_VALUE, ToggleBlack),
    };
}

} // namespace sysif
