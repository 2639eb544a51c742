// How an input's picture fills its window: aspect ratio, fill mode, crop and pan.

#include "input/Input.h"

#include "inputvideo/InputVideo.h"
#include "util/SysPrint.h"
#include "video/VideoFormatsMgr.h"
#include "video/VideoMisc.h"

#include <algorithm>
#include <cstdio>

namespace {

// About 4:3, the answer of GetDefaultAspectRatio for a name that the format table does not have.
constexpr float kUnknownFormatAspect = 1.333F;

// Limits a pan to half the crop in either direction: a crop of 101 allows -50 to 50, and a crop of
// 0 allows no pan. The crop is promoted to int before the minus sign, so the lower bound is truly
// negative, and half of the largest uint16_t still fits an int16_t.
int16_t PanWithin(uint16_t crop, int16_t pan)
{
    return static_cast<int16_t>(std::clamp<int>(pan, -(crop / 2), crop / 2));
}

} // namespace

int Input::SetAspectRatio(float aspect, eDest_tag dest)
{
    // Written as a negation so that NaN is refused along with zero and negative values, before
    // anything is stored.
    if (!(aspect > 0))
        return eERR_OUT_OF_RANGE;
    Store(&tag_sInputSettings::AspectRatio, aspect, dest);
    if (!Drives(dest))
        return eSUCCESS;

    const eInputFillMode fill = GetDestSettings(dest).InputFillMode;
    const int status = m_pInputVideo->SetAspectRatio(dest, aspect, GetPictureWindow(dest), fill, true);
    // Native keeps the crop and pan that are stored and only sends them again. In the other modes
    // they follow from the picture and its window, so they are worked out anew.
    if (fill == eInputFillMode::Native)
        SendCropAndPan(dest);
    else
        ResetCropAndPan(dest);
    return status;
}

int Input::SetInputFillMode(eInputFillMode mode, eDest_tag dest)
{
    // SetAspectRatio and ResetCropAndPan read the mode back from the settings, so it has to be
    // stored before they are called.
    Store(&tag_sInputSettings::InputFillMode, mode, dest);
    if (!Drives(dest))
        return eSUCCESS;

    // Zoom and Stretch both give the picture its window's shape. Zoom then crops it, so that it is not distorted.
    float aspect = GetDestSettings(dest).AspectRatio;
    if (mode != eInputFillMode::Native) {
        const PictureWindow window = GetPictureWindow(dest);
        if (window.vsize == 0) {
            ErrorPrintf("Input::SetInputFillMode vactive = 0\n");
            return eERR_FAILED;
        }
        // A window of 1920 by 1080 gives 1.778, whatever shape the source has. A height of 0 was
        // turned away above, before the division.
        aspect = static_cast<float>(window.hsize) / static_cast<float>(window.vsize);
    }

    // The crop and pan are sent even when setting the aspect ratio has failed.
    FirstFailure result;
    result.Note(SetAspectRatio(aspect, dest));
    UpdateIWinZoomValues(dest);
    result.Note(mode == eInputFillMode::Native ? SendCropAndPan(dest) : ResetCropAndPan(dest));
    return result.Status();
}

// A crop beyond the maximum is refused and changes nothing. A valid one is sent by SetHPan,
// together with a pan that fits it: with a pan of 50, reducing the crop from 100 to 40 brings the
// pan to 20.
int Input::SetHCrop(uint16_t pixels, eDest_tag dest)
{
    if (pixels > GetMaxHCrop(dest)) {
        printf("hcrop value %d greater than max hcrop %d/n", pixels, GetMaxHCrop(dest));
        return eERR_OUT_OF_RANGE;
    }
    Store(&tag_sInputSettings::HCrop, pixels, dest);
    return SetHPan(PanWithin(pixels, GetDestSettings(dest).HPan), dest);
}

// Works as SetHCrop does, with the limit and the pan taken in lines.
int Input::SetVCrop(uint16_t lines, eDest_tag dest)
{
    if (lines > GetMaxVCrop(dest)) {
        printf("vcrop value %d greater than max vcrop %d/n", lines, GetMaxVCrop(dest));
        return eERR_OUT_OF_RANGE;
    }
    Store(&tag_sInputSettings::VCrop, lines, dest);
    return SetVPan(PanWithin(lines, GetDestSettings(dest).VPan), dest);
}

int Input::SetHPan(int16_t pixels, eDest_tag dest)
{
    Store(&tag_sInputSettings::HPan, pixels, dest);
    return SendCropAndPan(dest);
}

int Input::SetVPan(int16_t lines, eDest_tag dest)
{
    Store(&tag_sInputSettings::VPan, lines, dest);
    return SendCropAndPan(dest);
}

// Crop and pan go out in one call, read from the settings, so callers store their change first.
int Input::SendCropAndPan(eDest_tag dest)
{
    if (!Drives(dest))
        return eSUCCESS;
    const tag_sInputSettings live = GetDestSettings(dest);
    return m_pInputVideo->SetCropAndPan(dest, live.HCrop, live.VCrop, live.HPan, live.VPan, true);
}

void Input::StoreCropWithoutPan(uint16_t pixels, uint16_t lines, eDest_tag dest)
{
    tag_sInputSettings settings = GetDestSettings(dest);
    settings.HCrop = pixels;
    settings.VCrop = lines;
    settings.HPan = 0;
    settings.VPan = 0;
    SetDestSettings(settings, dest);
}

/// A crop that was made for a larger format could take more than the whole picture.
void Input::DropOversizedCrop(eDest_tag dest)
{
    const tag_sInputSettings settings = GetDestSettings(dest);
    // One crop that is too large clears both crops and both pans.
    if (settings.HCrop > GetMaxHCrop(dest) || settings.VCrop > GetMaxVCrop(dest))
        StoreCropWithoutPan(0, 0, dest);
}

int Input::ResetCropAndPan(eDest_tag dest)
{
    // Only Zoom crops of its own accord. The zoom values are refreshed first, since the window or
    // the format may have changed since they were last worked out.
    if (GetDestSettings(dest).InputFillMode == eInputFillMode::Zoom) {
        UpdateIWinZoomValues(dest);
        StoreCropWithoutPan(static_cast<uint16_t>(GetIWinHorZoom(dest)), static_cast<uint16_t>(GetIWinVertZoom(dest)),
                            dest);
    } else {
        StoreCropWithoutPan(0, 0, dest);
    }
    return SendCropAndPan(dest);
}

// Only stores the format's own ratio. It reaches the hardware with a later SetAspectRatio.
int Input::ResetInputAspectRatio(eDest_tag dest)
{
    Store(&tag_sInputSettings::AspectRatio, GetDestVideoFormat(dest)->FormatGetAspectRatio(), dest);
    return eSUCCESS;
}

// The order matters. The ratio is stored first because SetInputFillMode reads it back for Native,
// and Native is stored before ResetCropAndPan so that the crop becomes 0 instead of a zoom crop.
// The last call then sends ratio, crop and pan.
int Input::ResetInputSizingParams(eDest_tag dest)
{
    ResetInputAspectRatio(dest);
    Store(&tag_sInputSettings::InputFillMode, eInputFillMode::Native, dest);
    ResetCropAndPan(dest);
    SetInputFillMode(eInputFillMode::Native, dest);
    return eSUCCESS;
}

int Input::UpdateIWinZoomValues(eDest_tag dest)
{
    // A destination without a state has nowhere to keep zoom values, and the getters below answer
    // 0 for it.
    DestState* state = StateOf(dest);
    if (!state)
        return eSUCCESS;

    const PictureWindow window = GetPictureWindow(dest);
    VideoSize crop;
    CalcZoomValuesForIWin(GetDestVideoFormat(dest)->FormatGetAspectRatio(), state->overSampleRatio,
                          GetDestSettings(dest).InputFillMode, {window.hsize, window.vsize},
                          {GetHActive(dest), GetVActive(dest)}, crop);
    state->horZoom = crop.width;
    // Rounds down to a whole number of crop steps: with a step of 2, 271 lines become 270.
    state->vertZoom = crop.height - crop.height % GetVCropStep(dest);
    return eSUCCESS;
}

int Input::GetIWinHorZoom(eDest_tag dest) const
{
    const DestState* state = StateOf(dest);
    return state ? state->horZoom : 0;
}

int Input::GetIWinVertZoom(eDest_tag dest) const
{
    const DestState* state = StateOf(dest);
    return state ? state->vertZoom : 0;
}

// Takes the pixels to be square: 1280 by 1024 gives 1.25.
float Input::GetDVIDefaultAspectRatio(int hActive, int vActive)
{
    return static_cast<float>(hActive) / static_cast<float>(vActive);
}

float Input::GetDefaultAspectRatio(const std::string& formatName)
{
    VideoFormat standard;
    if (GetVideoFormatMgr()->GetVideoDataByName(formatName, standard) != eSUCCESS)
        return kUnknownFormatAspect;
    return standard.FormatGetAspectRatio();
}
