/*
 * Turns each call on an input's video into a call on the implementor bound for that concern, and
 * returns its status unchanged. The object passes itself along, because the implementors are
 * shared between inputs and find the input only through it. Bindings are fixed at construction and
 * are used without a null check, so a signal type must fill every one. Route() alone adds a step
 * of its own, a wait.
 */
#include "inputvideo/InputVideo.h"

#include "input/Input.h"
#include "input/InputManager.h"
#include "inputvideo/Implementors.h"
#include "platform/Clock.h"

// The resource manager looks up bookings by this number, for instance when an implementor asks for
// the path of a destination.
int InputVideo::GetInputNum() const
{
    return m_Input->GetInputNum();
}

int InputVideo::SetBrightness(float value, eDest_tag dest, bool main)
{
    return m_imp.color->SetBrightness(this, value, dest, main);
}

int InputVideo::SetContrast(float value, eDest_tag dest, bool main)
{
    return m_imp.color->SetContrast(this, value, dest, main);
}

// The single channels have a binding apart from overall brightness and contrast, so a signal type
// can support one without the other.
int InputVideo::SetBrightnessRed(float value, eDest_tag dest, bool main)
{
    return m_imp.rgbColor->SetBrightnessRed(this, value, dest, main);
}

int InputVideo::SetBrightnessGreen(float value, eDest_tag dest, bool main)
{
    return m_imp.rgbColor->SetBrightnessGreen(this, value, dest, main);
}

int InputVideo::SetBrightnessBlue(float value, eDest_tag dest, bool main)
{
    return m_imp.rgbColor->SetBrightnessBlue(this, value, dest, main);
}

int InputVideo::SetContrastRed(float value, eDest_tag dest, bool main)
{
    return m_imp.rgbColor->SetContrastRed(this, value, dest, main);
}

int InputVideo::SetContrastGreen(float value, eDest_tag dest, bool main)
{
    return m_imp.rgbColor->SetContrastGreen(this, value, dest, main);
}

int InputVideo::SetContrastBlue(float value, eDest_tag dest, bool main)
{
    return m_imp.rgbColor->SetContrastBlue(this, value, dest, main);
}

int InputVideo::SetSaturation(int value, eDest_tag dest, bool main)
{
    return m_imp.saturation->SetSaturation(this, value, dest, main);
}

// There is no `main` here, nor for colour space, sync and phase, so a caller cannot limit these to
// the mezzanine.
int InputVideo::SetHue(int value, eDest_tag dest)
{
    return m_imp.hue->SetHue(this, value, dest);
}

int InputVideo::SetColorSpace(eColorSpace colorSpace, eDest_tag dest)
{
    return m_imp.colorSpace->SetColorSpace(this, colorSpace, dest);
}

int InputVideo::SetSyncType(int value, eDest_tag dest)
{
    return m_imp.analogVideo->SetSyncType(this, value, dest);
}

int InputVideo::SetSyncSlice(int value, eDest_tag dest)
{
    return m_imp.analogVideo->SetSyncSlice(this, value, dest);
}

int InputVideo::SetPhaseOffset(int value, eDest_tag dest)
{
    return m_imp.analogVideo->SetPhaseOffset(this, value, dest);
}

int InputVideo::SetPullDownCompMode(int mode, eDest_tag dest, bool main)
{
    return m_imp.interlaced->SetPullDownCompMode(this, mode, dest, main);
}

// `format` must not be null, as the analog and SDI implementors read it unchecked. A negative
// status does not mean that nothing changed: the ADC may already be set up when a processor fails.
int InputVideo::SetIRes(VideoFormat* format, eDest_tag dest, bool main)
{
    return m_imp.ires->SetIRes(this, format, dest, main);
}

int InputVideo::SetTiming(eDest_tag dest, VideoFormat* format, bool main)
{
    return m_imp.timing->SetTiming(this, format, dest, main);
}

int InputVideo::SetHTotal(eDest_tag dest, VideoFormat* format, bool main)
{
    return m_imp.timing->SetHTotal(this, format, dest, main);
}

int InputVideo::HandleICREC(eDest_tag dest, bool main)
{
    return m_imp.icrec->HandleICREC(this, dest, main);
}

// A caller that needs to notice an absent status should set both texts beforehand, since they may
// come back untouched.
int InputVideo::GetStatus(std::string& type, std::string& format, tag_eDestStatus status)
{
    return m_imp.status->GetStatus(this, type, format, status);
}

int InputVideo::Acquire(std::unique_ptr<VideoFormat>& format, eDest_tag dest)
{
    return m_imp.acquire->Acquire(this, format, dest);
}

int InputVideo::Route(eDest_tag dest, bool main)
{
    const int status = m_imp.route->Route(this, dest, main);
    // The delay is in microseconds, so 50000 waits 50 ms. It blocks the calling thread, which
    // holds the command lock meanwhile, and it is read anew on each call.
    Sleep(std::chrono::microseconds(GetInputManager()->getAfterRouteDelay()));
    return status;
}
