#include "settings/tag_util.h"

#include "common/VideoTypes.h"

#include <iterator>

namespace {

constexpr const char* VideoFormatTags[] = {
    "VideoFormat",   "Name",        "HFreq",          "HSync",      "HActive",         "HFP",          "HTotal",
    "VFreq",         "VSync",       "VActive",        "VFP",        "VTotal",          "PixelClk",     "HSyncPolarity",
    "VSyncPolarity", "AspectRatio", "InterlacedFlag", "FormatType", "VideoFormatEnum", "StandardFrom", "StandardNum"};
static_assert(std::size(VideoFormatTags) == ToInt(eVideoFormatTag::StandardNum) + 1);

constexpr const char* InputSettingsTags[] = {"InputSettings", "Saved",         "EDID",           "IRes",
                                             "Brightness",    "BrightnessRed", "BrightnessBlue", "BrightnessGreen",
                                             "Contrast",      "ContrastRed",   "ContrastBlue",   "ContrastGreen",
                                             "Hue",           "Saturation",    "ColorSpace",     "SyncType",
                                             "SyncSlice",     "PhaseOffsetA",  "PhaseOffsetB",   "Type",
                                             "SampleMode",    "AspectRatio",   "PCompMode",      "HCrop",
                                             "VCrop",         "HPan",          "VPan",           "EDIDType",
                                             "AutoAcqMode",   "InputFillMode"};
static_assert(std::size(InputSettingsTags) == ToInt(eInputSettingsTag::InputFillMode) + 1);

constexpr const char* OutputSettingsTags[] = {"OutputSettings",   "Saved",           "ORes",        "RasterMode",
                                              "TestPatternMode",  "TestPatternType", "OutputGamma", "DVIOutputSync",
                                              "AnalogOutputSync", "SDI3GType"};
static_assert(std::size(OutputSettingsTags) == ToInt(eOutputSettingsTag::SDI3GType) + 1);

constexpr const char* PipSettingsTags[] = {"PipSettings", "Saved", "InputSource", "HSize", "VSize", "HPos", "VPos"};
static_assert(std::size(PipSettingsTags) == ToInt(ePipSettingsTag::VPos) + 1);

} // namespace

const char* GetVFTag(eVideoFormatTag tag)
{
    return VideoFormatTags[ToInt(tag)];
}

const char* GetISTag(eInputSettingsTag tag)
{
    return InputSettingsTags[ToInt(tag)];
}

const char* GetOSTag(eOutputSettingsTag tag)
{
    return OutputSettingsTags[ToInt(tag)];
}

const char* GetPipTag(ePipSettingsTag tag)
{
    return PipSettingsTags[ToInt(tag)];
}
