// The picture adjustments of an input.

#include "input/Input.h"

#include "board/FPGA.h"
#include "common/SysErrors.h"
#include "devices/AD9984.h"
#include "input/InputManager.h"
#include "inputvideo/InputSettingsIF.h"
#include "inputvideo/InputVideo.h"
#include "inputvideo/Measurement.h"
#include "inputvideo/ResourceManager.h"
#include "settings/SystemSetting.h"

#include <type_traits>

// T is deduced from both the field and the value, so a setter whose argument type differs from
// that of its setting does not compile. The choice between the two calls is made at compile time,
// from the signature of the member pointer, since such a pointer carries no default arguments.
template <typename T, typename Apply>
int Input::Adjust(T tag_sInputSettings::*field, Apply apply, T value, eDest_tag dest)
{
    // The value is stored before the hardware is considered, so an input that does not drive the
    // destination keeps it as well.
    Store(field, value, dest);
    if (!Drives(dest))
        return eSUCCESS;

    // Only what goes to a video processor asks whether the main one is meant. What the hardware refuses stays stored,
    // and the input monitor recalls it once the hardware answers.
    if constexpr (std::is_invocable_v<Apply, InputVideo&, T, eDest_tag, bool>)
        return GetInputManager()->NoteSetup(dest, (*m_pInputVideo.*apply)(value, dest, true));
    else
        return GetInputManager()->NoteSetup(dest, (*m_pInputVideo.*apply)(value, dest));
}

// This setter and those down to SetPullDownCompMode differ only in the field and the InputVideo
// member they hand to Adjust. The two must name the same setting, and the compiler checks only
// their types.
int Input::SetBrightness(float value, eDest_tag dest)
{
    return Adjust(&tag_sInputSettings::Brightness, &InputVideo::SetBrightness, value, dest);
}

int Input::SetBrightnessRed(float value, eDest_tag dest)
{
    return Adjust(&tag_sInputSettings::BrightnessRed, &InputVideo::SetBrightnessRed, value, dest);
}

int Input::SetBrightnessGreen(float value, eDest_tag dest)
{
    return Adjust(&tag_sInputSettings::BrightnessGreen, &InputVideo::SetBrightnessGreen, value, dest);
}

int Input::SetBrightnessBlue(float value, eDest_tag dest)
{
    return Adjust(&tag_sInputSettings::BrightnessBlue, &InputVideo::SetBrightnessBlue, value, dest);
}

int Input::SetContrast(float value, eDest_tag dest)
{
    return Adjust(&tag_sInputSettings::Contrast, &InputVideo::SetContrast, value, dest);
}

int Input::SetContrastRed(float value, eDest_tag dest)
{
    return Adjust(&tag_sInputSettings::ContrastRed, &InputVideo::SetContrastRed, value, dest);
}

int Input::SetContrastGreen(float value, eDest_tag dest)
{
    return Adjust(&tag_sInputSettings::ContrastGreen, &InputVideo::SetContrastGreen, value, dest);
}

int Input::SetContrastBlue(float value, eDest_tag dest)
{
    return Adjust(&tag_sInputSettings::ContrastBlue, &InputVideo::SetContrastBlue, value, dest);
}

int Input::SetHue(int value, eDest_tag dest)
{
    return Adjust(&tag_sInputSettings::Hue, &InputVideo::SetHue, value, dest);
}

int Input::SetSaturation(int value, eDest_tag dest)
{
    return Adjust(&tag_sInputSettings::Saturation, &InputVideo::SetSaturation, value, dest);
}

int Input::SetSyncType(int syncType, eDest_tag dest)
{
    return Adjust(&tag_sInputSettings::SyncType, &InputVideo::SetSyncType, syncType, dest);
}

int Input::SetSyncSlice(int threshold, eDest_tag dest)
{
    return Adjust(&tag_sInputSettings::SyncSlice, &InputVideo::SetSyncSlice, threshold, dest);
}

int Input::SetPullDownCompMode(int mode, eDest_tag dest)
{
    return Adjust(&tag_sInputSettings::PCompMode, &InputVideo::SetPullDownCompMode, mode, dest);
}

// This does not go through Adjust, because a new color space also changes the input video type and
// calls for the picture controls to be sent again.
int Input::SetColorSpace(eColorSpace colorSpace, eDest_tag dest)
{
    Store(&tag_sInputSettings::ColorSpace, colorSpace, dest);
    // The type is updated even when the input does not drive the destination, so this has to stay
    // above the Drives check.
    UpdateInputVideoType(dest);
    if (!Drives(dest))
        return eSUCCESS;

    const int status = m_pInputVideo->SetColorSpace(colorSpace, dest);
    return status < 0 ? status : UpdateColorSettings(colorSpace, dest);
}

// Sends the stored controls again after a change of color space, and stops at the first failure.
// The caller has already checked that the input drives the destination.
int Input::UpdateColorSettings(eColorSpace colorSpace, eDest_tag dest)
{
    const tag_sInputSettings live = GetDestSettings(dest);
    InputVideo& video = *m_pInputVideo;

    int status = video.SetBrightness(live.Brightness, dest, true);
    if (status >= 0)
        status = video.SetContrast(live.Contrast, dest, true);
    if (status < 0)
        return status;

    // Brightness and contrast apply to every color space. Saturation and hue are sent for the
    // others, the gains and offsets of the single channels for RGB only.
    if (colorSpace != eColorSpace::RGB) {
        status = video.SetSaturation(live.Saturation, dest, true);
        return status < 0 ? status : video.SetHue(live.Hue, dest);
    }
    // Setting one channel sends all three.
    status = video.SetBrightnessRed(live.BrightnessRed, dest, true);
    return status < 0 ? status : video.SetContrastRed(live.ContrastRed, dest, true);
}

// Without a destination the offset goes to the input's own settings and no hardware is touched.
int Input::SetPhaseOffset(ePath_tag path, int offset, eDest_tag dest)
{
    if (dest == eDest_tag::Undefined) {
        m_InputSettings.SetPhaseOffset(path, offset);
        return eSUCCESS;
    }

    // An input on both outputs uses both paths, and a save from either side has to keep both offsets.
    const SystemSetting* system = GetSystemSettings();
    // With one input on preview and program, an offset of 5 for path A is stored on both main
    // destinations, whichever one the caller named. Otherwise only the named destination gets it.
    if (GetFPGA()->PreviewMezzInstalled() && system->GetPreviewInput() == system->GetProgramInput()) {
        for (const eDest_tag side : kMainDests)
            GetInputSettingsIF()->SetPhaseOffset(offset, path, side);
    } else {
        GetInputSettingsIF()->SetPhaseOffset(offset, path, dest);
    }

    // The offset of a path that the destination does not use at present is only stored. Sending it
    // would shift the picture on the path that is in use.
    if (!Drives(dest) || path != GetResourceManager()->GetPath(m_InputNum, dest))
        return eSUCCESS;
    return m_pInputVideo->SetPhaseOffset(offset, dest);
}

// The FPGA is asked for analog types only; for any other type the answer is false.
bool Input::HasSyncOnGreen(eInputTypes type, eDest_tag dest) const
{
    return IsAnalog(type) && GetFPGA()->IsAnalogSOGDetected(m_InputNum, type, dest);
}

// SetIRes takes its color space from here, after the new format is in place. The FPGA is asked
// only when the first two tests have not settled it.
eColorSpace Input::GetDefaultColorSpace(eInputTypes type, eDest_tag dest) const
{
    // Of the signals that go through the ADC, HD component video is the one with its sync on the luma channel.
    return IsSDI() || IsDecoderType(type) || HasSyncOnGreen(type, dest) ? eColorSpace::YCbCr : eColorSpace::RGB;
}

// Rests on the same detection as the default color space, so an analog source with its sync on
// green gets both SyncOnGreen and YCbCr.
int Input::GetDetectedDefaultSyncType(eInputTypes type, eDest_tag dest) const
{
    return HasSyncOnGreen(type, dest) ? AD9984::SyncOnGreen : AD9984::SyncAuto;
}
