// The picture adjustments of an input.

#include "input/Input.h"

#include "board/FPGA.h"
#include "common/SysErrors.h"
#include "devices/AD9984.h"
#include "inputvideo/InputSettingsIF.h"
#include "inputvideo/InputVideo.h"
#include "inputvideo/Measurement.h"
#include "inputvideo/ResourceManager.h"
#include "settings/SystemSetting.h"

int Input::SetBrightness(float value, eDest_tag dest)
{
    Store(&tag_sInputSettings::Brightness, value, dest);
    return Drives(dest) ? m_pInputVideo->SetBrightness(value, dest, true) : eSUCCESS;
}

int Input::SetBrightnessRed(float value, eDest_tag dest)
{
    Store(&tag_sInputSettings::BrightnessRed, value, dest);
    return Drives(dest) ? m_pInputVideo->SetBrightnessRed(value, dest, true) : eSUCCESS;
}

int Input::SetBrightnessGreen(float value, eDest_tag dest)
{
    Store(&tag_sInputSettings::BrightnessGreen, value, dest);
    return Drives(dest) ? m_pInputVideo->SetBrightnessGreen(value, dest, true) : eSUCCESS;
}

int Input::SetBrightnessBlue(float value, eDest_tag dest)
{
    Store(&tag_sInputSettings::BrightnessBlue, value, dest);
    return Drives(dest) ? m_pInputVideo->SetBrightnessBlue(value, dest, true) : eSUCCESS;
}

int Input::SetContrast(float value, eDest_tag dest)
{
    Store(&tag_sInputSettings::Contrast, value, dest);
    return Drives(dest) ? m_pInputVideo->SetContrast(value, dest, true) : eSUCCESS;
}

int Input::SetContrastRed(float value, eDest_tag dest)
{
    Store(&tag_sInputSettings::ContrastRed, value, dest);
    return Drives(dest) ? m_pInputVideo->SetContrastRed(value, dest, true) : eSUCCESS;
}

int Input::SetContrastGreen(float value, eDest_tag dest)
{
    Store(&tag_sInputSettings::ContrastGreen, value, dest);
    return Drives(dest) ? m_pInputVideo->SetContrastGreen(value, dest, true) : eSUCCESS;
}

int Input::SetContrastBlue(float value, eDest_tag dest)
{
    Store(&tag_sInputSettings::ContrastBlue, value, dest);
    return Drives(dest) ? m_pInputVideo->SetContrastBlue(value, dest, true) : eSUCCESS;
}

int Input::SetHue(int value, eDest_tag dest)
{
    Store(&tag_sInputSettings::Hue, value, dest);
    return Drives(dest) ? m_pInputVideo->SetHue(value, dest) : eSUCCESS;
}

int Input::SetSaturation(int value, eDest_tag dest)
{
    Store(&tag_sInputSettings::Saturation, value, dest);
    return Drives(dest) ? m_pInputVideo->SetSaturation(value, dest, true) : eSUCCESS;
}

int Input::SetSyncType(int syncType, eDest_tag dest)
{
    Store(&tag_sInputSettings::SyncType, syncType, dest);
    return Drives(dest) ? m_pInputVideo->SetSyncType(syncType, dest) : eSUCCESS;
}

int Input::SetSyncSlice(int threshold, eDest_tag dest)
{
    Store(&tag_sInputSettings::SyncSlice, threshold, dest);
    return Drives(dest) ? m_pInputVideo->SetSyncSlice(threshold, dest) : eSUCCESS;
}

int Input::SetPullDownCompMode(int mode, eDest_tag dest)
{
    Store(&tag_sInputSettings::PCompMode, mode, dest);
    return Drives(dest) ? m_pInputVideo->SetPullDownCompMode(mode, dest, true) : eSUCCESS;
}

int Input::SetColorSpace(eColorSpace colorSpace, eDest_tag dest)
{
    Store(&tag_sInputSettings::ColorSpace, colorSpace, dest);
    UpdateInputVideoType(dest);
    if (!Drives(dest))
        return eSUCCESS;

    const int status = m_pInputVideo->SetColorSpace(colorSpace, dest);
    return status < 0 ? status : UpdateColorSettings(colorSpace, dest);
}

int Input::UpdateColorSettings(eColorSpace colorSpace, eDest_tag dest)
{
    const tag_sInputSettings live = GetDestSettings(dest);
    InputVideo& video = *m_pInputVideo;

    int status = video.SetBrightness(live.Brightness, dest, true);
    if (status >= 0)
        status = video.SetContrast(live.Contrast, dest, true);
    if (status < 0)
        return status;

    if (colorSpace != eColorSpace::RGB) {
        status = video.SetSaturation(live.Saturation, dest, true);
        return status < 0 ? status : video.SetHue(live.Hue, dest);
    }
    // Setting one channel sends all three.
    status = video.SetBrightnessRed(live.BrightnessRed, dest, true);
    return status < 0 ? status : video.SetContrastRed(live.ContrastRed, dest, true);
}

int Input::SetPhaseOffset(ePath_tag path, int offset, eDest_tag dest)
{
    if (dest == eDest_tag::Undefined) {
        m_InputSettings.SetPhaseOffset(path, offset);
        return eSUCCESS;
    }

    // An input on both outputs uses both paths, and a save from either side has to keep both offsets.
    const SystemSetting* system = GetSystemSettings();
    if (GetFPGA()->PreviewMezzInstalled() && system->GetPreviewInput() == system->GetProgramInput()) {
        for (const eDest_tag side : kMainDests)
            GetInputSettingsIF()->SetPhaseOffset(offset, path, side);
    } else {
        GetInputSettingsIF()->SetPhaseOffset(offset, path, dest);
    }

    if (!Drives(dest) || path != GetResourceManager()->GetPath(m_InputNum, dest))
        return eSUCCESS;
    return m_pInputVideo->SetPhaseOffset(offset, dest);
}

bool Input::HasSyncOnGreen(eInputTypes type, eDest_tag dest) const
{
    return IsAnalog(type) && GetFPGA()->IsAnalogSOGDetected(m_InputNum, type, dest);
}

eColorSpace Input::GetDefaultColorSpace(eInputTypes type, eDest_tag dest) const
{
    // Of the signals that go through the ADC, HD component video is the one with its sync on the luma channel.
    return IsSDI() || IsDecoderType(type) || HasSyncOnGreen(type, dest) ? eColorSpace::YCbCr : eColorSpace::RGB;
}

int Input::GetDetectedDefaultSyncType(eInputTypes type, eDest_tag dest) const
{
    return HasSyncOnGreen(type, dest) ? AD9984::SyncOnGreen : AD9984::SyncAuto;
}
