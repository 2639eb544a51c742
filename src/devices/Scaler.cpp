/*
 * Applies an input's picture controls to the video processors of the main board and the mezzanine.
 * A brightness or contrast setter names its control by a member pointer; AdjustMaster() or
 * AdjustRGB() combines the new value with the other live settings, and Adjust() passes the work to
 * SendToProcessors(), which calls back with a processor number and a port. SetInputPort(),
 * SetTiming() and SetIRes() skip that path and go straight to m_vxp.
 */
#include "devices/Scaler.h"

#include "common/SysErrors.h"
#include "input/Input.h"
#include "inputvideo/ImplementorSupport.h"
#include "inputvideo/InputSettingsIF.h"
#include "inputvideo/InputVideo.h"

#include <algorithm>

namespace {

/// Only the call that creates a processor can give null.
GF9450& Processor(int n)
{
    GF9450* const processor = GetGF9450(n);
    return processor ? *processor : *GetGF9450(n);
}

bool IsSD(const InputVideo* video, eDest_tag dest)
{
    return video->GetInput()->GetDestVideoFormat(dest)->IsSDFormat();
}

/// The destination's live picture controls, with one of them replaced.
RGBPicture LivePicture(eDest_tag dest, float RGBPicture::*control, float value)
{
    const InputSettingsIF& live = *GetInputSettingsIF();
    RGBPicture picture{
        .brightness = live.GetBrightness(dest),
        .contrast = live.GetContrast(dest),
        .brightnessRed = live.GetBrightnessRed(dest),
        .brightnessGreen = live.GetBrightnessGreen(dest),
        .brightnessBlue = live.GetBrightnessBlue(dest),
        .contrastRed = live.GetContrastRed(dest),
        .contrastGreen = live.GetContrastGreen(dest),
        .contrastBlue = live.GetContrastBlue(dest),
    };
    // The new value goes in last, so the picture is right whether or not the live settings hold it
    // yet.
    picture.*control = value;
    return picture;
}

} // namespace

// Any number but kMainVXP gives the mezzanine's scaler. Each scaler is created on its first
// request and never deleted.
Scaler* GetScaler(int n)
{
    if (n == kMainVXP) {
        static auto* const main = new Scaler(kMainVXP);
        return main;
    }
    static auto* const mezz = new Scaler(kMezzVXP);
    return mezz;
}

Scaler::Scaler(int n) : m_vxp(Processor(n))
{
}

// For a valid port this waits out the settle time, then also loads the port type's colour matrix,
// which replaces one that SetSaturation() had set.
int Scaler::SetInputPort(int port, tag_e_9450_PORT_TYPE type)
{
    return m_vxp.SetupInputPort(port, type);
}

int Scaler::SetTiming(int port, const VideoFormat* format)
{
    return m_vxp.UpdateInputTiming(port, format, false);
}

int Scaler::SetIRes(int port, const VideoFormat* format)
{
    return format ? m_vxp.UpdateInputTiming(port, format, true) : eERR_FAILED;
}

template <typename Send>
int Scaler::Adjust(InputVideo* video, eDest_tag dest, bool main, const Send& send)
{
    return SendToProcessors(video, dest, main, eERR_FAILED,
                            [&](int vxp, int port) { return send(vxp == kMainVXP ? m_vxp : Processor(vxp), port); });
}

// Brightness moves the offset and the gain together, so both controls are sent whichever one
// changed. In RGB, with the channel controls at 0, brightness 120 and contrast 100 give a gain of
// 1280 and an offset of 204. Outside RGB the channel controls play no part.
int Scaler::AdjustMaster(InputVideo* video, Control control, float value, eDest_tag dest, bool main)
{
    return Adjust(video, dest, main, [&](GF9450& vxp, int port) {
        const RGBPicture picture = LivePicture(dest, control, value);
        if (GetInputSettingsIF()->GetColorSpace(dest) == eColorSpace::RGB)
            return vxp.SetRGBBrightnessContrast(port, picture);
        return vxp.SetSMPTEBrightnessContrast(port, picture.brightness, picture.contrast, IsSD(video, dest));
    });
}

int Scaler::AdjustRGB(InputVideo* video, Control control, float value, eDest_tag dest, bool main)
{
    return Adjust(video, dest, main, [&](GF9450& vxp, int port) {
        return vxp.SetRGBBrightnessContrast(port, LivePicture(dest, control, value));
    });
}

// The clamp has to come before the cast to eight bits: 256 becomes 1 instead of wrapping to 0, and
// -1 becomes 0 instead of 255.
int Scaler::SetPullDownCompMode(InputVideo* video, int mode, eDest_tag dest, bool main)
{
    // Off or on: no other number may turn into one of them.
    const auto word = static_cast<uint8_t>(std::clamp(mode, 0, 1));
    return Adjust(video, dest, main, [&](GF9450& vxp, int port) { return vxp.SetPullDownCompMode(port, word); });
}

// At 100 the colour coefficients are unscaled; at 0 or below the colour is gone. The processor
// also gets YCbCr black levels, so this suits a YCbCr input.
int Scaler::SetSaturation(InputVideo* video, int value, eDest_tag dest, bool main)
{
    return Adjust(video, dest, main,
                  [&](GF9450& vxp, int port) { return vxp.SetSaturation(port, value, IsSD(video, dest)); });
}

int Scaler::SetBrightness(InputVideo* video, float value, eDest_tag dest, bool main)
{
    return AdjustMaster(video, &RGBPicture::brightness, value, dest, main);
}

int Scaler::SetContrast(InputVideo* video, float value, eDest_tag dest, bool main)
{
    return AdjustMaster(video, &RGBPicture::contrast, value, dest, main);
}

// A channel's brightness is added to the master's: master 100 with blue at -20 gives blue a lift
// of -0.2.
int Scaler::SetBrightnessBlue(InputVideo* video, float value, eDest_tag dest, bool main)
{
    return AdjustRGB(video, &RGBPicture::brightnessBlue, value, dest, main);
}

int Scaler::SetContrastBlue(InputVideo* video, float value, eDest_tag dest, bool main)
{
    return AdjustRGB(video, &RGBPicture::contrastBlue, value, dest, main);
}

int Scaler::SetBrightnessGreen(InputVideo* video, float value, eDest_tag dest, bool main)
{
    return AdjustRGB(video, &RGBPicture::brightnessGreen, value, dest, main);
}

int Scaler::SetContrastGreen(InputVideo* video, float value, eDest_tag dest, bool main)
{
    return AdjustRGB(video, &RGBPicture::contrastGreen, value, dest, main);
}

int Scaler::SetBrightnessRed(InputVideo* video, float value, eDest_tag dest, bool main)
{
    return AdjustRGB(video, &RGBPicture::brightnessRed, value, dest, main);
}

// Channel contrast is neutral at 0, the master at 100: master 100 with red at 50 gives 1.0 * 1.5,
// a gain of 1536 at neutral brightness.
int Scaler::SetContrastRed(InputVideo* video, float value, eDest_tag dest, bool main)
{
    return AdjustRGB(video, &RGBPicture::contrastRed, value, dest, main);
}
