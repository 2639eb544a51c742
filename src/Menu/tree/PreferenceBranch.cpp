// SETUP > User Preference: how the unit switches, and HDCP.

#include "Menu/tree/Branches.h"

namespace tree {
namespace {

// Builds the User Preference level and its HDCP submenu, and defines the two background builders
// that the PIP branch calls as well. HDCP has a switch for each connector and, one level further
// down, a status line for each, split into inputs and outputs. Switch and status of the same
// connector have different ids but name the same hardware condition.
constexpr FloatSettings kSeconds = {.initial = 1.0, .acceleration = kFewValues};
// Serves the User Preference copy of the colour submenu; the PIP branch passes its own start
// level.
constexpr int kInitialColorLevel = 12;

// The default, Hardware::Any, lets the callers for inputs 5 and 6 and for the program output leave
// the condition out.
Item HdcpSwitch(MenuId id, const char* title, Hardware hardware = Hardware::Any)
{
    return Boolean(id, title, kInitiallyOn).Needs(hardware);
}

/// A level without a cursor gets no indent, so the titles bring their own.
Item HdcpStatus(MenuId id, const char* title, Hardware hardware = Hardware::Any)
{
    // A List gives the state as one of several texts, and ReadOut makes it a line to read and not
    // a choice.
    return List(id, title, kReloaded).ReadOut().Needs(hardware);
}

Item MenuNode_HDCPInputStatusSubMenu()
{
    const Item MenuNode_HDCPStatusInput5 = HdcpStatus(MenuId::HdcpStatusInput5, "  In 5(DVI-I)");
    const Item MenuNode_HDCPStatusInput6 = HdcpStatus(MenuId::HdcpStatusInput6, "  In 6(DVI-I)");
    // Inputs 7 and 8 need the flex cable here and at their switches in MenuNode_HDCPSubMenu.
    // Change both places together, or a unit could show a status without a switch.
    const Item MenuNode_HDCPStatusInput7 =
        HdcpStatus(MenuId::HdcpStatusInput7, "  In 7(DVI-I)", Hardware::DviFlexCable);
    const Item MenuNode_HDCPStatusInput8 =
        HdcpStatus(MenuId::HdcpStatusInput8, "  In 8(DVI-I)", Hardware::DviFlexCable);

    return SubMenu(MenuId::HdcpInputStatus, "Input Status")
        .Level("IN HDCP STATUS", {MenuNode_HDCPStatusInput5, MenuNode_HDCPStatusInput6, MenuNode_HDCPStatusInput7,
                                  MenuNode_HDCPStatusInput8});
}

Item MenuNode_HDCPOutputStatusSubMenu()
{
    const Item MenuNode_HDCPStatusOutputProgram = HdcpStatus(MenuId::HdcpStatusProgram, "  Out Pgm(DVI-I)");
    // On a unit without the preview mezzanine the level shrinks to the program line.
    const Item MenuNode_HDCPStatusOutputPreview =
        HdcpStatus(MenuId::HdcpStatusPreview, "  Out Pvw(DVI-I)", Hardware::PreviewMezz);

    return SubMenu(MenuId::HdcpOutputStatus, "Output Status")
        .Level("OUT HDCP STATUS", {MenuNode_HDCPStatusOutputProgram, MenuNode_HDCPStatusOutputPreview});
}

Item MenuNode_HDCPSubMenu()
{
    // These titles have no leading spaces, unlike those of the status lines, because this level
    // has a cursor and so gets its indent.
    const Item MenuNode_HDCPInput5 = HdcpSwitch(MenuId::HdcpInput5, "In 5(DVI-I)");
    const Item MenuNode_HDCPInput6 = HdcpSwitch(MenuId::HdcpInput6, "In 6(DVI-I)");
    const Item MenuNode_HDCPInput7 = HdcpSwitch(MenuId::HdcpInput7, "In 7(DVI-I)", Hardware::DviFlexCable);
    const Item MenuNode_HDCPInput8 = HdcpSwitch(MenuId::HdcpInput8, "In 8(DVI-I)", Hardware::DviFlexCable);
    const Item MenuNode_HDCPOutputProgram = HdcpSwitch(MenuId::HdcpProgram, "Out Pgm(DVI-I)");
    const Item MenuNode_HDCPOutputPreview = HdcpSwitch(MenuId::HdcpPreview, "Out Pvw(DVI-I)", Hardware::PreviewMezz);

    // With neither flex cable nor preview mezzanine, five of the eight rows remain: inputs 5 and
    // 6, the program output and the two status submenus.
    return SubMenu(MenuId::Hdcp, "HDCP")
        .Level("HDCP", {MenuNode_HDCPInput5, MenuNode_HDCPInput6, MenuNode_HDCPInput7, MenuNode_HDCPInput8,
                        MenuNode_HDCPOutputProgram, MenuNode_HDCPOutputPreview, MenuNode_HDCPInputStatusSubMenu(),
                        MenuNode_HDCPOutputStatusSubMenu()});
}

} // namespace

// Outside the unnamed namespace, as the PIP branch calls it too. Each call makes a new item, but
// the id is the same, so both rows follow one set of rules.
Item MenuNode_Background()
{
    return List(MenuId::ProgramBackground, "Pgm Background", kReloaded);
}

Item MenuNode_Background_Color_Submenu(int initialLevel)
{
    // Red, green and blue start at the same level, which gives a neutral colour: 12, 12, 12 is a
    // grey and 0, 0, 0 is black. The settings depend on the argument, so they cannot be a
    // constexpr at the top like the others.
    const IntegerSettings level = {.initial = initialLevel, .acceleration = kFewValues};
    const Item MenuNode_Background_Red = Integer(MenuId::BackgroundRed, "Red", level).Live();
    const Item MenuNode_Background_Green = Integer(MenuId::BackgroundGreen, "Green", level).Live();
    const Item MenuNode_Background_Blue = Integer(MenuId::BackgroundBlue, "Blue", level).Live();
    // A single action covers the three colours, so it has one id and no row has a reset of its
    // own.
    const Item MenuNode_ResetAllBackgroundRGB =
        Label(MenuId::BackgroundReset, "Reset All").Enters(Action(MenuId::BackgroundResetAction));

    return SubMenu(MenuId::BackgroundColor, "Background Color")
        .Level("BACKGROUND COLOR", {MenuNode_Background_Red, MenuNode_Background_Green, MenuNode_Background_Blue,
                                    MenuNode_ResetAllBackgroundRGB});
}

Item MenuNode_UserPreference()
{
    const Item MenuNode_TransTime = Float(MenuId::TransitionTime, "Trans Time", kSeconds).Live();
    const Item MenuNode_AutoAcquire = List(MenuId::AutoAcquire, "Auto Acquire");
    // The two automatic input settings start switched on, as do Menu Context and the HDCP
    // switches.
    const Item MenuNode_AutoInputConfig = Boolean(MenuId::AutoInputConfig, "Auto Input Cfg.", kInitiallyOn);
    const Item MenuNode_AutoInputSave = Boolean(MenuId::AutoInputSave, "Auto Input Save", kInitiallyOn);
    const Item MenuNode_OutputDisplayMode = List(MenuId::OutputMode, "Output Mode");
    // The preview background needs the mezzanine, while the program background beside it is built
    // on every unit.
    const Item MenuNode_PvwBackground =
        List(MenuId::PreviewBackground, "Pvw Background", kReloaded).Needs(Hardware::PreviewMezz);
    const Item MenuNode_AutoTakeMode = List(MenuId::AutoTake, "Auto Take", kReloaded);
    const Item MenuNode_MenuContext = Boolean(MenuId::MenuContext, "Menu Context", kInitiallyOn);
    const Item MenuNode_UserPrefSystemSaveConfig = MenuNode_SystemSaveConfig();

    // The shared items are built in place among the branch's own rows. The save item comes last,
    // below the settings, as it does in the Remote Control menu.
    return SubMenu(MenuId::UserPreference, "User Preference")
        .Level("USER PREFERENCE",
               {MenuNode_TransTime, MenuNode_AutoAcquire, MenuNode_AutoInputConfig, MenuNode_AutoInputSave,
                MenuNode_OutputDisplayMode, MenuNode_Background(), MenuNode_PvwBackground,
                MenuNode_Background_Color_Submenu(kInitialColorLevel), MenuNode_HDCPSubMenu(), MenuNode_AutoTakeMode,
                MenuNode_MenuContext, MenuNode_UserPrefSystemSaveConfig});
}

} // namespace tree
