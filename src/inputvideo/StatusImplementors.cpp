// The two texts with which ISTAT describes a signal.

#include "board/FPGA.h"
#include "board/hdcp.h"
#include "devices/Decoder.h"
#include "input/Input.h"
#include "inputvideo/ImplementorSupport.h"
#include "inputvideo/InputSettingsIF.h"
#include "inputvideo/Measurement.h"
#include "output/logo.h"
#include "settings/SystemSetting.h"
#include "util/Text.h"
#include "video/VideoFormatsMgr.h"
#include "video/VideoMisc.h"

namespace {

/// The frame of the status of every input that has a connector.
class SignalStatus : public StatusImplementor {
public:
    // The two texts are treated differently. With no destination in the given state both stay as
    // the caller passed them; without a signal the type is cleared and the format replaced;
    // otherwise the type is replaced and the format text is appended to what is already there.
    int GetStatus(InputVideo* video, std::string& type, std::string& format, tag_eDestStatus status) final
    {
        const std::vector<eDest_tag> dests = GetResourceManager()->GetDestsByStatus(video->GetInputNum(), status);
        if (dests.empty())
            return eSUCCESS;

        const Input& input = *video->GetInput();
        // One destination speaks for all that have this status: the first in the list is measured.
        const Signal signal = Examine(input, dests.front());
        if (!IsPresent(signal)) {
            type.clear();
            format = kInvalidSignalText;
            return eSUCCESS;
        }

        // A decoder input that has no saved configuration is described without its file.
        std::unique_ptr<VideoFormat> saved;
        // Inputs that are not decoded are looked up even without a configuration file, and a
        // missing format then ends the description below.
        if (input.HasConfigFile() || !IsDecoded()) {
            saved = input.GetSavedVideoFormat();
            if (!saved) {
                // Without a saved format a decoded input still gets its type, while any other
                // input leaves both texts untouched.
                if (IsDecoded())
                    type = TypeText(signal);
                return eSUCCESS;
            }
        }

        type = TypeText(signal);
        std::string text = FormatText(signal);
        // A DVI format is built from the measurement, so there is no standard timing to differ from.
        if (m_connector != tag_eConnectorType::DVI && !Matches(signal, signal.nominal))
            text = "*" + text + "*";
        // Brackets mark a match with the saved format and go outside the asterisks, so a signal
        // that is off the standard timing but as saved reads "[*name*]". HasConfigFile must be
        // tested first: it ensures that `saved` was loaded and can be dereferenced.
        if (input.HasConfigFile() && Matches(signal, *saved))
            text = "[" + text + "]";
        format += text;
        return eSUCCESS;
    }

protected:
    // Taken once per call by Examine, so that the presence test, the texts and both comparisons
    // work on the same measurement.
    struct Signal {
        int input;
        eDest_tag dest;
        MeasuredTiming measured;
        VideoFormat nominal; ///< the live format as the table has it, without adjustments
    };

    explicit SignalStatus(tag_eConnectorType connector) : m_connector(connector) {}

    // True makes the saved format optional in GetStatus.
    virtual bool IsDecoded() const { return false; }
    virtual bool IsPresent(const Signal& signal) const { return GetFPGA()->SyncDetected(signal.input, signal.dest); }
    virtual std::string TypeText(const Signal& signal) const = 0;
    virtual std::string FormatText(const Signal& signal) const { return signal.nominal.FormatGetName(); }

private:
    static Signal Examine(const Input& input, eDest_tag dest)
    {
        // Starts as a copy of the destination's live format, which is needed only for its name.
        Signal signal{input.GetInputNum(), dest, {}, *GetInputSettingsIF()->GetVideoFormat(dest)};
        MeasureDest(dest, signal.measured);
        // The name is copied out first because the lookup writes into the very object it came
        // from.
        const std::string name = signal.nominal.FormatGetName();
        GetVideoFormatMgr()->GetVideoDataByName(name, signal.nominal);
        return signal;
    }

    bool Matches(const Signal& signal, const VideoFormat& format) const
    {
        // Both comparisons in GetStatus, with the table's timing and with the saved one, use the
        // same wide tolerance and the connector of the derived class.
        return vidinMatchTiming(signal.measured, MeasuredTiming::Of(format), m_connector, eMatchTolerance::Wide);
    }

    const tag_eConnectorType m_connector;
};

struct GenericStatusImplementor : SignalStatus {
    GenericStatusImplementor() : SignalStatus(tag_eConnectorType::Analog) {}

    bool IsDecoded() const override { return true; }

    bool IsPresent(const Signal& signal) const override
    {
        bool locked = false;
        // A type that does not belong to the decoder counts as present without asking the chip.
        // For a decoder type both the read must succeed and the lock be reported, so a failed read
        // means no signal.
        return !IsDecoderType(GetInputSettingsIF()->GetType(signal.dest)) ||
               (GetResourceManager()->GetDecoder(signal.input, signal.dest)->InputLocked(locked) >= 0 && locked);
    }

    std::string TypeText(const Signal& signal) const override
    {
        return TypeString(GetInputSettingsIF()->GetType(signal.dest));
    }
};

struct SDIStatusImplementor : SignalStatus {
    SDIStatusImplementor() : SignalStatus(tag_eConnectorType::SDI) {}

    bool IsPresent(const Signal& signal) const override
    {
        // Detected sync is not enough here; the measured line frequency must also be other than
        // zero.
        return SignalStatus::IsPresent(signal) && signal.measured.hFreq != 0;
    }

    std::string TypeText(const Signal& signal) const override { return signal.nominal.IsSDFormat() ? "SDI" : "HD-SDI"; }
};

struct DVIStatusImplementor : SignalStatus {
    DVIStatusImplementor() : SignalStatus(tag_eConnectorType::DVI) {}

    std::string TypeText(const Signal& signal) const override
    {
        // The input's HDCP setting comes first: when it is off, the text says so and detection is
        // not asked.
        if (!GetSystemSettings()->GetHDCPInputMode(signal.input))
            return "DVI HDCP is OFF";
        return HDCPDetected(signal.input) ? "DVI HDCP" : "DVI";
    }
};

struct AnalogStatusImplementor : SignalStatus {
    AnalogStatusImplementor() : SignalStatus(tag_eConnectorType::Analog) {}

    std::string TypeText(const Signal& signal) const override
    {
        return GetInputSettingsIF()->GetColorSpace(signal.dest) == eColorSpace::RGB ? "RGB" : "SMPTE";
    }

    /// The format's size with the source's own rate.
    std::string FormatText(const Signal& signal) const override
    {
        const VideoFormat& format = signal.nominal;
        // Decoder formats are shown by name, without size or measured rate.
        if (IsDecoderFormatName(format.FormatGetName()))
            return format.FormatGetName();

        // Calculated from the measured lines, line frequency and scan, while the size printed
        // below comes from the table. A source slightly off the nominal rate therefore shows its
        // own.
        double rate = vidinCalcFrameRate(signal.measured.vTotal, signal.measured.hFreq, signal.measured.scan);
        const char* suffix = "";
        if (!format.IsComputerFormat()) {
            suffix = ScanSuffix(format.FormatGetInterlaced());
            // For segmented frames the calculated rate is halved, so 48 is printed as 24.00.
            // Computer formats get neither this nor a scan suffix.
            if (format.FormatGetInterlaced() == kScanSegmented)
                rate /= 2;
        }
        return StringPrintf("%dx%d%s @%3.2f", format.FormatGetHorActivePixels(), format.FormatGetVertActiveLines(),
                            suffix, rate);
    }
};

// Derives from the interface directly, because a logo has no signal to measure or to compare with
// a saved format.
struct LogoStatusImplementor : StatusImplementor {
    int GetStatus(InputVideo* /*video*/, std::string& type, std::string& format, tag_eDestStatus /*status*/) override
    {
        const int logo = GetSystemSettings()->GetSelectedLogo();
        // Logo 2 gives "LOGO2", and no logo gives an empty type. Both texts are overwritten, not
        // appended to.
        type = logo == kNoLogo ? "" : StringPrintf("LOGO%d", logo);
        format = GetLOGO()->GetFormatStatus(logo);
        return eSUCCESS;
    }
};

} // namespace

StatusImplementor* GetGenericStatusImplementor()
{
    return Shared<GenericStatusImplementor>();
}

StatusImplementor* GetSDIStatusImplementor()
{
    return Shared<SDIStatusImplementor>();
}

StatusImplementor* GetDVIStatusImplementor()
{
    return Shared<DVIStatusImplementor>();
}

StatusImplementor* GetAnalogStatusImplementor()
{
    return Shared<AnalogStatusImplementor>();
}

StatusImplementor* GetLogoStatusImplementor()
{
    return Shared<LogoStatusImplementor>();
}
