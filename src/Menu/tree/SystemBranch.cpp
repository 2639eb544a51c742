// SETUP > System: the unit's ports, its health and its saved state.

#include "Menu/tree/Branches.h"

namespace tree {
namespace {

// Describes the System submenu and everything below it as nested Item values, from brightness and
// ports to temperature, diagnostics and saving. Helper functions make the parts that recur, and
// MenuNode_System() joins the finished submenus into one level. Where units differ, both variants
// of a row are listed under one id with opposite hardware needs, and the choice between them waits
// until Build() asks the system. The functions hold no state, so each call yields a fresh
// description.
constexpr IntegerSettings kBrightness = {.initial = 16, .acceleration = {2, 4, 6}};
constexpr IntegerSettings kEqualization = {.initial = 12, .acceleration = kFewValues};

Item MenuNode_SerialSetup()
{
    constexpr const char* kHeader = "SERIAL SETUP";
    // Each line of the choices pairs a number with its text: "3:115200" is number 3, shown as
    // 115200. Changing a number changes what the choice means to whoever reads the value, even if
    // the text stays.
    const Item MenuNode_SerialSetupBaud =
        List(MenuId::SerialBaud, "Baud", {.choices = "0:9600\n1:38400\n2:57600\n3:115200\n"});
    const Item MenuNode_SerialSetupParameters =
        List(MenuId::SerialParameters, "Parameters", {.choices = "0:N81\n1:E71\n2:O71\n3:E72\n4:O72\n"});
    const Item MenuNode_SerialSetupHandshake = Boolean(MenuId::SerialHandshake, "Handshaking");
    // The action needs the header set by hand, because Enters() passes none down; the rows of the
    // submenu get the same text from Level().
    const Item MenuNode_SerialSetupResetAction = Action(MenuId::SerialResetAction, "Resetting...").Header(kHeader);
    const Item MenuNode_SerialSetupReset = Label(MenuId::SerialReset, "Reset").Enters(MenuNode_SerialSetupResetAction);

    return SubMenu(MenuId::SerialSetup, "Serial Setup")
        .Level(kHeader, {MenuNode_SerialSetupBaud, MenuNode_SerialSetupParameters, MenuNode_SerialSetupHandshake,
                         MenuNode_SerialSetupReset});
}

Item InputChoice(MenuId id, const char* choices, Hardware hardware)
{
    // The need is just recorded here. Build() tests it later and leaves the row out on units that
    // do not meet it.
    return List(id, "Input", {.choices = choices}).Needs(hardware);
}

Item EdidAction(MenuId id)
{
    // The settings may be local: Describe() copies them into the factory, and the texts are
    // literals that last as long as the program. The <SEL> = Retry offered on failure goes with
    // WithRetry() on the row that enters this action.
    constexpr ActionSettings kResults = {
        .postDialogDelay = 400ms,
        .successText = "EDID Prog Done\nConnect input cables\nand reboot the PC\n<ESC> = Continue",
        .failureText = "EDID Prog failed!\nUnplug input cables.\n<SEL> = Retry\n<ESC> = Continue"};
    return Action(id, "\nProgramming EDID\nPlease wait...", kResults).Unselectable();
}

/// Committing a format or a type selects one of the two hidden rows, whose action writes the EDID.
Item MenuNode_EDID_DVI_In_Fmt()
{
    const Item MenuNode_EDID_DVI_In_Fmt_Input =
        InputChoice(MenuId::EdidInput, "0:All\n1:1\n2:2\n3:3\n4:4\n5:5\n6:6\n7:7\n8:8\n", Hardware::DviFlexCable);
    // Shares its id with the row above, which is possible because the two needs are exact
    // opposites: a unit with the flex cable gets inputs 1 to 8, one without gets 1 to 6, and no
    // unit gets both. A new variant must keep the needs mutually exclusive.
    const Item MenuNode_MXR_30X_EDID_DVI_In_Fmt_Input =
        InputChoice(MenuId::EdidInput, "0:All\n1:1\n2:2\n3:3\n4:4\n5:5\n6:6\n", Hardware::NoDviFlexCable);
    // The path of a commit: this list names EdidFormatProgram as the row to select next, that
    // hidden row enters EdidFormatAction, and the action shows the progress and result texts. The
    // type list below takes the same path through its own pair of ids.
    const Item MenuNode_EDID_DVI_In_Fmt_Format =
        List(MenuId::EdidFormat, nullptr).ThenSelects(MenuId::EdidFormatProgram);
    const Item MenuNode_EDID_DVI_In_Type =
        List(MenuId::EdidType, "Type %s", kReloaded).ThenSelects(MenuId::EdidTypeProgram);
    const Item MenuNode_EDID_DVI_In_Fmt_Action = EdidAction(MenuId::EdidFormatAction);
    const Item MenuNode_EDID_DVI_In_Fmt_Program =
        Label(MenuId::EdidFormatProgram, " ").Hidden().WithRetry().Enters(MenuNode_EDID_DVI_In_Fmt_Action);
    const Item MenuNode_EDID_DVI_In_Type_Action = EdidAction(MenuId::EdidTypeAction).Hidden();
    const Item MenuNode_EDID_DVI_In_Type_Program =
        Label(MenuId::EdidTypeProgram, " ").Hidden().WithRetry().Enters(MenuNode_EDID_DVI_In_Type_Action);

    // The two hidden program rows must be listed as well. Without them this level would have no
    // node for the ids that the format and type lists select.
    return SubMenu(MenuId::Edid, "Input EDID")
        .Level("INPUT EDID",
               {MenuNode_EDID_DVI_In_Fmt_Input, MenuNode_MXR_30X_EDID_DVI_In_Fmt_Input, MenuNode_EDID_DVI_In_Fmt_Format,
                MenuNode_EDID_DVI_In_Type, MenuNode_EDID_DVI_In_Fmt_Program, MenuNode_EDID_DVI_In_Type_Program});
}

Item EqualizerPreset(MenuId id, MenuId action, const char* title)
{
    // The action is made without wait text or result texts, so a preset brings no messages of its
    // own.
    return Label(id, title).Enters(Action(action).Unselectable());
}

Item MenuNode_DVI_Cable_Equal()
{
    // The numbers jump from 0 to 5, so they are input numbers and not positions in the list: the
    // second entry is input 5. As with the EDID inputs, just one of this row and the next is
    // built.
    const Item MenuNode_MXR_50X_DVI_Cable_Equal_Input =
        InputChoice(MenuId::CableEqInput, "0:All\n5:5\n6:6\n7:7\n8:8\n", Hardware::DviFlexCable);
    const Item MenuNode_MXR_30X_DVI_Cable_Equal_Input =
        InputChoice(MenuId::CableEqInput, "0:All\n5:5\n6:6\n", Hardware::NoDviFlexCable);
    const Item MenuNode_DVI_Cable_Equal_Value = Integer(MenuId::CableEqValue, "Equalization", kEqualization).Live();
    const Item MenuNode_DVI_Cable_Set_Default =
        EqualizerPreset(MenuId::CableEqDefault, MenuId::CableEqDefaultAction, "Set to Default");
    const Item MenuNode_DVI_Cable_Set_Maximum =
        EqualizerPreset(MenuId::CableEqMaximum, MenuId::CableEqMaximumAction, "Set to Maximum");
    const Item MenuNode_DVI_Cable_Set_Minimum =
        EqualizerPreset(MenuId::CableEqMinimum, MenuId::CableEqMinimumAction, "Set to Minimum");

    return SubMenu(MenuId::CableEq, "DVI Cable Equal")
        .Level("DVI CABLE EQUALIZER", {MenuNode_MXR_50X_DVI_Cable_Equal_Input, MenuNode_MXR_30X_DVI_Cable_Equal_Input,
                                       MenuNode_DVI_Cable_Equal_Value, MenuNode_DVI_Cable_Set_Default,
                                       MenuNode_DVI_Cable_Set_Maximum, MenuNode_DVI_Cable_Set_Minimum});
}

/// The engine itself acts on SEL at this question.
Item MenuNode_SystemExecMode()
{
    // The question has the same wording as the row that leads to it, but it is a separate item
    // with its own id.
    const Item MenuNode_SystemExecModeConfirm =
        Confirm(MenuId::ExecutiveModeConfirm, "Executive Mode", "<SEL>=Enable\n<ESC>=Cancel", "\nEnabled");

    return Label(MenuId::ExecutiveMode, "Executive Mode").Enters(MenuNode_SystemExecModeConfirm);
}

/// All nine on every model: the unit keeps an association for each.
Item MenuNode_FileRecall()
{
    std::vector<Item> inputs;
    // Ids are counted up from FileAssociation1, so the nine enumerators must stay consecutive and
    // in the order of the titles: "Input 1" gets FileAssociation1, "Input 8" that value plus 7,
    // and "SDI" plus 8. An enumerator inserted between them would shift the rows after it to wrong
    // ids, with no error from the compiler.
    auto id = static_cast<int>(MenuId::FileAssociation1);
    for (const char* title :
         {"Input 1", "Input 2", "Input 3", "Input 4", "Input 5", "Input 6", "Input 7", "Input 8", "SDI"})
        inputs.push_back(Integer(static_cast<MenuId>(id++), title, {.acceleration = kFewValues}).AlwaysListed());

    return SubMenu(MenuId::FileAssociation, "File Association").Level("FILE ASSOCIATION", std::move(inputs));
}

Item Thermometer(MenuId id, const char* title)
{
    // ReadOut() makes the value read-only and unselectable, so the period is what keeps it current
    // while it is displayed.
    return Float(id, title, {.step = 1.0}).ReadOut().RefreshedEvery(4s);
}

Item MenuNode_System_Temperature()
{
    // \370 is the display's degree sign.
    const Item MenuNode_System_Temperature_Value_F = Thermometer(MenuId::TemperatureF, "\n Temperature \370F");
    // An octal escape ends after three digits, so the C stays a letter. Written in hex, \xF8C
    // would be taken as one number.
    const Item MenuNode_System_Temperature_Value_C = Thermometer(MenuId::TemperatureC, " Temperature \370C");

    return SubMenu(MenuId::Temperature, "Temperature")
        .Level("SYSTEM TEMPERATURE", {MenuNode_System_Temperature_Value_F, MenuNode_System_Temperature_Value_C});
}

Item MenuNode_Diagnostics_Submenu()
{
    constexpr ActionSettings kResults = {.postDialogDelay = 1s,
                                         .successText = "DIAGNOSTICS\nResults: PASS\n\n<ESC> = Continue",
                                         .failureText = "DIAGNOSTICS\nResults: FAIL\n\n<ESC> = Continue"};
    const Item MenuNode_Diagnostics_Action =
        Action(MenuId::DiagnosticsAction, "\nTesting,\nPlease wait...", kResults).Unselectable();
    // The row's title is itself the instruction, three lines long, so the user reads that the
    // output goes off before SEL enters the action.
    const Item MenuNode_Diagnostics =
        Label(MenuId::None, "SEL = Start Tests\nOutput disabled up to\n1 minute during test")
            .Enters(MenuNode_Diagnostics_Action);

    return SubMenu(MenuId::Diagnostics, "Diagnostics").Level("DIAGNOSTICS", {MenuNode_Diagnostics});
}

} // namespace

Item MenuNode_SystemSaveConfig()
{
    // The question carries the same id as the row that enters it, so the id alone does not tell
    // the two apart.
    const Item MenuNodeConfirmSaveSystemConfig =
        Confirm(MenuId::SaveSystem, "Save System Cfg?", kSpacedYesOrNo, "\nSaving System Config...");

    return Label(MenuId::SaveSystem, "Save System State").Enters(MenuNodeConfirmSaveSystemConfig);
}

Item MenuNode_System()
{
    const Item MenuNode_VFD_Brightness = Integer(MenuId::VfdBrightness, "VFD Brightness", kBrightness).Live();

    // Rows appear in this order. The calls return complete descriptions, which Level() stores as
    // copies; no hardware is queried yet.
    return SubMenu(MenuId::System, "System")
        .Level("SYSTEM",
               {MenuNode_VFD_Brightness, MenuNode_Ethernet(), MenuNode_SerialSetup(), MenuNode_EDID_DVI_In_Fmt(),
                MenuNode_DVI_Cable_Equal(), MenuNode_SystemExecMode(), MenuNode_FileRecall(),
                MenuNode_System_Temperature(), MenuNode_Diagnostics_Submenu(), MenuNode_SystemSaveConfig()});
}

} // namespace tree
