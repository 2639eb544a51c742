// Which implementor serves which concern, for each of the eleven signal types.
//
// The RGB types take their colour per channel from the scaler and have no saturation. The SMPTE types take saturation
// from the scaler, or hue and saturation from their decoder. Only the ADC's types have sync and phase controls.

#include "inputvideo/InputVideoFactory.h"

#include "devices/Scaler.h"
#include "inputvideo/DummyImplementor.h"

#include <optional>

namespace {

using Bindings = InputVideo::Bindings;

/// What every signal type starts from. The mezzanine's scaler is never bound: the implementors mirror onto it.
Bindings Common()
{
    // One shared dummy fills each concern that the common set lacks. The functions below overwrite
    // the entries that their signal type does support, so whatever they leave alone stays a dummy
    // or generic.
    DummyImplementor* lacking = GetDummyImplementor();
    return {.color = GetScaler(kMainVXP),
            .timing = GetGenericITimingImplementor(),
            .hue = lacking,
            .saturation = lacking,
            .rgbColor = lacking,
            .analogVideo = lacking,
            .interlaced = GetScaler(kMainVXP),
            .ires = GetGenericIResImplementor(),
            .colorSpace = GetGenericICspImplementor(),
            .aspectRatio = lacking,
            .icrec = lacking,
            .route = lacking,
            .acquire = lacking,
            .status = GetGenericStatusImplementor()};
}

// The part that the analog RGB and SMPTE types share. It replaces the generic timing, resolution
// and status, and fills in the analog controls and acquisition; routing is still a dummy here and
// is left to the two callers.
Bindings ThroughADC()
{
    Bindings b = Common();
    b.timing = GetAnalogITimingImplementor();
    b.analogVideo = GetGenericAnalogVideoImplementor();
    b.ires = GetAnalogIResImplementor();
    b.acquire = GetAnalogAcquireImplementor();
    b.status = GetAnalogStatusImplementor();
    return b;
}

// Three layers build this set, and the last assignment wins: Common() gives a dummy route,
// ThroughADC() leaves it, and this function sets the RGB router. Hue and saturation remain
// dummies.
Bindings AnalogRGB()
{
    Bindings b = ThroughADC();
    b.rgbColor = GetScaler(kMainVXP);
    b.colorSpace = GetAnalogRGBICspImplementor();
    b.icrec = GetAnalogRGBICRECImplementor();
    b.route = GetAnalogRGBRouterImplementor();
    return b;
}

// Differs from AnalogRGB() in taking saturation instead of per-channel colour, so `rgbColor` and
// `hue` stay dummies.
Bindings AnalogSMPTE()
{
    Bindings b = ThroughADC();
    b.saturation = GetScaler(kMainVXP);
    b.colorSpace = GetAnalogSMPTEICspImplementor();
    b.icrec = GetAnalogSMPTEICRECImplementor();
    b.route = GetAnalogSMPTERouterImplementor();
    return b;
}

// The parameters are just what differs between the three decoder types. Timing, colour space and
// status keep the generic implementors from Common(), and `analogVideo` stays a dummy because this
// does not go through ThroughADC().
Bindings ThroughDecoder(IResImplementor* ires, ICRECImplementor* icrec, RouteImplementor* route,
                        AcquireImplementor* acquire)
{
    Bindings b = Common();
    b.hue = GetGenericHueImplementor();
    b.saturation = GetGenericSaturationImplementor();
    b.ires = ires;
    b.icrec = icrec;
    b.route = route;
    b.acquire = acquire;
    return b;
}

// Starts from Common() directly, so timing and resolution stay generic and there are no analog
// controls. Acquisition and status are the same as for DigitalSMPTE().
Bindings DigitalRGB()
{
    Bindings b = Common();
    b.rgbColor = GetScaler(kMainVXP);
    b.colorSpace = GetDVIDRgbIcspImplementor();
    b.icrec = GetDVIRGBICRECImplementor();
    b.route = GetDVIRgbRouterImplementor();
    b.acquire = GetDVIAcquireImplementor();
    b.status = GetDVIStatusImplementor();
    return b;
}

// The counterpart of DigitalRGB() with saturation in place of per-channel colour. A change to the
// shared DVI acquisition or status has to be made in both.
Bindings DigitalSMPTE()
{
    Bindings b = Common();
    b.saturation = GetScaler(kMainVXP);
    b.colorSpace = GetDVIDSmpteIcspImplementor();
    b.icrec = GetDVISMPTEICRECImplementor();
    b.route = GetDVISmpteRouterImplementor();
    b.acquire = GetDVIAcquireImplementor();
    b.status = GetDVIStatusImplementor();
    return b;
}

// Has its own resolution implementor, unlike the DVI sets, but keeps the generic colour space.
Bindings SerialDigital()
{
    Bindings b = Common();
    b.saturation = GetScaler(kMainVXP);
    b.ires = GetSDIIResImplementor();
    b.icrec = GetSDIICRECImplementor();
    b.route = GetSDIRouterImplementor();
    b.acquire = GetSDIAcquireImplementor();
    b.status = GetSDIStatusImplementor();
    return b;
}

// Borrows the colour space implementor of DigitalRGB(). `acquire` is left as the dummy.
Bindings StoredLogo()
{
    Bindings b = Common();
    b.rgbColor = GetScaler(kMainVXP);
    b.colorSpace = GetDVIDRgbIcspImplementor();
    b.icrec = GetLOGOICRECImplementor();
    b.route = GetLogoRouterImplementor();
    b.status = GetLogoStatusImplementor();
    return b;
}

// The one place where a signal type is matched to its set. A new type needs a case here, or it
// falls to the default and no video object is made for it.
std::optional<Bindings> BindingsOf(eInputVideoType type)
{
    using enum eInputVideoType;
    switch (type) {
    // The DVIA and RAW variants of a colour type share one set, so nothing in the bindings tells
    // them apart.
    case DVIA_RGB:
    case RAW_RGB:
        return AnalogRGB();
    case DVIA_SMPTE:
    case RAW_SMPTE:
        return AnalogSMPTE();
    case SDI_SMPTE:
        return SerialDigital();
    case DVID_RGB:
        return DigitalRGB();
    case DVID_SMPTE:
        return DigitalSMPTE();
    case SVID_SMPTE:
        return ThroughDecoder(GetSVIDIResImplementor(), GetYCICRECImplementor(), GetSVideoRouterImplementor(),
                              GetYCDecoderAcquireImplementor());
    case COMP_SMPTE:
        return ThroughDecoder(GetCOMPIResImplementor(), GetCVBSICRECImplementor(), GetCompositeRouterImplementor(),
                              GetCVBSDecoderAcquireImplementor());
    case YPBPR_DECODER_SMPTE:
        return ThroughDecoder(GetYPbPrDecoderIResImplementor(), GetYPBPRDecoderICRECImplementor(),
                              GetYPBPRDecoderRouterImplementor(), GetYPBPRDecoderAcquireImplementor());
    case LOGO_RGB:
        return StoredLogo();
    default:
        return std::nullopt;
    }
}

} // namespace

std::unique_ptr<InputVideo> InputVideoFactory::CreateInputVideo(eInputVideoType type, Input* input)
{
    const std::optional<Bindings> bindings = BindingsOf(type);
    return bindings ? std::make_unique<InputVideo>(input, *bindings) : nullptr;
}
