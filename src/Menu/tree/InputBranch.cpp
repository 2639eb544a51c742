// SETUP > Input: the input on the adjusted path.

#include "Menu/tree/Branches.h"

namespace tree {
namespace {

// Builds the Input level and its submenus from the leaves up. Each function makes its rows as
// items and joins them with SubMenu and Level, and MenuNode_Input sets the finished submenus among
// its own rows. Number settings used by several rows are constants, so one change reaches each row
// that names them. An operation such as a save or a recall is a label that enters an action, and
// the two have separate ids; resetting the configuration instead enters a confirmation under the
// label's own id.
constexpr FloatSettings kRatio = {.initial = 1.0, .digits = 3, .step = 0.001, .acceleration = kFineSpeeds};
constexpr FloatSettings kGain = {.initial = 100.0, .percentSign = true, .acceleration = kFineSpeeds};
// Fields left out keep the defaults of FloatSettings, so unlike kGain this gives no start value.
// The fields that are named must follow the order in which the struct declares them.
constexpr FloatSettings kTrim = {.percentSign = true, .acceleration = kFineSpeeds};
constexpr IntegerSettings kSize = {.acceleration = kPixelSpeeds, .evenOnly = true};
// Differs from kSize in hiding the value: one row works on both sizes, and a single number could
// not show two that differ.
constexpr IntegerSettings kBothSizes = {.acceleration = kPixelSpeeds, .evenOnly = true, .hiddenValue = true};
constexpr IntegerSettings kPhase = {.acceleration = {2, 2, 3}};
// The speeds for saturation and hue rise far more steeply than those for the phases: the last
// entry is 24 here and 3 there.
constexpr IntegerSettings kChroma = {.acceleration = {6, 12, 24}};
// The start value is a multiple of the step, 16 times 8, so whole steps stay on multiples of 8:
// 128, 136, 144.
constexpr IntegerSettings kMillivolts = {.initial = 128, .step = 8, .acceleration = {2, 4, 8}};

// Sizing and timing share this wording but pass their own pairs of ids, so each level keeps its
// own rules. The first id is for the row, the second for the action behind it; both are of type
// MenuId, so a swapped pair still compiles.
Item AutoConfig(MenuId id, MenuId action)
{
    return Label(id, "Auto Config").Enters(Action(action, "Wait...").Unselectable());
}

/// `header` is that of the level, so that it stays on the screen while the values are reset.
Item ResetAll(MenuId id, MenuId action, const char* header, const char* waitText = nullptr)
{
    // Sizing and timing leave the wait text null, while the two color balance resets pass one.
    return Label(id, "Reset All").Enters(Action(action, waitText).Header(header));
}

Item MenuNode_Input_Aspect_Ratio()
{
    // One constant serves the level and the reset action, so the two headers cannot drift apart.
    constexpr const char* kHeader = "INPUT ASPECT RATIO";
    const Item MenuNode_AspectRatioMode = List(MenuId::AspectRatioMode, "Aspect Ratio", kReloaded).Live();
    // With three digits and a step of 0.001, one step moves the last digit shown: 1.000 becomes
    // 1.001.
    const Item MenuNode_AspectRatioValue = Float(MenuId::AspectRatioValue, "Ratio", kRatio).Live();
    const Item MenuNodeAction_InputAspectRatioReset = Action(MenuId::AspectRatioResetAction).Header(kHeader);
    // Written out in full because ResetAll fixes the title to "Reset All", and this row needs
    // another one.
    const Item MenuNode_AspectRatioReset =
        Label(MenuId::AspectRatioReset, "Reset Aspect Ratio").Enters(MenuNodeAction_InputAspectRatioReset);

    return SubMenu(MenuId::AspectRatio, "Aspect Ratio")
        .Level(kHeader, {MenuNode_AspectRatioMode, MenuNode_AspectRatioValue, MenuNode_AspectRatioReset});
}

Item MenuNode_Input_Image_adjust()
{
    constexpr const char* kHeader = "SIZING ADJUST";
    const Item MenuNode_ImageAdjust_AutoConfig = AutoConfig(MenuId::SizingAutoConfig, MenuId::SizingAutoConfigAction);
    const Item MenuNode_Input_ImageAdjust_InputFillMode = List(MenuId::FillMode, "Input Fill");
    // H Size and V Size use the same settings, so a change to kSize, such as dropping the
    // even-only limit, affects both.
    const Item MenuNode_Input_ImageAdjust_HSize = Integer(MenuId::HSize, "H Size", kSize).Live();
    const Item MenuNode_Input_ImageAdjust_VSize = Integer(MenuId::VSize, "V Size", kSize).Live();
    const Item MenuNode_Input_ImageAdjust_HVSize = Integer(MenuId::HVSize, "H/V Size", kBothSizes).Live();
    // The two position rows here use the ids HPan and VPan. HPosition and VPosition belong to
    // Timing Adjust, and using them here would compile but tie the rows to the rules of the other
    // level.
    const Item MenuNode_Input_ImageAdjust_HPosition = Integer(MenuId::HPan, "H Pos", kPixels).Live();
    const Item MenuNode_Input_ImageAdjust_VPosition = Integer(MenuId::VPan, "V Pos", kPixels).Live();
    const Item MenuNode_SizingAdjustResetAll = ResetAll(MenuId::SizingReset, MenuId::SizingResetAction, kHeader);

    return SubMenu(MenuId::SizingAdjust, "Sizing Adjust")
        .Level(kHeader, {MenuNode_ImageAdjust_AutoConfig, MenuNode_Input_ImageAdjust_InputFillMode,
                         MenuNode_Input_ImageAdjust_HSize, MenuNode_Input_ImageAdjust_VSize,
                         MenuNode_Input_ImageAdjust_HVSize, MenuNode_Input_ImageAdjust_HPosition,
                         MenuNode_Input_ImageAdjust_VPosition, MenuNode_SizingAdjustResetAll});
}

Item MenuNode_InputTimingAdjust()
{
    constexpr const char* kHeader = "TIMING ADJUST";
    const Item MenuNode_TimingAdjust_AutoConfig = AutoConfig(MenuId::TimingAutoConfig, MenuId::TimingAutoConfigAction);
    const Item MenuNode_InputSampling = List(MenuId::Sampling, "1:1 Sample");
    // AlwaysListed sets the two phase rows apart from the other rows of this level, whose listing
    // is left to the rules of their ids.
    const Item MenuNode_InputTimingSamplePhase_A = Integer(MenuId::PhaseA, "Phase A", kPhase).Live().AlwaysListed();
    const Item MenuNode_InputTimingSamplePhase_B = Integer(MenuId::PhaseB, "Phase B", kPhase).Live().AlwaysListed();
    const Item MenuNode_InputTimingHTotal = Integer(MenuId::HTotal, "H Total", kPixels).Live();
    const Item MenuNode_InputTimingHPosition = Integer(MenuId::HPosition, "H Position", kPixels).Live();
    const Item MenuNode_InputTimingHActive = Integer(MenuId::HActive, "H Active", kPixels).Live();
    // V Total is for display, so it takes neither number settings nor Live, while H Total above
    // can be adjusted.
    const Item MenuNode_InputTimingVTotal = Integer(MenuId::VTotal, "V Total").ReadOnly();
    const Item MenuNode_InputTimingVPosition = Integer(MenuId::VPosition, "V Position", kPixels).Live();
    const Item MenuNode_InputTimingVActive = Integer(MenuId::VActive, "V Active", kPixels).Live();
    // The variable speaks of image adjust, but the ids and the header make this the reset of the
    // timing level. The one for sizing is built in MenuNode_Input_Image_adjust.
    const Item MenuNode_ImageAdjustResetAll = ResetAll(MenuId::TimingReset, MenuId::TimingResetAction, kHeader);

    return SubMenu(MenuId::TimingAdjust, "Timing Adjust")
        .Level(kHeader, {MenuNode_TimingAdjust_AutoConfig, MenuNode_InputSampling, MenuNode_InputTimingSamplePhase_A,
                         MenuNode_InputTimingSamplePhase_B, MenuNode_InputTimingHTotal, MenuNode_InputTimingHPosition,
                         MenuNode_InputTimingHActive, MenuNode_InputTimingVTotal, MenuNode_InputTimingVPosition,
                         MenuNode_InputTimingVActive, MenuNode_ImageAdjustResetAll});
}

/// The colour space decides which are listed: the six RGB rows or the other two, each with its own reset.
Item MenuNode_ColorBalance()
{
    constexpr const char* kHeader = "COLOR BALANCE";
    // Both resets show this text and the same header. Their ids differ, as one belongs to the RGB
    // rows and the other to saturation and hue.
    constexpr const char* kWait = "Resetting All...";
    // The six RGB rows share kTrim, so contrast and brightness of each colour move at the same
    // speeds and show a percent sign.
    const Item MenuNode_ColorBalRedContrast = Float(MenuId::RedContrast, "Red Contrast", kTrim).Live();
    const Item MenuNode_ColorBalRedBrightness = Float(MenuId::RedBrightness, "Red Brightness", kTrim).Live();
    const Item MenuNode_ColorBalGreenContrast = Float(MenuId::GreenContrast, "Green Contrast", kTrim).Live();
    const Item MenuNode_ColorBalGreenBrightness = Float(MenuId::GreenBrightness, "Green Brightness", kTrim).Live();
    const Item MenuNode_ColorBalBlueContrast = Float(MenuId::BlueContrast, "Blue Contrast", kTrim).Live();
    const Item MenuNode_ColorBalBlueBrightness = Float(MenuId::BlueBrightness, "Blue Brightness", kTrim).Live();
    const Item MenuNode_InputColorBalSaturation = Integer(MenuId::Saturation, "Saturation", kChroma).Live();
    const Item MenuNode_InputColorBalHue = Integer(MenuId::Hue, "Hue", kChroma).Live();
    const Item MenuNode_ResetAllRGB = ResetAll(MenuId::RgbReset, MenuId::RgbResetAction, kHeader, kWait);
    const Item MenuNode_ResetAllHSB =
        ResetAll(MenuId::HueSaturationReset, MenuId::HueSaturationResetAction, kHeader, kWait);

    // Both groups go into the level, although one of them is listed at a time. The tree is built
    // once, and the colour space can change afterwards.
    return SubMenu(MenuId::ColorBalance, "Color Balance")
        .Level(kHeader, {MenuNode_ColorBalRedContrast, MenuNode_ColorBalRedBrightness, MenuNode_ColorBalGreenContrast,
                         MenuNode_ColorBalGreenBrightness, MenuNode_ColorBalBlueContrast,
                         MenuNode_ColorBalBlueBrightness, MenuNode_InputColorBalSaturation, MenuNode_InputColorBalHue,
                         MenuNode_ResetAllRGB, MenuNode_ResetAllHSB});
}

Item MenuNode_Processing()
{
    // The settings are given in place because no other row shares them; "N/A" stands in when there
    // is no value to show.
    const Item MenuNode_SyncSelect = List(MenuId::SyncSelect, "Sync Sel", {.noValueText = "N/A"});
    const Item MenuNode_PulldownComp = Boolean(MenuId::PulldownComp, "Pulldown Comp").Live();
    const Item MenuNode_SyncSlice = Integer(MenuId::SyncSlice, "Sync Slice mV", kMillivolts).Live();

    return SubMenu(MenuId::Processing, "Processing")
        .Level("PROCESSING", {MenuNode_SyncSelect, MenuNode_PulldownComp, MenuNode_SyncSlice});
}

Item MenuNode_InputSaveConfig()
{
    // The failure text brings its own line breaks and tells the user which key leads on, so it has
    // to change if that key does.
    constexpr ActionSettings kResults = {
        .postDialogDelay = 1s, .failureText = "Invalid input timing\nInput file not saved\n<ESC> = Continue\n\n"};
    // Saving must be able to name a file that does not exist yet, so the number is an Integer.
    // Recall and delete choose theirs from a List.
    const Item MenuNode_InputSaveConfigFileNumber = Integer(MenuId::InputSaveNumber, "File Number");
    const Item MenuNodeActionSaveInputConfig =
        Action(MenuId::InputSaveAction, "\nSaving Input File", kResults).Unselectable();
    // The user selects this label, and the label enters the action; the action itself is not a row
    // of the level.
    const Item MenuNode_InputSaveConfigAction =
        Label(MenuId::InputSaveFile, "Save File").Enters(MenuNodeActionSaveInputConfig);

    return SubMenu(MenuId::InputSaveConfig, "Save Config")
        .Level("SAVE CONFIG", {MenuNode_InputSaveConfigFileNumber, MenuNode_InputSaveConfigAction});
}

Item MenuNode_InputResetConfig()
{
    // The question has the same id as the label that enters it, so the rules of that id must serve
    // both. The spaces in the last text centre its two lines by hand and need adjusting when the
    // words change.
    const Item MenuNodeConfirmResetInputConfig =
        Confirm(MenuId::InputResetConfig, "Reset Input Cfg?", kSpacedYesOrNo, "\n   Resetting Input\n       Config");

    return Label(MenuId::InputResetConfig, "Reset Config").Enters(MenuNodeConfirmResetInputConfig);
}

// Recall and delete both end with this line under one id, so a rule for it takes effect in both
// levels.
Item MenuNodeStatusNoSavedConfigurations()
{
    return StatusLine(MenuId::InputNoSavedFiles, kNoSavedFiles).Unselectable();
}

Item MenuNode_InputRecallConfig()
{
    const Item MenuNode_InputRecallConfigFileNumber = List(MenuId::InputRecallNumber, "File Number", kReloaded);
    const Item MenuNodeActionRecallInputConfig =
        Action(MenuId::InputRecallAction, "\nRecalling Input File").Unselectable();
    const Item MenuNode_InputRecallConfigAction =
        Label(MenuId::InputRecallFile, "Recall File").Enters(MenuNodeActionRecallInputConfig);

    // The file rows and the message about missing files are all built. Which of them appear is
    // settled later by their rules, so files can come and go without a new tree.
    return SubMenu(MenuId::InputRecallConfig, "Recall Config")
        .Level("RECALL CONFIG", {MenuNode_InputRecallConfigFileNumber, MenuNode_InputRecallConfigAction,
                                 MenuNodeStatusNoSavedConfigurations()});
}

Item MenuNode_InputDeleteConfig()
{
    // The number has its own id, separate from that of Recall Config, so each level has its own
    // rules for the choice.
    const Item MenuNode_InputDeleteConfigFileNumber = List(MenuId::InputDeleteNumber, "File Number", kReloaded);
    const Item MenuNodeActionDeleteInputConfig =
        Action(MenuId::InputDeleteAction, "\nDeleting Input File").Unselectable();
    const Item MenuNode_InputDeleteConfigAction =
        Label(MenuId::InputDeleteFile, "Delete File").Enters(MenuNodeActionDeleteInputConfig);

    return SubMenu(MenuId::InputDeleteConfig, "Delete Config")
        .Level("DELETE CONFIG", {MenuNode_InputDeleteConfigFileNumber, MenuNode_InputDeleteConfigAction,
                                 MenuNodeStatusNoSavedConfigurations()});
}

} // namespace

Item MenuNode_Input()
{
    // There is no title; the row shows the format itself, or "Invalid Signal" when there is no
    // value.
    const Item MenuNode_In_Format = List(MenuId::InputFormat, nullptr, {.noValueText = "Invalid Signal"});
    // The rest of the branch deals with the input on the path chosen here, which is why this row
    // stands near the top.
    const Item MenuNode_AdjustOnPath = List(MenuId::AdjustPath, "Adjust On", kReloaded);
    // With wrapAround the choice runs on from the last type to the first.
    const Item MenuNode_InputType = List(MenuId::InputType, "Type", {.wrapAround = true});
    // The colour space also decides which rows Color Balance lists, so its rule and theirs have to
    // agree on the RGB case.
    const Item MenuNode_InputColorSpace = List(MenuId::ColorSpace, "Colorspace");
    const Item MenuNode_InputAutoAcquireMode = Boolean(MenuId::InputAutoAcquire, "Auto Acquire");
    // Contrast and brightness share kGain and start at 100 %, unlike the trims for single colours
    // in Color Balance.
    const Item MenuNode_InputContrast = Float(MenuId::Contrast, "Contrast", kGain).Live();
    const Item MenuNode_InputBrightness = Float(MenuId::Brightness, "Brightness", kGain).Live();

    // The submenus are built in place so that the list reads in row order. Moving a call moves its
    // whole submenu and leaves the ids as they are.
    return SubMenu(MenuId::Input, "Input")
        .Level("INPUT", {MenuNode_In_Format, MenuNode_AdjustOnPath, MenuNode_InputType, MenuNode_InputColorSpace,
                         MenuNode_InputAutoAcquireMode, MenuNode_Input_Aspect_Ratio(), MenuNode_Input_Image_adjust(),
                         MenuNode_InputTimingAdjust(), MenuNode_InputContrast, MenuNode_InputBrightness,
                         MenuNode_ColorBalance(), MenuNode_Processing(), MenuNode_InputSaveConfig(),
                         MenuNode_InputResetConfig(), MenuNode_InputRecallConfig(), MenuNode_InputDeleteConfig()});
}

} // namespace tree
