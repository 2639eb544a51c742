// The adjustments that the scaler does not serve: timing, the ADC's sync, phase and colour space, and the decoder's hue
// and saturation. An input without an analog path on the destination has no chip to set, which is no failure.

#include "devices/AD9984.h"
#include "devices/ADCal.h"
#include "devices/Decoder.h"
#include "inputvideo/ImplementorSupport.h"

namespace {

struct GenericITimingImplementor : TimingImplementor {
    int SetTiming(InputVideo* video, VideoFormat* format, eDest_tag dest, bool main) override
    {
        return SendToProcessors(video, dest, main, eSUCCESS,
                                [&](int vxp, int port) { return GetScaler(vxp)->SetTiming(port, format); });
    }

    int SetHTotal(InputVideo* video, VideoFormat* format, eDest_tag dest, bool main) override
    {
        return SetTiming(video, format, dest, main);
    }
};

struct AnalogITimingImplementor : GenericITimingImplementor {
    int SetHTotal(InputVideo* video, VideoFormat* format, eDest_tag dest, bool main) override
    {
        if (AD9984* adc = BookedADC(video, dest)) {
            const int status = adc->SetClockGeneration(format->FormatGetHorFreq(), format->FormatGetHorTotalPixels());
            if (status < 0)
                return status;
        }
        return SetTiming(video, format, dest, main);
    }
};

struct GenericAnalogVideoImplementor : AnalogVideoImplementor {
    int SetSyncSlice(InputVideo* video, int value, eDest_tag dest) override
    {
        AD9984* adc = BookedADC(video, dest);
        return adc ? adc->SetSyncSlice(value) : eSUCCESS;
    }

    int SetSyncType(InputVideo* video, int value, eDest_tag dest) override
    {
        AD9984* adc = BookedADC(video, dest);
        return adc ? adc->SetSyncType(value) : eSUCCESS;
    }

    int SetPhaseOffset(InputVideo* video, int value, eDest_tag dest) override
    {
        AD9984* adc = BookedADC(video, dest);
        return adc ? adc->SetPhaseOffset(value) : eSUCCESS;
    }
};

struct GenericHueImplementor : HueImplementor {
    int SetHue(InputVideo* video, int value, eDest_tag dest) override
    {
        Decoder* decoder = BookedDecoder(video, dest);
        return decoder ? decoder->SetHue(value) : eSUCCESS;
    }
};

/// The decoder lies before both video processors, so `main` makes no difference.
struct GenericSaturationImplementor : SaturationImplementor {
    int SetSaturation(InputVideo* video, int value, eDest_tag dest, bool /*main*/) override
    {
        Decoder* decoder = BookedDecoder(video, dest);
        return decoder ? decoder->SetSaturation(value) : eSUCCESS;
    }
};

/// Sets the ADC's clamps for a colour space, then loads the path's calibration for it.
template <int (AD9984::*SetClamps)(), int (ADCal::*LoadCalibration)()>
struct AnalogICspImplementor : ColorSpaceImplementor {
    int SetColorSpace(InputVideo* video, eColorSpace /*colorSpace*/, eDest_tag dest) override
    {
        AD9984* adc = BookedADC(video, dest);
        if (!adc)
            return eSUCCESS;
        if (const int status = (adc->*SetClamps)(); status != eSUCCESS)
            return status;
        return (GetADCal(BookedPath(video, dest))->*LoadCalibration)();
    }
};

using AnalogRGBICspImplementor = AnalogICspImplementor<&AD9984::SetRGBColorSpace, &ADCal::LoadRGBCalibration>;
using AnalogSMPTEICspImplementor = AnalogICspImplementor<&AD9984::SetSMPTEColorSpace, &ADCal::LoadYUVCalibration>;

/// Without an ADC the route's port type is all that a colour space needs.
struct GenericICspImplementor : ColorSpaceImplementor {
    int SetColorSpace(InputVideo* /*video*/, eColorSpace /*colorSpace*/, eDest_tag /*dest*/) override
    {
        return eSUCCESS;
    }
};

using DVIDRgbIcspImplementor = GenericICspImplementor;
using DVIDSmpteIcspImplementor = GenericICspImplementor;

} // namespace

TimingImplementor* GetAnalogITimingImplementor()
{
    return Shared<AnalogITimingImplementor>();
}

TimingImplementor* GetGenericITimingImplementor()
{
    return Shared<GenericITimingImplementor>();
}

HueImplementor* GetGenericHueImplementor()
{
    return Shared<GenericHueImplementor>();
}

SaturationImplementor* GetGenericSaturationImplementor()
{
    return Shared<GenericSaturationImplementor>();
}

AnalogVideoImplementor* GetGenericAnalogVideoImplementor()
{
    return Shared<GenericAnalogVideoImplementor>();
}

ColorSpaceImplementor* GetAnalogRGBICspImplementor()
{
    return Shared<AnalogRGBICspImplementor>();
}

ColorSpaceImplementor* GetAnalogSMPTEICspImplementor()
{
    return Shared<AnalogSMPTEICspImplementor>();
}

ColorSpaceImplementor* GetDVIDRgbIcspImplementor()
{
    return Shared<DVIDRgbIcspImplementor>();
}

ColorSpaceImplementor* GetDVIDSmpteIcspImplementor()
{
    return Shared<DVIDSmpteIcspImplementor>();
}

ColorSpaceImplementor* GetGenericICspImplementor()
{
    return Shared<GenericICspImplementor>();
}
