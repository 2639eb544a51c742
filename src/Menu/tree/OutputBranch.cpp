// SETUP > Output: the program and the preview output.

#include "Menu/tree/Branches.h"

namespace tree {
namespace {

// Builds the Output level with its two submenus, one for the program output and one for the
// preview. Both are put together from the same helpers, which take the ids of one output and
// return its test pattern, sync and save items. The layout is thus written once, while each output
// keeps its own ids and with them its own rules.
constexpr FloatSettings kGamma = {.acceleration = {2, 4, 6}};

// The ids come in the order submenu, mode, type, raster box. All four have the type MenuId, so the
// compiler does not notice a wrong order.
Item TestPattern(MenuId id, MenuId mode, MenuId type, MenuId rasterBox)
{
    const Item MenuNode_TestPatternMode = Boolean(mode, "Mode").Live();
    const Item MenuNode_TestPatternType = List(type, "Type").Live();
    const Item MenuNode_TestPatternRasterBox = Boolean(rasterBox, "Raster Box").Live();

    return SubMenu(id, "Test Pattern")
        .Level("TEST PATTERN", {MenuNode_TestPatternMode, MenuNode_TestPatternType, MenuNode_TestPatternRasterBox});
}

Item SyncSettings(MenuId id, MenuId analog, const char* analogTitle, MenuId dvi)
{
    // The title of the analog row comes from the caller: "HD-15 Sync" for the program output and
    // "Analog Sync" for the preview. The DVI row reads the same for both.
    const Item MenuNode_OutputAnalogSync = List(analog, analogTitle);
    const Item MenuNode_OutputDVISync = List(dvi, "DVI Sync");

    return SubMenu(id, "Sync Settings").Level("OUT SYNC SETTINGS", {MenuNode_OutputAnalogSync, MenuNode_OutputDVISync});
}

// Returns a label and not a submenu: an output has no file number to choose, so the row enters the
// action at once.
Item SaveConfig(MenuId id, MenuId action, const char* waitText)
{
    return Label(id, "Save Config").Enters(Action(action, waitText).Unselectable());
}

Item MenuNode_OutputMain()
{
    const Item MenuNode_Out_Format = List(MenuId::ProgramFormat, nullptr);
    const Item MenuNode_TestPattern = TestPattern(MenuId::ProgramTestPattern, MenuId::ProgramTestPatternMode,
                                                  MenuId::ProgramTestPatternType, MenuId::ProgramRasterBox);
    const Item MenuNode_OutputSyncSetup =
        SyncSettings(MenuId::ProgramSync, MenuId::ProgramAnalogSync, "HD-15 Sync", MenuId::ProgramDviSync);
    // Needs ties the row to the hardware when the tree is built. The Preview submenu takes the
    // other way: it is built on every unit and its rule decides whether it is listed.
    const Item MenuNode_OutputSDIType = List(MenuId::SdiType, "SDI Type", kReloaded).Needs(Hardware::Sdi3GOutput);
    const Item MenuNode_OutputGamma = Float(MenuId::OutputGamma, "Gamma", kGamma).Live();
    const Item MenuNode_OutputSaveConfig =
        SaveConfig(MenuId::ProgramSaveConfig, MenuId::ProgramSaveAction, "\nSaving Output Config");

    return SubMenu(MenuId::ProgramOutput, "Main")
        .Level("OUTPUT MAIN", {MenuNode_Out_Format, MenuNode_TestPattern, MenuNode_OutputSyncSetup,
                               MenuNode_OutputSDIType, MenuNode_OutputGamma, MenuNode_OutputSaveConfig});
}

/// Built on every unit: its rule lists it only with the preview mezzanine.
Item MenuNode_SourcePreview()
{
    // The preview has a source to choose, which the program output lacks; in return it has no SDI
    // type and no gamma.
    const Item MenuNode_SourcePreviewInput = List(MenuId::PreviewSource, "Output Src", kReloaded);
    const Item MenuNode_Source_Preview_Out_Format = List(MenuId::PreviewFormat, nullptr);
    const Item MenuNode_SourcePreviewTestPattern =
        TestPattern(MenuId::PreviewTestPattern, MenuId::PreviewTestPatternMode, MenuId::PreviewTestPatternType,
                    MenuId::PreviewRasterBox);
    const Item MenuNode_SourcePreviewOutputSyncSetup =
        SyncSettings(MenuId::PreviewSync, MenuId::PreviewAnalogSync, "Analog Sync", MenuId::PreviewDviSync);
    const Item MenuNode_SourcePreviewSaveConfig =
        SaveConfig(MenuId::PreviewSaveConfig, MenuId::PreviewSaveAction, "\nSaving Preview Config");

    return SubMenu(MenuId::PreviewOutput, "Preview")
        .Level("OUTPUT PREVIEW",
               {MenuNode_SourcePreviewInput, MenuNode_Source_Preview_Out_Format, MenuNode_SourcePreviewTestPattern,
                MenuNode_SourcePreviewOutputSyncSetup, MenuNode_SourcePreviewSaveConfig});
}

} // namespace

Item MenuNode_Output()
{
    // Both submenus are passed without a Needs condition here, so nothing at this level depends on
    // the hardware at build time.
    return SubMenu(MenuId::Output, "Output").Level("OUTPUT", {MenuNode_OutputMain(), MenuNode_SourcePreview()});
}

} // namespace tree
