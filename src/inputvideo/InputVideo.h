#pragma once

#include "common/VideoTypes.h"
#include "inputvideo/PictureWindow.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class AcquireImplementor;
class AnalogVideoImplementor;
class AspectRatioImplementor;
class ColorImplementor;
class ColorSpaceImplementor;
class HueImplementor;
class ICRECImplementor;
class Input;
class InterlacedImplementor;
class IResImplementor;
class RGBColorImplementor;
class RouteImplementor;
class SaturationImplementor;
class StatusImplementor;
class TimingImplementor;
class VideoFormat;
enum class eColorSpace;

/// The video of one input, as a signal of one type. It passes each operation to the implementor that its signal type
/// binds for that concern (see Implementors.h, also for `main`); a concern that the type lacks answers eERR_FAILED.
///
/// It has no state beyond its bindings, so an input may replace it at any time. Callers hold the command lock, and pass
/// a destination on which the input is booked.
class InputVideo {
public:
    /// One implementor for each concern, none of them null or owned.
    struct Bindings {
        ColorImplementor* color;
        TimingImplementor* timing;
        HueImplementor* hue;
        SaturationImplementor* saturation;
        RGBColorImplementor* rgbColor;
        AnalogVideoImplementor* analogVideo;
        InterlacedImplementor* interlaced;
        IResImplementor* ires;
        ColorSpaceImplementor* colorSpace;
        AspectRatioImplementor* aspectRatio;
        ICRECImplementor* icrec;
        RouteImplementor* route;
        AcquireImplementor* acquire;
        StatusImplementor* status;
    };

    /// The ADC's sampling phases run from -16 to 15.
    static constexpr int kFirstPhase = -16;
    static constexpr int kPhaseCount = 32;

    /// The active width measured at one phase.
    struct PhaseSample {
        bool valid = false;
        uint16_t width = 0;
    };
    using PhaseSweep = std::array<PhaseSample, kPhaseCount>;

    /// For InputVideoFactory, which knows the bindings of each signal type.
    InputVideo(Input* input, const Bindings& bindings) : m_Input(input), m_imp(bindings) {}

    InputVideo(const InputVideo&) = delete;
    InputVideo& operator=(const InputVideo&) = delete;

    Input* GetInput() const { return m_Input; }
    int GetInputNum() const;

    int SetBrightness(float value, eDest_tag dest, bool main);
    int SetContrast(float value, eDest_tag dest, bool main);
    int SetBrightnessRed(float value, eDest_tag dest, bool main);
    int SetBrightnessGreen(float value, eDest_tag dest, bool main);
    int SetBrightnessBlue(float value, eDest_tag dest, bool main);
    int SetContrastRed(float value, eDest_tag dest, bool main);
    int SetContrastGreen(float value, eDest_tag dest, bool main);
    int SetContrastBlue(float value, eDest_tag dest, bool main);
    int SetSaturation(int value, eDest_tag dest, bool main);
    int SetHue(int value, eDest_tag dest);
    int SetColorSpace(eColorSpace colorSpace, eDest_tag dest);
    int SetSyncType(int value, eDest_tag dest);
    int SetSyncSlice(int value, eDest_tag dest);
    int SetPhaseOffset(int value, eDest_tag dest);
    int SetPullDownCompMode(int mode, eDest_tag dest, bool main);
    int SetIRes(VideoFormat* format, eDest_tag dest, bool main);
    int SetTiming(eDest_tag dest, VideoFormat* format, bool main);
    int SetHTotal(eDest_tag dest, VideoFormat* format, bool main);
    int HandleICREC(eDest_tag dest, bool main);
    int GetStatus(std::string& type, std::string& format, tag_eDestStatus status);

    /// Success is a status that is not negative together with a format.
    int Acquire(std::unique_ptr<VideoFormat>& format, eDest_tag dest);

    /// Ends with the input manager's after-route delay, whatever the result.
    int Route(eDest_tag dest, bool main);

    // The same for every signal type (InputVideoWindow.cpp). Both answer eERR_FAILED when they address no processor.

    /// Places a picture of that aspect ratio in the window, and reloads the port's timing.
    int SetAspectRatio(eDest_tag dest, float aspect, const PictureWindow& window, eInputFillMode fill, bool main);

    /// A crop is the total for both sides. A positive pan moves the used area right or up. Checks no range.
    int SetCropAndPan(eDest_tag dest, uint16_t hcrop, uint16_t vcrop, int16_t hpan, int16_t vpan, bool main);

    /// Always eERR_FAILED: the fill mode reaches the hardware through SetAspectRatio().
    int SetInputFillMode(eInputFillMode fill, eDest_tag dest);

    // For inputs that an ADC samples (InputVideoAutoConfig.cpp)

    /// Finds the samples per line that give the format's active width, and the best phase. After a failure the ADC is
    /// left at the last total tried and at phase 0: the caller restores it.
    int AutoConfig(int& htotal, int& phase, eDest_tag dest);

    /// The middle of the longest run of phases that measured `hactive`; 0 when no two neighbours did.
    static int BestGuessPhase(const PhaseSweep& sweep, int hactive);

private:
    Input* m_Input;
    Bindings m_imp;
};
