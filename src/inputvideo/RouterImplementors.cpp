// Connecting an input's signal to a destination.

#include "board/FPGA.h"
#include "devices/AD9984.h"
#include "devices/ADCal.h"
#include "devices/Decoder.h"
#include "input/Input.h"
#include "inputvideo/ImplementorSupport.h"
#include "inputvideo/InputSettingsIF.h"
#include "output/logo.h"
#include "platform/Clock.h"
#include "settings/SystemSetting.h"
#include "util/SysPrint.h"

#include <cstdio>

namespace {

using Port = tag_e_9450_PORT_TYPE;
using enum eInputVideoType;

// Passed to SetMeasurementSource with the source, whereas the decoder and logo times below are
// slept by SetUpPorts once the ports have been switched.
constexpr Duration kMeasurementSettle = 80ms;
constexpr Duration kDecoderSettle = 50ms;
constexpr Duration kLogoSettle = 80ms;

/// The frame of every route: front end, video processor ports, and the release of the black that hides the change.
class Router : public RouteImplementor {
public:
    // Runs Connect, then SetUpPorts, then the release of the black. A destination that IsMainDest
    // rejects fails before any hardware is touched. With `main` false, Connect and the main
    // scaler's port are left out, so the call can only reach the mezzanine port and the recorded
    // input type.
    int Route(InputVideo* video, eDest_tag dest, bool main) final
    {
        if (!IsMainDest(dest))
            return eERR_FAILED;

        int status = main ? Connect(*video->GetInput(), dest) : eSUCCESS;
        if (status >= 0)
            status = SetUpPorts(*video->GetInput(), dest, main);
        // Done after a failed step too, so that an error does not leave the destination black. The
        // earlier error wins over the result of the release, which is returned only if everything
        // before it succeeded.
        const int released = GetFPGA()->SetVideoOnVXPInputToBlack(dest, StaysBlack());
        return status < 0 ? status : released;
    }

    int GetInputPort() final { return ToInt(m_kind.port); }

protected:
    // The constants in which one route differs from another. A kind that names no settle time gets
    // zero, as the ADC, DVI and SDI routes do.
    struct Kind {
        const char* name;
        Port port;
        eInputTypes signal;
        eColorSpace colorSpace;
        eInputVideoType routedType;
        Duration settle = {};
    };

    explicit Router(const Kind& kind) : m_kind(kind) {}

    /// Sets the crosspoint, the front end and the measurement block.
    virtual int Connect(const Input& input, eDest_tag dest) = 0;
    // The type that SetUpPorts records for the destination. Override it where the type depends on
    // the input and not on the route alone.
    virtual eInputVideoType RoutedType(const Input& /*input*/) const { return m_kind.routedType; }
    // Asked at the end of Route, after failures as well, so an override must not rely on Connect
    // having succeeded.
    virtual bool StaysBlack() const { return false; }
    // Unlike Connect, this is called with `main` false too.
    virtual void TracePorts() const {}

    void Trace(const Input& input, eDest_tag dest) const
    {
        printf("%s::Route input(%d) dest(%s)\n", m_kind.name, input.GetInputNum(), DestString(dest));
    }

    /// Points the destination's measurement block at the signal, unless the step before has failed.
    int ThenMeasure(int status, eDest_tag dest) const
    {
        // Hands the error on unchanged, so a Connect can wrap its routing call in ThenMeasure and
        // still return the routing error.
        if (status < 0)
            return status;
        return GetFPGA()->SetMeasurementSource(dest, m_kind.signal, ToInt(m_kind.colorSpace), kMeasurementSettle);
    }

    // The struct is copied but its name is only pointed to, so the name must be a literal or live
    // as long as the router.
    const Kind m_kind;

private:
    // The order is ports, recorded type, then the wait. If the main scaler refuses its port, the
    // function returns before the mezzanine port and the type are changed.
    int SetUpPorts(const Input& input, eDest_tag dest, bool main) const
    {
        TracePorts();
        if (main) {
            if (const int status = GetScaler(kMainVXP)->SetInputPort(GetPort(dest), m_kind.port); status < 0)
                return status;
        }
        // The resource manager decides whether the mezzanine scaler may follow this input. This
        // step does not depend on `main`.
        if (GetResourceManager()->AllowMezzVXPUpdate(input.GetInputNum(), dest))
            GetScaler(kMezzVXP)->SetInputPort(kMezzPort, m_kind.port);
        GetInputSettingsIF()->SetInputVideoType(RoutedType(input), dest);
        // Makes the caller wait with the black still on, because Route lifts it only after this
        // function returns: 50 ms for a decoder, 80 ms for the logo.
        Sleep(m_kind.settle);
        return eSUCCESS;
    }
};

// Routes through the AD9984. Both colour spaces are measured as an RGB signal type; the colour
// space chooses the calibration and is passed on to the measurement block.
class ADCRouter : public Router {
public:
    ADCRouter(const char* name, Port port, eColorSpace colorSpace, eInputVideoType type, eInputVideoType typeOnDviI)
        : Router({name, port, eInputTypes::RGB, colorSpace, type}), m_typeOnDviI(typeOnDviI)
    {
    }

private:
    int Connect(const Input& input, eDest_tag dest) override
    {
        const ePath_tag path = GetResourceManager()->GetPath(input.GetInputNum(), dest);
        AD9984* adc = GetResourceManager()->GetADC(path);
        Trace(input, dest);

        // Each step from here to the calibration runs only if the one before it succeeded, and the
        // first error ends the route before the clock is programmed.
        int status = GetFPGA()->RouteAnalog(input.GetInputNum(), path, eRoute_tag::ADC, dest);
        if (status >= 0)
            status = adc->SelectFilterPath(false);
        status = ThenMeasure(status, dest);
        if (status >= 0) {
            ADCal* calibration = GetADCal(path);
            status = m_kind.colorSpace == eColorSpace::RGB ? calibration->LoadRGBCalibration()
                                                           : calibration->LoadYUVCalibration();
        }
        if (status < 0)
            return status;
        // These two settings do not depend on each other's result: the HSync duration is set even
        // if the clock generation was refused.
        FirstFailure result;
        result.Note(adc->SetClockGeneration(input.GetHFreq(dest), input.GetHTotal(dest)));
        result.Note(adc->SetHSyncDuration(input.GetHSync(dest)));
        return result.Status();
    }

    eInputVideoType RoutedType(const Input& input) const override
    {
        // The same route serves two connectors. AnalogRGBRouterImplementor, for example, reports
        // DVIA_RGB for an input with a DVI connector and RAW_RGB for any other.
        return input.IsDVIConn() ? m_typeOnDviI : m_kind.routedType;
    }

    const eInputVideoType m_typeOnDviI;
};

// Shared by the signals that go through the video decoder. They differ in signal type, recorded
// type and the Decoder method that prepares the chip; port, colour space and settle time are the
// same.
class DecoderRouter : public Router {
public:
    using SetUp = int (Decoder::*)();

    DecoderRouter(const char* name, eInputTypes signal, eInputVideoType type, SetUp setUp)
        : Router({name, Port::Decoder, signal, eColorSpace::YCbCr, type, kDecoderSettle}), m_setUp(setUp)
    {
    }

private:
    int Connect(const Input& input, eDest_tag dest) override
    {
        const ePath_tag path = GetResourceManager()->GetPath(input.GetInputNum(), dest);
        Trace(input, dest);
        const int status = GetFPGA()->RouteAnalog(input.GetInputNum(), path, eRoute_tag::Decoder, dest);
        // The member pointer selects the set-up, such as SetforCVBSInputVideo for composite. It
        // runs only after the crosspoint has switched and before the measurement is pointed at the
        // signal.
        if (status >= 0)
            (GetResourceManager()->GetDecoder(path)->*m_setUp)();
        return ThenMeasure(status, dest);
    }

    const SetUp m_setUp;
};

// Has neither an ADC nor a decoder to prepare, so connecting is just the FPGA's routing and the
// measurement.
class DVIRouter : public Router {
public:
    DVIRouter(const char* name, Port port, eColorSpace colorSpace, eInputVideoType type)
        : Router({name, port, eInputTypes::DVI, colorSpace, type})
    {
    }

private:
    int Connect(const Input& input, eDest_tag dest) override
    {
        DebugPrintf(kLogSwitching, "%s::Route input(%d) dest(%s)\n", m_kind.name, input.GetInputNum(),
                    DestString(dest));
        // RouteDVI runs first, as the argument. If it fails, ThenMeasure returns its error without
        // touching the measurement block.
        return ThenMeasure(GetFPGA()->RouteDVI(input.GetInputNum(), dest), dest);
    }
};

// This struct and those below take no constructor arguments, so Shared can be given the type
// alone.
struct AnalogRGBRouterImplementor : ADCRouter {
    AnalogRGBRouterImplementor()
        : ADCRouter("AnalogRGBRouterImplementor", Port::AnalogRGB, eColorSpace::RGB, RAW_RGB, DVIA_RGB)
    {
    }
};

// Takes the same path as RGB, but YCbCr makes ADCRouter load the YUV calibration.
struct AnalogSMPTERouterImplementor : ADCRouter {
    AnalogSMPTERouterImplementor()
        : ADCRouter("AnalogSMPTERouterImplementor", Port::AnalogSMPTE, eColorSpace::YCbCr, RAW_SMPTE, DVIA_SMPTE)
    {
    }
};

struct CompositeRouterImplementor : DecoderRouter {
    CompositeRouterImplementor()
        : DecoderRouter("CompositeRouterImplementor", eInputTypes::CVBS, COMP_SMPTE, &Decoder::SetforCVBSInputVideo)
    {
    }
};

struct SVideoRouterImplementor : DecoderRouter {
    SVideoRouterImplementor()
        : DecoderRouter("SVideoRouterImplementor", eInputTypes::YC, SVID_SMPTE, &Decoder::SetforYCInputVideo)
    {
    }
};

// Component video by way of the decoder, with its port and 50 ms wait, not by way of the ADC as in
// AnalogSMPTERouterImplementor.
struct YPBPRDecoderRouterImplementor : DecoderRouter {
    YPBPRDecoderRouterImplementor()
        : DecoderRouter("YPBPRDecoderRouterImplementor", eInputTypes::YPbPr, YPBPR_DECODER_SMPTE,
                        &Decoder::SetforYPbPrInputVideo)
    {
    }
};

struct DVIRgbRouterImplementor : DVIRouter {
    DVIRgbRouterImplementor() : DVIRouter("DVIRgbRouterImplementor", Port::DviRGB, eColorSpace::RGB, DVID_RGB) {}
};

struct DVISmpteRouterImplementor : DVIRouter {
    DVISmpteRouterImplementor() : DVIRouter("DVISmpteRouterImplementor", Port::DviSMPTE, eColorSpace::YCbCr, DVID_SMPTE)
    {
    }
};

struct SDIRouterImplementor : Router {
    SDIRouterImplementor()
        : Router({"SDIRouterImplementor", Port::SDI, eInputTypes::SDI, eColorSpace::YCbCr, SDI_SMPTE})
    {
    }

    int Connect(const Input& input, eDest_tag dest) override
    {
        Trace(input, dest);
        return ThenMeasure(GetFPGA()->RouteSDI(dest), dest);
    }
};

struct LogoRouterImplementor : Router {
    LogoRouterImplementor()
        : Router({"LogoRouterImplementor", Port::Logo, eInputTypes::Logo, eColorSpace::RGB, LOGO_RGB, kLogoSettle})
    {
    }

    // The input plays no part, since RouteLogo needs only the destination.
    int Connect(const Input& /*input*/, eDest_tag dest) override
    {
        return ThenMeasure(GetFPGA()->RouteLogo(dest), dest);
    }
    // With no logo selected the route is still made in full, but its last step keeps the
    // destination black.
    bool StaysBlack() const override { return GetSystemSettings()->GetSelectedLogo() == kNoLogo; }
    void TracePorts() const override { printf("%s::Route\n", m_kind.name); }
};

} // namespace

// The getters hand out the interface only; the concrete types stay in the unnamed namespace above.
RouteImplementor* GetAnalogRGBRouterImplementor()
{
    return Shared<AnalogRGBRouterImplementor>();
}

RouteImplementor* GetAnalogSMPTERouterImplementor()
{
    return Shared<AnalogSMPTERouterImplementor>();
}

RouteImplementor* GetCompositeRouterImplementor()
{
    return Shared<CompositeRouterImplementor>();
}

RouteImplementor* GetSVideoRouterImplementor()
{
    return Shared<SVideoRouterImplementor>();
}

RouteImplementor* GetYPBPRDecoderRouterImplementor()
{
    return Shared<YPBPRDecoderRouterImplementor>();
}

RouteImplementor* GetSDIRouterImplementor()
{
    return Shared<SDIRouterImplementor>();
}

RouteImplementor* GetDVIRgbRouterImplementor()
{
    return Shared<DVIRgbRouterImplementor>();
}

RouteImplementor* GetDVISmpteRouterImplementor()
{
    return Shared<DVISmpteRouterImplementor>();
}

RouteImplementor* GetLogoRouterImplementor()
{
    return Shared<LogoRouterImplementor>();
}
