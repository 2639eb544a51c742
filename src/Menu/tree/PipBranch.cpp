// SETUP > PIP Adjustment: the two windows of PIP mode.

#include "Menu/tree/Branches.h"

namespace tree {
namespace {

// Builds the PIP Adjustment level: the choice of window, the background, the size and position of
// the window, and the saved files. Size and position exist twice, as integers in pixels and as
// floats in percent, and the Units row decides which set is listed. The two background items come
// from the preference branch and have the same ids there, so their rules serve both places.
constexpr IntegerSettings kWindow = {.initial = 1, .acceleration = {1, 1, 1}};
// A step of 2 keeps an even size even: 640 goes to 642 and then 644.
constexpr IntegerSettings kPixelSize = {.step = 2, .acceleration = kPixelSpeeds};
// The value is hidden because the row changes width and height together, and one number cannot
// stand for both.
constexpr IntegerSettings kBothPixelSizes = {.acceleration = kPixelSpeeds, .hiddenValue = true};
constexpr FloatSettings kPercent = {.acceleration = kFineSpeeds};
// The combined percent row runs at the pixel speeds, while the single percent rows use the finer
// ones of kPercent.
constexpr FloatSettings kBothPercentSizes = {.acceleration = kPixelSpeeds, .hiddenValue = true};

Item MenuNode_PIPSetupSaveConfig()
{
    // An Integer, so that a new file number can be given; recall picks from a List instead.
    const Item MenuNode_PIPSetupSaveConfigFileNumber = Integer(MenuId::PipSaveNumber, "File Number");
    const Item MenuNode_PIPSetupSaveConfigAction = Action(MenuId::PipSaveAction, "\nSaving Pip File").Unselectable();
    const Item MenuNode_PIPSetupSaveConfigActionMenu =
        Label(MenuId::PipSaveFile, "Save File").Enters(MenuNode_PIPSetupSaveConfigAction);

    return SubMenu(MenuId::PipSaveConfig, "Save Config")
        .Level("SAVE CONFIG", {MenuNode_PIPSetupSaveConfigFileNumber, MenuNode_PIPSetupSaveConfigActionMenu});
}

Item MenuNode_PIPSetupRecallConfig()
{
    const Item MenuNode_PIPSetupRecallConfigFileNumber = List(MenuId::PipRecallNumber, "File Number", kReloaded);
    const Item MenuNodeActionPIPSetupRecall = Action(MenuId::PipRecallAction, "\nRecalling PIP File").Unselectable();
    const Item MenuNode_PIPSetupRecallConfigAction =
        Label(MenuId::PipRecallFile, "Recall File").Enters(MenuNodeActionPIPSetupRecall);
    // Built right here, as this branch has no delete menu to share the line with. Its id is not
    // that of the input files, so the two messages follow separate rules.
    const Item MenuNodeStatusNoSavedPipConfigurations =
        StatusLine(MenuId::PipNoSavedFiles, kNoSavedFiles).Unselectable();

    return SubMenu(MenuId::PipRecallConfig, "Recall Config")
        .Level("RECALL CONFIG", {MenuNode_PIPSetupRecallConfigFileNumber, MenuNode_PIPSetupRecallConfigAction,
                                 MenuNodeStatusNoSavedPipConfigurations});
}

} // namespace

Item MenuNode_PIPSetup()
{
    // With just two windows to choose from, the number starts at 1 and its speeds stay flat at 1,
    // 1, 1.
    const Item MenuNode_PIPSetupSelect = Integer(MenuId::PipSelect, "PIP", kWindow);
    const Item MenuNode_PIPSetupPGMBackground = MenuNode_Background();
    // The start level is 0 here and 12 under User Preference, though the rows have the same ids in
    // both places.
    const Item MenuNode_PIPSetupBackgroundColor_Submenu = MenuNode_Background_Color_Submenu(0);

    // Units decides which five of these ten are listed.
    const Item MenuNode_PipSetupSizeHVPix = Integer(MenuId::PipHVSizePix, "Size H/V", kBothPixelSizes).Live();
    const Item MenuNode_PIPSetupSizeHPix = Integer(MenuId::PipHSizePix, "Size H", kPixelSize).Live();
    const Item MenuNode_PIPSetupSizeVPix = Integer(MenuId::PipVSizePix, "Size V", kPixelSize).Live();
    const Item MenuNode_PIPSetupPositionHPix = Integer(MenuId::PipHPosPix, "Position H", kPixels).Live();
    const Item MenuNode_PIPSetupPositionVPix = Integer(MenuId::PipVPosPix, "Position V", kPixels).Live();
    // From here on the five pixel rows are repeated in the same order: both sizes, H size, V size,
    // H position, V position. The titles are the same too, so the ids alone tell the sets apart.
    const Item MenuNode_PipSetupSizeHVPct = Float(MenuId::PipHVSizePct, "Size H/V", kBothPercentSizes).Live();
    const Item MenuNode_PIPSetupSizeHPct = Float(MenuId::PipHSizePct, "Size H", kPercent).Live();
    const Item MenuNode_PIPSetupSizeVPct = Float(MenuId::PipVSizePct, "Size V", kPercent).Live();
    const Item MenuNode_PIPSetupPositionHPct = Float(MenuId::PipHPosPct, "Position H", kPercent).Live();
    const Item MenuNode_PIPSetupPositionVPct = Float(MenuId::PipVPosPct, "Position V", kPercent).Live();

    // Fullscreen and Reset pass nothing but an id to their actions: no wait text, unlike the file
    // actions of this branch.
    const Item MenuNode_PIPSetupFullScreen =
        Label(MenuId::PipFullScreen, "Fullscreen").Enters(Action(MenuId::PipFullScreenAction));
    const Item MenuNode_PIPSetupUnitMode = List(MenuId::PipUnits, "Units");
    const Item MenuNode_PIPSetupReset = Label(MenuId::PipReset, "Reset").Enters(Action(MenuId::PipResetAction));

    // All ten size and position rows must go in. The tree stays as built when the user switches
    // Units, so a row left out here could not appear later.
    return SubMenu(MenuId::PipSetup, "PIP Adjustment")
        .Level("PIP ADJUSTMENT",
               {MenuNode_PIPSetupSelect, MenuNode_PIPSetupPGMBackground, MenuNode_PIPSetupBackgroundColor_Submenu,
                MenuNode_PipSetupSizeHVPix, MenuNode_PIPSetupSizeHPix, MenuNode_PIPSetupSizeVPix,
                MenuNode_PIPSetupPositionHPix, MenuNode_PIPSetupPositionVPix, MenuNode_PipSetupSizeHVPct,
                MenuNode_PIPSetupSizeHPct, MenuNode_PIPSetupSizeVPct, MenuNode_PIPSetupPositionHPct,
                MenuNode_PIPSetupPositionVPct, MenuNode_PIPSetupFullScreen, MenuNode_PIPSetupUnitMode,
                MenuNode_PIPSetupSaveConfig(), MenuNode_PIPSetupRecallConfig(), MenuNode_PIPSetupReset});
}

} // namespace tree
