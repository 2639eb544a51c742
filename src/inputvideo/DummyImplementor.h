/*
 * Lets one object fill the place of any of thirteen interfaces, so that a caller can use an
 * implementor without first asking whether the signal type has that concern. Nearly every method
 * passes its own name to Refuse(), which prints it and supplies the error. Setting the hue,
 * reading the input port and recalling a destination behave differently. The object has no state,
 * and GetDummyImplementor() hands out the same one each time.
 */
#pragma once

#include "common/SysErrors.h"
#include "inputvideo/Implementors.h"

/// Stands in for the concerns that a signal type lacks: it says so on standard output and answers eERR_FAILED.
class DummyImplementor : public ColorImplementor,
                         public TimingImplementor,
                         public HueImplementor,
                         public SaturationImplementor,
                         public RGBColorImplementor,
                         public AnalogVideoImplementor,
                         public InterlacedImplementor,
                         public ColorSpaceImplementor,
                         public AspectRatioImplementor,
                         public IResImplementor,
                         public ICRECImplementor,
                         public RouteImplementor,
                         public AcquireImplementor {
public:
    // `__func__` has to be written in each method: inside Refuse() it would name Refuse(). This
    // one prints "Dummy SetBrightness!". The arguments are ignored, so they may be null.
    int SetBrightness(InputVideo*, float, eDest_tag, bool) override { return Refuse(__func__); }
    int SetContrast(InputVideo*, float, eDest_tag, bool) override { return Refuse(__func__); }
    int SetTiming(InputVideo*, VideoFormat*, eDest_tag, bool) override { return Refuse(__func__); }
    int SetHTotal(InputVideo*, VideoFormat*, eDest_tag, bool) override { return Refuse(__func__); }
    int SetSaturation(InputVideo*, int, eDest_tag, bool) override { return Refuse(__func__); }
    int SetBrightnessBlue(InputVideo*, float, eDest_tag, bool) override { return Refuse(__func__); }
    int SetContrastBlue(InputVideo*, float, eDest_tag, bool) override { return Refuse(__func__); }
    int SetBrightnessGreen(InputVideo*, float, eDest_tag, bool) override { return Refuse(__func__); }
    int SetContrastGreen(InputVideo*, float, eDest_tag, bool) override { return Refuse(__func__); }
    int SetBrightnessRed(InputVideo*, float, eDest_tag, bool) override { return Refuse(__func__); }
    int SetContrastRed(InputVideo*, float, eDest_tag, bool) override { return Refuse(__func__); }
    int SetSyncSlice(InputVideo*, int, eDest_tag) override { return Refuse(__func__); }
    int SetSyncType(InputVideo*, int, eDest_tag) override { return Refuse(__func__); }
    int SetPhaseOffset(InputVideo*, int, eDest_tag) override { return Refuse(__func__); }
    int SetPullDownCompMode(InputVideo*, int, eDest_tag, bool) override { return Refuse(__func__); }
    int SetColorSpace(InputVideo*, eColorSpace, eDest_tag) override { return Refuse(__func__); }
    int SetAspectRatio(InputVideo*, float, eDest_tag, bool) override { return Refuse(__func__); }
    int SetIRes(InputVideo*, VideoFormat*, eDest_tag, bool) override { return Refuse(__func__); }
    int Route(InputVideo*, eDest_tag, bool) override { return Refuse(__func__); }
    // Leaves the caller's format as it was.
    int Acquire(InputVideo*, std::unique_ptr<VideoFormat>&, eDest_tag) override { return Refuse(__func__); }
    // Prints the refusal too, but answers port 0, because the result is a port number and not a
    // status.
    int GetInputPort() override;

    /// Succeeds silently: a change of colour space sets the hue of every SMPTE type, with a decoder or without.
    int SetHue(InputVideo*, int, eDest_tag) override { return eSUCCESS; }

    /// A recall that tries every step, from the input's stored format. It is with the others, in ICRECImplementors.cpp.
    int HandleICREC(InputVideo* video, eDest_tag dest, bool main) override;

private:
    // Always returns eERR_FAILED, so a method can refuse in a single statement.
    static int Refuse(const char* operation);
};

// The object is shared and stays for the life of the program, so callers must not delete it.
DummyImplementor* GetDummyImplementor();
