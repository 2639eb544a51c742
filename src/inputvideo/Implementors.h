#pragma once

// The concerns of an input's video object. An implementor serves one concern for every input of a signal type: it holds
// no state, and reaches the input through `video`. The four that the scaler serves are in PictureImplementors.h.
//
// `main` false leaves the main board alone: only the preview mezzanine's video processor is updated, and only where
// ResourceManager::AllowMezzVXPUpdate() allows it. Every operation returns a status. The getters give shared objects
// that live until the process ends.

#include "common/VideoTypes.h"
#include "devices/PictureImplementors.h"

#include <memory>
#include <string>

class InputVideo;
class VideoFormat;
enum class eColorSpace;

class TimingImplementor {
public:
    virtual ~TimingImplementor() = default;

    /// Loads a changed size or position.
    virtual int SetTiming(InputVideo* video, VideoFormat* format, eDest_tag dest, bool main) = 0;

    /// Loads a changed number of samples per line.
    virtual int SetHTotal(InputVideo* video, VideoFormat* format, eDest_tag dest, bool main) = 0;
};

TimingImplementor* GetAnalogITimingImplementor();
TimingImplementor* GetGenericITimingImplementor();

class HueImplementor {
public:
    virtual ~HueImplementor() = default;
    virtual int SetHue(InputVideo* video, int value, eDest_tag dest) = 0;
};

// Hue and saturation of the signals that go through a video decoder.
HueImplementor* GetGenericHueImplementor();
SaturationImplementor* GetGenericSaturationImplementor();

class AnalogVideoImplementor {
public:
    virtual ~AnalogVideoImplementor() = default;
    virtual int SetSyncSlice(InputVideo* video, int value, eDest_tag dest) = 0;
    virtual int SetSyncType(InputVideo* video, int value, eDest_tag dest) = 0;
    virtual int SetPhaseOffset(InputVideo* video, int value, eDest_tag dest) = 0;
};

AnalogVideoImplementor* GetGenericAnalogVideoImplementor();

class ColorSpaceImplementor {
public:
    virtual ~ColorSpaceImplementor() = default;

    /// Prepares the front end for the signal type's own colour space; the caller has chosen the type by `colorSpace`.
    virtual int SetColorSpace(InputVideo* video, eColorSpace colorSpace, eDest_tag dest) = 0;
};

ColorSpaceImplementor* GetAnalogRGBICspImplementor();
ColorSpaceImplementor* GetAnalogSMPTEICspImplementor();
ColorSpaceImplementor* GetDVIDRgbIcspImplementor();
ColorSpaceImplementor* GetDVIDSmpteIcspImplementor();
ColorSpaceImplementor* GetGenericICspImplementor();

class AspectRatioImplementor {
public:
    virtual ~AspectRatioImplementor() = default;
    virtual int SetAspectRatio(InputVideo* video, float aspect, eDest_tag dest, bool main) = 0;
};

class IResImplementor {
public:
    virtual ~IResImplementor() = default;

    /// Sets the front end and the video processor's port up for a newly chosen format.
    virtual int SetIRes(InputVideo* video, VideoFormat* format, eDest_tag dest, bool main) = 0;
};

IResImplementor* GetAnalogIResImplementor();
IResImplementor* GetSDIIResImplementor();
IResImplementor* GetYPbPrDecoderIResImplementor();
IResImplementor* GetSVIDIResImplementor();
IResImplementor* GetCOMPIResImplementor();
IResImplementor* GetGenericIResImplementor();

class ICRECImplementor {
public:
    virtual ~ICRECImplementor() = default;

    /// Puts all live settings of the destination onto the hardware.
    virtual int HandleICREC(InputVideo* video, eDest_tag dest, bool main) = 0;
};

ICRECImplementor* GetCVBSICRECImplementor();
ICRECImplementor* GetYCICRECImplementor();
ICRECImplementor* GetYPBPRDecoderICRECImplementor();
ICRECImplementor* GetSDIICRECImplementor();
ICRECImplementor* GetDVIRGBICRECImplementor();
ICRECImplementor* GetDVISMPTEICRECImplementor();
ICRECImplementor* GetAnalogRGBICRECImplementor();
ICRECImplementor* GetAnalogSMPTEICRECImplementor();
ICRECImplementor* GetLOGOICRECImplementor();

class RouteImplementor {
public:
    virtual ~RouteImplementor() = default;

    /// Connects the input to the destination, on which it is already booked.
    virtual int Route(InputVideo* video, eDest_tag dest, bool main) = 0;

    /// The number of the port type (tag_e_9450_PORT_TYPE) that Route() sets.
    virtual int GetInputPort() = 0;
};

RouteImplementor* GetAnalogRGBRouterImplementor();
RouteImplementor* GetAnalogSMPTERouterImplementor();
RouteImplementor* GetCompositeRouterImplementor();
RouteImplementor* GetSVideoRouterImplementor();
RouteImplementor* GetYPBPRDecoderRouterImplementor();
RouteImplementor* GetSDIRouterImplementor();
RouteImplementor* GetDVIRgbRouterImplementor();
RouteImplementor* GetDVISmpteRouterImplementor();
RouteImplementor* GetLogoRouterImplementor();

class AcquireImplementor {
public:
    virtual ~AcquireImplementor() = default;

    /// Detects the source's format. Success is a status that is not negative together with a format: a failure may
    /// leave a format behind, and a poor match on SDI gives a positive status without one.
    virtual int Acquire(InputVideo* video, std::unique_ptr<VideoFormat>& format, eDest_tag dest) = 0;
};

AcquireImplementor* GetGenericAcquireImplementor();
AcquireImplementor* GetSDIAcquireImplementor();
AcquireImplementor* GetDVIAcquireImplementor();
AcquireImplementor* GetAnalogAcquireImplementor();
AcquireImplementor* GetYPBPRDecoderAcquireImplementor();
AcquireImplementor* GetCVBSDecoderAcquireImplementor();
AcquireImplementor* GetYCDecoderAcquireImplementor();

class StatusImplementor {
public:
    virtual ~StatusImplementor() = default;

    /// Describes the signal where the input has that status. Both texts stay as they are when it has it nowhere.
    virtual int GetStatus(InputVideo* video, std::string& type, std::string& format, tag_eDestStatus status) = 0;
};

StatusImplementor* GetGenericStatusImplementor();
StatusImplementor* GetSDIStatusImplementor();
StatusImplementor* GetDVIStatusImplementor();
StatusImplementor* GetAnalogStatusImplementor();
StatusImplementor* GetLogoStatusImplementor();
