// The Output and Logo branches.

#include "Menu/sysif/ItemRule.h"

#include "output/logo.h"
#include "video/OutputConnectors.h"

#include <cstdio>

namespace sysif {
namespace {

using Unit = UnitMirror;

// GetLogoStatus cuts a longer status to this many characters, so a text of 25 loses its last six.
constexpr size_t kMaxLogoStatusLength = 19;

// The result starts with a space and ends without one, so it can be appended straight to a
// command: "OTPT" and output 2 give "OTPT -o 2". Whatever follows it must bring its own space.
std::string OutputOption(int output)
{
    return " -o " + std::to_string(output);
}

/// In matrix mode each output shows one of the two windows.
Hook Title(const char* usual, const char* inMatrixMode)
{
    // The hook copies the two pointers, not the characters, so the titles must outlive the rules.
    // String literals, as OutputRules passes, do.
    return [=](const Request& request) {
        const std::optional<eOutMode> mode = request.unit.OutputMode();
        // When the mode can't be read, no title is given and the hook returns false.
        if (mode)
            request.data.GiveText(mode == eOutMode::Matrix ? inMatrixMode : usual);
        return mode.has_value();
    };
}

// One letter serves both directions: it picks the field out of the reply and names the option that
// is sent. For "OTPT", output 2 and 't' the row asks "OTPT -? -o 2", reads field t, and sends
// "OTPT -o 2 -t {value}".
ItemRule OutputSetting(ItemRule row, const std::string& command, int output, char letter, Needs needs = Needs::Nothing)
{
    // The result of this chain is dropped and the row itself returned, so the builder calls have
    // to change the row in place.
    row.Query(command + " -?" + OutputOption(output), letter, needs)
        .Sends(command + OutputOption(output) + " -" + letter + " {value}");
    return row;
}

// The row works with a name and a number together. Reading takes the name from the reply and hands
// GiveChoice that name with the address of the number; setting starts from the number and looks
// for its text.
ItemRule Format(MenuId id, int output, int Unit::*number, std::string Unit::*name, ChoiceList Unit::*list)
{
    const auto get = [=](const Request& request) {
        const Reply reply = request.Ask();
        // A reply that names another output is turned down before anything is stored, so the last
        // name and number stay. A reply without an 'o' field is accepted.
        if (reply.Failed() || (reply.Has('o') && reply.Integer('o') != output))
            return false;
        // A reply without a name overwrites the old one with kNoFormatName, so the name of an
        // earlier format is not left standing.
        request.unit.*name = reply.Text('f').value_or(kNoFormatName);
        request.GiveChoice(request.unit.*name, &(request.unit.*number));
        return true;
    };
    const auto set = [=](const Request& request) {
        const int* choice = request.data.As<int>();
        if (!choice)
            return false;
        // The number is stored and the change marked before the command goes out, and neither is
        // undone afterwards.
        request.unit.*number = *choice;
        request.Mark();
        const MenuText text = request.ChosenText();
        // A choice with a text is sent by name, in quotes; one without is sent by number. For
        // output 2 and choice 7 with no text, the command is "ORES -o 2 -n {value}" with "7" as
        // the value.
        request.unit.Send("ORES" + OutputOption(output) + (text ? " -f \"{value}\"" : " -n {value}"),
                          text.value_or(std::to_string(*choice)));
        return true;
    };
    return Item(id)
        .Query("ORES -?" + OutputOption(output), 'f')
        .Lists("ORES" + OutputOption(output), list)
        .On(MENU_GET_VALUE, get)
        .On(MENU_SET_VALUE, set);
}

/// A choice of one connector. A reply about any but the two `expected` ones is reported, and used all the same.
ItemRule ConnectorChoice(MenuId id, const std::string& command, char letter, int connector, std::array<int, 2> expected,
                         ChoiceList Unit::*list)
{
    // The check returns true on every path, so a wrong echo costs a line of output and nothing
    // more. A reply with no 'o' field passes without a message.
    const auto checkEcho = [=](const Reply& reply) {
        if (reply.Has('o') && reply.Integer('o') != expected[0] && reply.Integer('o') != expected[1])
            printf("%s [%d]: Error in %s response\n", __FILE__, __LINE__, command.c_str());
        return true;
    };
    // The connector goes into the commands, while the `expected` pair is compared with the echo
    // and never sent.
    return OutputSetting(Integer(id), command, connector, letter)
        .Checks(checkEcho)
        .Lists(command + OutputOption(connector), list);
}

ItemRule AnalogSync(MenuId id, int connector, ChoiceList Unit::*list)
{
    // Both analog connectors are expected for either row, so a preview row that gets an echo of
    // the program's analog connector prints nothing.
    return ConnectorChoice(id, "OSYNC", 's', connector, {eProgramAnalog, ePreviewAnalog}, list);
}

ItemRule DviSync(MenuId id, int connector, ChoiceList Unit::*list)
{
    // The command and letter are those of AnalogSync; the connector number alone tells the unit
    // which kind is meant.
    return ConnectorChoice(id, "OSYNC", 's', connector, {kProgramOutput, kPreviewOutput}, list);
}

ItemRule PatternType(MenuId id, int output, int Unit::*type, ChoiceList Unit::*list)
{
    // The list is asked for with the output but without the letter, as in "OTPT -o 2".
    return OutputSetting(Integer(id, type), "OTPT", output, 't').Lists("OTPT" + OutputOption(output), list);
}

ItemRule RasterBox(MenuId id, int output, bool Unit::*on)
{
    return OutputSetting(Flag(id, on), "ORBM", output, 'm', Needs::Value).Reports(kOffOrOn);
}

// Logos

bool LogoSelected(UnitMirror& unit)
{
    return unit.m_LogoSelection != kNoLogo;
}

/// Not while it is shown, be it as a source or as the background.
bool LogoMayChange(UnitMirror& unit)
{
    // A side whose status can't be read counts as not showing an input, so a failed reading hides
    // the rows that change a logo.
    const auto showsAnInput = [&unit](MenuId side) {
        ProgramPreviewStatus status;
        return unit.Get(side, &status) && status.input != kLogoInput;
    };
    int background = 0;
    // The test for a selected logo comes first, so with none selected neither the two statuses nor
    // the background is asked for. The background is compared after its reading has succeeded, so
    // the initial 0 never decides the answer.
    return LogoSelected(unit) && showsAnInput(MenuId::ProgramStatus) && showsAnInput(MenuId::PreviewStatus) &&
           unit.Get(MenuId::ProgramBackground, &background) && background != ToInt(eBackground::Logo);
}

bool NameLogo(const Request& request)
{
    // The last argument is the fallback: 3 gives "LOGO3", while 1 or any number not in the list
    // gives "LOGO1".
    return request.data.Give(NameOf(request.unit.m_LogoSelection, {{2, "LOGO2"}, {3, "LOGO3"}}, "LOGO1"));
}

bool ListLogos(const Request& request)
{
    if (request.FetchList())
        return true;
    printf("Didn't get list for LOGOSEL\n");
    return false;
}

bool GetLogoStatus(const Request& request)
{
    const Reply reply = request.Ask();
    if (reply.Failed())
        return false;
    // An empty status is shown as "ERROR". A reply without the field leaves the stored text alone,
    // so the line below gives the last known status again.
    if (const MenuText status = reply.Text('s'))
        request.unit.m_LogoStat = status->empty() ? "ERROR" : status->substr(0, kMaxLogoStatusLength);
    request.data.GiveText(request.unit.m_LogoStat);
    return true;
}

} // namespace

Rules OutputRules()
{
    using Id = MenuId;
    // These flags say which branch has unsaved changes. The program's test pattern and raster box
    // mark the system flag, while the same rows of the preview mark the preview flag, so copying a
    // row from one output to the other means checking its flag too.
    constexpr UnsavedFlag kProgram = &Unit::m_OutputChanged;
    constexpr UnsavedFlag kPreview = &Unit::m_PreviewOutputChanged;
    constexpr UnsavedFlag kSystem = &Unit::m_SystemChanged;

    // The level and the save action of one output take the same command and the same flag: "OCSAV
    // -o 1" with the program flag, "OCSAV -o 3" with the preview flag. Change both rows of a pair
    // together.
    return {
        SavedLevel(Id::ProgramOutput, "OCSAV -o 1", kProgram).On(MENU_GET_TITLE, Title("Main", "Main / PIP 2")),
        Save(Id::ProgramSaveAction, "OCSAV -o 1", kProgram),
        Format(Id::ProgramFormat, kProgramOutput, &Unit::m_ProgramFormatNumber, &Unit::m_ProgramFormatName,
               &Unit::m_ProgramFormatList)
            .Marks(kProgram),
        ConnectorChoice(Id::SdiType, "OSDI", 'm', kProgramOutput, {kProgramOutput, eProgramAnalog},
                        &Unit::m_SdiTypeList)
            .Marks(kProgram),
        OutputSetting(Decimal(Id::OutputGamma, 1, &Unit::m_Gamma), "OGM", kProgramOutput, 'g', Needs::ValueAndLimits)
            .Limited(Limits::FromUnit)
            .Marks(kProgram),
        AnalogSync(Id::ProgramAnalogSync, eProgramAnalog, &Unit::m_ProgramAnalogSyncList).Marks(kProgram),
        DviSync(Id::ProgramDviSync, kProgramOutput, &Unit::m_ProgramDviSyncList).Marks(kProgram),
        OutputSetting(Flag(Id::ProgramTestPatternMode, &Unit::m_ProgramTestPatternMode), "OTPM", kProgramOutput, 'm')
            .Marks(kSystem),
        PatternType(Id::ProgramTestPatternType, kProgramOutput, &Unit::m_ProgramTestPatternType,
                    &Unit::m_ProgramTestPatternList)
            .Marks(kSystem),
        RasterBox(Id::ProgramRasterBox, kProgramOutput, &Unit::m_RasterBox).Marks(kSystem),

        SavedLevel(Id::PreviewOutput, "OCSAV -o 3", kPreview)
            .Visible([](UnitMirror& unit) { return unit.m_PreviewMezzPresent; })
            .On(MENU_GET_TITLE, Title("Preview", "Preview / PIP 1")),
        Save(Id::PreviewSaveAction, "OCSAV -o 3", kPreview),
        Integer(Id::PreviewSource)
            .Query("OSRC -?", 's')
            .Sends("OSRC -s {value}")
            .Limited(Limits::Clamped, {ToInt(ePreviewSource::Preview), ToInt(ePreviewSource::Program)})
            .Lists("OSRC ", &Unit::m_PreviewSourceList),
        Format(Id::PreviewFormat, kPreviewOutput, &Unit::m_PreviewFormatNumber, &Unit::m_PreviewFormatName,
               &Unit::m_PreviewFormatList)
            .Marks(kPreview),
        AnalogSync(Id::PreviewAnalogSync, ePreviewAnalog, &Unit::m_PreviewAnalogSyncList).Marks(kPreview),
        DviSync(Id::PreviewDviSync, kPreviewOutput, &Unit::m_PreviewDviSyncList).Marks(kPreview),
        OutputSetting(Flag(Id::PreviewTestPatternMode, &Unit::m_PreviewTestPatternMode), "OTPM", kPreviewOutput, 'm')
            .Marks(kPreview),
        PatternType(Id::PreviewTestPatternType, kPreviewOutput, &Unit::m_PreviewTestPatternType,
                    &Unit::m_PreviewTestPatternList)
            .Marks(kPreview),
        RasterBox(Id::PreviewRasterBox, kPreviewOutput, &Unit::m_PreviewRasterBox).Marks(kPreview),

        Integer(Id::LogoSelection, &Unit::m_LogoSelection)
            .Query("LOGOSEL -?", 'l')
            .Sends("LOGOSEL -l {value}")
            .Lists("LOGOSEL ", &Unit::m_LogoList)
            .On(MENU_GET_LIST, ListLogos),
        Item(Id::LogoStatus)
            .Query("LOGOSTAT -l {logo} -?", 's')
            .Visible(LogoSelected)
            .On(MENU_GET_VALUE, GetLogoStatus),
        Item(Id::SaveLogo).Visible(LogoMayChange).On(MENU_GET_TEXT, NameLogo),
        Action(Id::SaveLogoAction, "LOGOSAVE -l {logo}").Expects(Outcome::Success).On(MENU_GET_TEXT, NameLogo),
        Action(Id::DeleteLogo, "LOGODEL -l {logo}").Visible(LogoMayChange).On(MENU_GET_TEXT, NameLogo),
        Item(Id::DeleteLogoConfirm).On(MENU_GET_TEXT, NameLogo),
        Integer(Id::LogoStatusBits).Query("LOGOSEL -?", 'v', Needs::Value),
    };
}

} // namespace sysif
