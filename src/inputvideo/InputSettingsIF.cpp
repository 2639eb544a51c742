/*
 * Holds a working copy of the settings and format for each destination, filled at first from the
 * stored values of the program and preview inputs. Changes arrive as whole settings, as a format
 * or as single values, and stay in memory. The signal type is held twice, in the settings and in
 * an atomic beside them, so whatever writes one must write the other. Comparing and printing read
 * the same slots and rely on the format pointer never being null.
 */
#include "inputvideo/InputSettingsIF.h"

#include "input/Input.h"
#include "input/InputManager.h"
#include "util/SysPrint.h"

#include <cstdio>
#include <tuple>

namespace {

/// The settings without those that do not show in the picture, or that belong to a path.
tag_sInputSettings PictureSettings(tag_sInputSettings settings)
{
    // `settings` is a copy, so the live values are not touched. Any field that is not reset here
    // can still make the two destinations differ.
    settings.IRes.clear();
    settings.PhaseOffsetA = 0;
    settings.PhaseOffsetB = 0;
    settings.EDIDType = {};
    settings.AutoAcqMode = 0;
    return settings;
}

// The format's name and horizontal frequency are left out, so two formats that differ only in
// these count as equal.
auto SizeAndPosition(const VideoFormat& format)
{
    return std::tuple(format.FormatGetHorActivePixels(), format.FormatGetHorTotalPixels(),
                      format.FormatGetHorPositionPixels(), format.FormatGetVertActiveLines(),
                      format.FormatGetVertPositionLines());
}

} // namespace

// The first call runs the constructor, which uses the program and preview inputs unchecked, so the
// input manager must have both by then.
InputSettingsIF* GetInputSettingsIF()
{
    static auto* const instance = new InputSettingsIF;
    return instance;
}

InputSettingsIF::InputSettingsIF()
{
    const auto fill = [this](eDest_tag dest, const Input* input) {
        // Runs before the format is copied, but neither depends on the other. An input without a
        // format leaves the slot's default one in place.
        UpdateInputSettings(input->Retrieve(), dest);
        UpdateVideoFormat(input->GetVideoFormat(), dest);
    };
    fill(eDest_tag::A, GetInputManager()->GetProgramInput());
    fill(eDest_tag::B, GetInputManager()->GetPreviewInput());
}

void InputSettingsIF::UpdateInputSettings(const tag_sInputSettings& settings, eDest_tag dest)
{
    Of(dest) = settings;
    // GetType() reads only this atomic copy, and would go on giving the old type without this
    // line.
    SlotOf(dest).type = settings.Type;
}

void InputSettingsIF::SetType(eInputTypes type, eDest_tag dest)
{
    Of(dest).Type = type;
    SlotOf(dest).type = type;
}

void InputSettingsIF::UpdateVideoFormat(const VideoFormat* format, eDest_tag dest)
{
    // Assigns into the existing object, so pointers from GetVideoFormat() stay valid and see the
    // new values.
    if (format)
        *SlotOf(dest).format = *format;
    else
        DebugPrintf("InputSettingsIF::UpdateVideoFormat scaler dest has invalid VideoFormat passed in\n");
}

void InputSettingsIF::SetVideoFormat(std::unique_ptr<VideoFormat> format, eDest_tag dest)
{
    // Frees the old format, which ends the life of pointers handed out earlier. Ignoring null
    // keeps GetVideoFormat() from ever giving null.
    if (format)
        SlotOf(dest).format = std::move(format);
}

// The routed type is not copied, since copying settings connects nothing to `to`.
void InputSettingsIF::CopyDest(eDest_tag from, eDest_tag to)
{
    UpdateInputSettings(Of(from), to);
    UpdateVideoFormat(GetVideoFormat(from), to);
}

int InputSettingsIF::GetPhaseOffset(ePath_tag path, eDest_tag dest) const
{
    return path == ePath_tag::A ? Of(dest).PhaseOffsetA : Of(dest).PhaseOffsetB;
}

void InputSettingsIF::SetPhaseOffset(int value, ePath_tag path, eDest_tag dest)
{
    (path == ePath_tag::A ? Of(dest).PhaseOffsetA : Of(dest).PhaseOffsetB) = value;
}

bool InputSettingsIF::PreviewAndProgramMatch() const
{
    // With PhaseOffsetA at 3 on one side and 0 on the other, and all else equal, the result is
    // still true.
    return PictureSettings(Of(eDest_tag::A)) == PictureSettings(Of(eDest_tag::B)) &&
           SizeAndPosition(*GetVideoFormat(eDest_tag::A)) == SizeAndPosition(*GetVideoFormat(eDest_tag::B));
}

void InputSettingsIF::PrintInputSettings(eDest_tag dest) const
{
    constexpr const char* kRule = "----------------------------------------\n";
    const tag_sInputSettings& s = Of(dest);
    // Everything is widened to double so that one loop can print it; scoped enums need ToInt() for
    // that. The longest label has 15 characters, which leaves one blank in the 16-wide column.
    const std::pair<const char*, double> fields[] = {
        {"Brightness", s.Brightness},
        {"BrightnessRed", s.BrightnessRed},
        {"BrightnessGreen", s.BrightnessGreen},
        {"BrightnessBlue", s.BrightnessBlue},
        {"Contrast", s.Contrast},
        {"ContrastRed", s.ContrastRed},
        {"ContrastGreen", s.ContrastGreen},
        {"ContrastBlue", s.ContrastBlue},
        {"Hue", s.Hue},
        {"Saturation", s.Saturation},
        {"ColorSpace", ToInt(s.ColorSpace)},
        {"SyncType", s.SyncType},
        {"SyncSlice", s.SyncSlice},
        {"PhaseOffsetA", s.PhaseOffsetA},
        {"PhaseOffsetB", s.PhaseOffsetB},
        {"Type", ToInt(s.Type)},
        {"SampleMode", s.SampleMode},
        {"AspectRatio", s.AspectRatio},
        {"PCompMode", s.PCompMode},
        {"HCrop", s.HCrop},
        {"VCrop", s.VCrop},
        {"HPan", s.HPan},
        {"VPan", s.VPan},
        {"EDIDType", ToInt(s.EDIDType)},
        {"AutoAcqMode", s.AutoAcqMode},
        {"InputFillMode", ToInt(s.InputFillMode)},
    };

    std::fputs(kRule, stdout);
    printf("%-16s%s\n", "Format", GetVideoFormat(dest)->FormatGetName());
    for (const auto& [label, value] : fields)
        printf("%-16s%g\n", label, value);
    std::fputs(kRule, stdout);
}
