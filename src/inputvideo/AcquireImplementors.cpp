// Finding out the format of the signal on a destination: by measuring it, or by asking the video decoder.

#include "board/FPGA.h"
#include "devices/AD9984.h"
#include "devices/Decoder.h"
#include "inputvideo/ImplementorSupport.h"
#include "inputvideo/Measurement.h"
#include "platform/Clock.h"
#include "util/SysPrint.h"
#include "util/Text.h"
#include "video/VideoMisc.h"

#include <cstdio>
#include <cstdlib>

namespace {

using Format = std::unique_ptr<VideoFormat>;

// Frames per second are lines per second over lines per frame, and a scan other than progressive
// has two fields to a frame. With 1125 lines, 67500 Hz progressive gives 60, and 33750 Hz
// interlaced gives 30 frames, so 60 fields. `vTotal` must not be 0.
float FieldRate(uint32_t hFreq, int vTotal, char scan)
{
    const auto frameRate = static_cast<float>(static_cast<double>(hFreq) / vTotal);
    return scan == kScanProgressive ? frameRate : 2 * frameRate;
}

/// Puts the measured line count and field rate in place of the table's nominal ones.
int SetMeasuredValues(const MeasuredTiming& measured, VideoFormat& format)
{
    // The scan comes from the format just found, not from `measured.scan`. If the line count is
    // refused, the frequency is not set at all.
    if (format.FormatSetVertTotalLines(measured.vTotal) < 0 ||
        format.FormatSetVertFreq(FieldRate(measured.hFreq, measured.vTotal, format.FormatGetInterlaced())) < 0)
        return eERR_FAILED;
    return eSUCCESS;
}

void ReportFailedGuess(const MeasuredTiming& measured)
{
    printf("Best guess failed: htot(%d) vtot(%d) hfreq(%u) int(%c)\n", measured.hTotal, measured.vTotal,
           static_cast<unsigned>(measured.hFreq), measured.scan);
}

// Builds the format from its name alone, so it starts with the nominal values until
// SetMeasuredValues() replaces two of them.
Format FoundFormat(const std::string& name)
{
    printf("Format found (%s)\n", name.c_str());
    return std::make_unique<VideoFormat>(name);
}

// Measures, looks for the best match for the connector, then builds that format and corrects it.
// `format` keeps its old value until a guess is accepted. If SetMeasuredValues() fails after that,
// the new format is already in place although an error is returned.
int AcquireByBestGuess(tag_eConnectorType connector, Format& format, eDest_tag dest)
{
    MeasuredTiming measured;
    if (const int status = MeasureDest(dest, measured); status < 0)
        return status;

    // SDI carries the standard formats exactly, so a near miss is another format.
    std::string name;
    const int guess = vidinBestGuess(connector, measured, name);
    if (guess < 0 || (guess == kGuessApproximate && connector == tag_eConnectorType::SDI)) {
        ReportFailedGuess(measured);
        return guess;
    }
    format = FoundFormat(name);
    return SetMeasuredValues(measured, *format);
}

// Uses no chip of its own: the signal is matched as analog, so an approximate guess is accepted
// too.
struct GenericAcquireImplementor : AcquireImplementor {
    int Acquire(InputVideo* /*video*/, Format& format, eDest_tag dest) override
    {
        printf("GenericAcquireImplementor::Acquire\n");
        return AcquireByBestGuess(tag_eConnectorType::Analog, format, dest);
    }
};

struct SDIAcquireImplementor : AcquireImplementor {
    int Acquire(InputVideo* /*video*/, Format& format, eDest_tag dest) override
    {
        printf("SDIAcquireImplementor::Acquire\n");
        return AcquireByBestGuess(tag_eConnectorType::SDI, format, dest);
    }
};

// Needs an ADC booked for the destination. The first measurement serves to name the format, whose
// pixel total then sets the sampling clock. The second one, under that clock, supplies the values
// that end up in the format.
class AnalogAcquireImplementor : public AcquireImplementor {
public:
    int Acquire(InputVideo* video, Format& format, eDest_tag dest) override
    {
        AD9984* adc = BookedADC(video, dest);
        printf("AnalogAcquireImplementor::Acquire input(%d) dest(%s)\n", video->GetInputNum(), DestString(dest));
        if (!adc)
            return eERR_FAILED;
        // Comes before the measurement, so that the signal is measured with the ADC choosing its
        // sync itself.
        adc->SetSyncType(AD9984::SyncAuto);

        MeasuredTiming measured;
        if (const int status = MeasureDest(dest, measured); status < 0)
            return status;
        std::string name;
        if (const int guess = vidinBestGuess(tag_eConnectorType::Analog, measured, name); guess < 0) {
            ReportFailedGuess(measured);
            return guess;
        }
        // Such a name ends the attempt before the clock is touched, and `format` stays as it was.
        if (IsDecoderFormatName(name)) {
            printf("Decoder type found (%s)\n", name.c_str());
            return eERR_FAILED;
        }

        format = FoundFormat(name);
        // The line rate is the measured one, but the pixels per line come from the found format.
        // For 67500 Hz and 2200 pixels the two make a clock of 148.5 MHz.
        int status = adc->SetClockGeneration(measured.hFreq, format->FormatGetHorTotalPixels());
        // Overwrites `measured`, so SetMeasuredValues() below stores the settled timing and not
        // the one taken before the clock change.
        if (status >= 0)
            status = WaitUntilSettled(dest, measured);
        return status < 0 ? status : SetMeasuredValues(measured, *format);
    }

private:
    /// The new clock upsets the line count for a moment. Measures until that is back near what `measured` holds.
    static int WaitUntilSettled(eDest_tag dest, MeasuredTiming& measured)
    {
        // The limit is inclusive: with 1125 lines at first, 1122 to 1128 count as settled.
        constexpr int kToleranceLines = 3;
        constexpr int kRetries = 4;
        const int initialTotal = measured.vTotal;
        // Captures by reference, so each call judges the latest measurement against the first line
        // count.
        const auto settled = [&] { return std::abs(measured.vTotal - initialTotal) <= kToleranceLines; };

        Sleep(40ms);
        if (const int status = MeasureDest(dest, measured); status < 0)
            return status;
        DebugPrintf("After vtot(%d) initvtot(%d)\n", measured.vTotal, initialTotal);

        int retriesLeft = kRetries;
        // The line count is tested before a retry is used up, so a settled signal costs no extra
        // wait. The counter runs 3, 2, 1, 0 through the body, which makes four more measurements
        // at most, and leaves the loop at -1. A measurement that fails ends the wait at once.
        while (!settled() && --retriesLeft >= 0) {
            Sleep(10ms);
            if (const int status = MeasureDest(dest, measured); status < 0)
                return status;
        }
        DebugPrintf("tries %d\n", retriesLeft);
        // Asks the line count again rather than the counter, because the last retry may have been
        // the one that settled.
        return settled() ? eSUCCESS : eERR_FAILED;
    }
};

/// DVI tells its whole timing, so the format is built from the measurement and need not be in the table.
class DVIAcquireImplementor : public AcquireImplementor {
public:
    int Acquire(InputVideo* /*video*/, Format& format, eDest_tag dest) override
    {
        printf("DVIAcquireImplementor::Acquire dest(%s)\n", DestString(dest));
        Measured m;
        // The FPGA fills in all nine values by pointer, so the field types of Measured have to
        // match its parameters.
        const int status = GetFPGA()->MeasureTiming(dest, &m.hTotal, &m.vTotal, &m.hFreq, &m.scan, &m.hActive,
                                                    &m.vActive, &m.hPos, &m.vPos);
        if (status < 0)
            return status;
        printf("Measured: htot(%d) vtot(%d) hfreq(%u) int(%c) hact(%d) vact(%d) hpos(%d) vpos(%d)\n", m.hTotal,
               m.vTotal, m.hFreq, m.scan, m.hActive, m.vActive, m.hPos, m.vPos);
        // Must come before RowOf(), which divides by the total and active line counts. The lower
        // limits keep both away from 0.
        if (!MeasuredValuesAreSane(m)) {
            printf("Measured DVI values are insane!\n");
            return eERR_FAILED;
        }

        unsigned clockKHz = 0;
        GetFPGA()->GetVMUXClockFreq(&clockKHz, dest);
        format = std::make_unique<VideoFormat>(RowOf(m, clockKHz));
        return status;
    }

private:
    struct Measured {
        uint16_t hTotal = 0;
        uint16_t vTotal = 0;
        unsigned hFreq = 0;
        char scan = kScanProgressive;
        uint16_t hActive = 0;
        uint16_t vActive = 0;
        uint16_t hPos = 0;
        uint16_t vPos = 0;
    };

    // The limits are inclusive. The checks stop at the first value out of range, so at most one of
    // them is printed.
    static bool MeasuredValuesAreSane(const Measured& m)
    {
        const auto sane = [](const char* what, unsigned value, unsigned min, unsigned max) {
            if (value >= min && value <= max)
                return true;
            printf("%s is insane... measured(%u) min(%u) max(%u)\n", what, value, min, max);
            return false;
        };
        return sane("htotal", m.hTotal, 400, 4125) && sane("vtotal", m.vTotal, 262, 1875) &&
               sane("hactive", m.hActive, 320, 3072) && sane("vactive", m.vActive, 240, 1800) &&
               sane("hfreq", m.hFreq, 7867, 101250);
    }

    // Turns a measurement that passed MeasuredValuesAreSane() into a row like those of the format
    // table, which a VideoFormat can be built from.
    static tag_vidf RowOf(const Measured& m, unsigned clockKHz)
    {
        // The sync widths are not measured, and the receiver does not need them.
        constexpr uint16_t kSyncPixels = 20;
        constexpr uint16_t kSyncLines = 1;

        // Nobody sends 1080 interlaced lines this slowly: they are film frames in two segments.
        constexpr int kSegmentedLines = 1080;
        // Lies between 48 and 50 Hz. With 1125 lines, 27000 Hz gives 48 fields and counts as
        // segmented, while 28125 Hz gives 50 and stays interlaced.
        constexpr float kSegmentedBelowHz = 49;

        const bool progressive = m.scan == kScanProgressive;
        const float fieldRate = FieldRate(m.hFreq, m.vTotal, m.scan);
        const bool segmented = !progressive && m.vActive == kSegmentedLines && fieldRate < kSegmentedBelowHz;

        // Zeroed, because copy() below adds no terminator to szName.
        tag_vidf row{};
        row.uliHorFreq = m.hFreq;
        row.usiHorSyncPixels = kSyncPixels;
        row.usiHorActivePixels = m.hActive;
        // What remains of the line after the active pixels and those before them. With 2200 total,
        // 1920 active and a position of 192 the front porch is 88. The vertical porch is found the
        // same way: 1125 - 1080 - 41 = 4.
        row.usiHorFrPorchPixels = static_cast<uint16_t>(m.hTotal - m.hActive - m.hPos);
        row.usiHorTotalPixels = m.hTotal;
        row.uliVertFreq = fieldRate;
        row.usiVertSyncLines = kSyncLines;
        row.usiVertActiveLines = m.vActive;
        row.usiVertFrPorchLines = static_cast<uint16_t>(m.vTotal - m.vActive - m.vPos);
        row.usiVertTotalLines = m.vTotal;
        // From kHz to MHz: 148500 becomes 148.5.
        row.fPixelClock = static_cast<float>(clockKHz / 1000.0);
        row.cHSyncPolarity = progressive ? kPolarityPositive : kPolarityNegative;
        row.cVSyncPolarity = row.cHSyncPolarity;
        // Takes the pixels as square, so 1920 by 1080 gives about 1.78.
        row.fAspectRatio = static_cast<float>(m.hActive) / static_cast<float>(m.vActive);
        row.cInterlaced = segmented ? kScanSegmented : m.scan;
        row.eType = progressive ? eFormatType::Computer : eFormatType::HDHighRate;
        // A segmented format is named by its frame rate, so 48 fields appear as 24.00. An
        // interlaced one is named by its field rate. Text beyond kMaxFormatNameLength is cut off.
        StringPrintf("%dx%d%s @%3.2f", m.hActive, m.vActive, ScanSuffix(row.cInterlaced),
                     segmented ? fieldRate / 2 : fieldRate)
            .copy(row.szName, kMaxFormatNameLength);
        return row;
    }
};

// Fixes the course of an acquisition by decoder and leaves two points to the signal types: how the
// decoder is asked, and what is printed on success. The format is built from the name alone, with
// no measured values put in.
class DecoderAcquirer : public AcquireImplementor {
public:
    int Acquire(InputVideo* video, Format& format, eDest_tag dest) final
    {
        // Ends without a newline, so that the outcome can follow on the same line.
        printf("Acquiring %s : %s : %s :", m_signal, PathString(BookedPath(video, dest)), DestString(dest));
        Decoder* decoder = BookedDecoder(video, dest);
        std::string name;
        // With no decoder booked CheckDecoder() is not called, since it takes a reference.
        const int status = decoder ? CheckDecoder(*decoder, name) : eERR_FAILED;
        if (status < 0) {
            printf("FAIL\n");
            return status;
        }
        ReportSuccess(name);
        // Reached only after success, so a failed attempt leaves the caller's format alone.
        format = std::make_unique<VideoFormat>(name);
        return status;
    }

protected:
    using Standard = Decoder::Standard;

    explicit DecoderAcquirer(const char* signal) : m_signal(signal) {}

    /// Asks the decoder for the name of its source's format.
    virtual int CheckDecoder(Decoder& decoder, std::string& name) const = 0;
    virtual void ReportSuccess(const std::string& name) const { printf("SUCCESS (%s)\n", name.c_str()); }

    // A query that fails counts as not locked. `signal` is only used for the message.
    static bool HasLockedSource(Decoder& decoder, const char* signal)
    {
        bool locked = false;
        if (decoder.InputandFSCLocked(locked) >= 0 && locked)
            return true;
        printf("No locked source for %s\n", signal);
        return false;
    }

    /// SECAM is refused.
    static int NameOf(Standard standard, std::string& name)
    {
        // Refuses Standard::None as well, and leaves `name` untouched.
        if (standard != Standard::NTSC && standard != Standard::PAL)
            return eERR_FAILED;
        name = standard == Standard::NTSC ? kNtscName : kPalName;
        return eSUCCESS;
    }

private:
    // Keeps the pointer and not the text, so the string must live as long as the object. The
    // signal types pass literals.
    const char* const m_signal;
};

struct YPBPRDecoderAcquireImplementor : DecoderAcquirer {
    YPBPRDecoderAcquireImplementor() : DecoderAcquirer("YPBPR") {}

    int CheckDecoder(Decoder& decoder, std::string& name) const override
    {
        Standard standard = Standard::None;
        // One call answers for both the lock and the standard, so HasLockedSource() is not needed
        // here.
        return decoder.YPBPRLockedAndDetected(standard) < 0 ? eERR_FAILED : NameOf(standard, name);
    }

    void ReportSuccess(const std::string& /*name*/) const override {}
};

// Checks the lock once, then gives the decoder time to recognise the standard.
struct CVBSDecoderAcquireImplementor : DecoderAcquirer {
    CVBSDecoderAcquireImplementor() : DecoderAcquirer("CVBS") {}

    int CheckDecoder(Decoder& decoder, std::string& name) const override
    {
        constexpr int kRetries = 5;
        if (!HasLockedSource(decoder, "CVBS"))
            return eERR_FAILED;

        Standard standard = Standard::None;
        int status = decoder.GetDetectedFormat(standard);
        // Only a failed query is repeated, up to six queries and 500 ms of waiting in all. A
        // standard that was read but is not NTSC or PAL is refused without a retry.
        for (int retry = 0; status < 0 && retry < kRetries; ++retry) {
            Sleep(100ms);
            status = decoder.GetDetectedFormat(standard);
        }
        if (status < 0)
            return status;
        if (NameOf(standard, name) < 0) {
            printf("Non NTSC/PAL format found in decoder\n");
            return eERR_FAILED;
        }
        printf("Found %s in decoder\n", name.c_str());
        return status;
    }
};

struct YCDecoderAcquireImplementor : DecoderAcquirer {
    YCDecoderAcquireImplementor() : DecoderAcquirer("YC") {}

    int CheckDecoder(Decoder& decoder, std::string& name) const override
    {
        Standard standard = Standard::None;
        // The standard is asked for only once the source is locked. Unlike with CVBS, a failed
        // query is not repeated.
        if (!HasLockedSource(decoder, "Y/C") || decoder.GetDetectedFormat(standard) < 0)
            return eERR_FAILED;
        return NameOf(standard, name);
    }
};

} // namespace

// The implementors in this namespace have no fields that change. What differs between inputs and
// destinations arrives as arguments.
AcquireImplementor* GetGenericAcquireImplementor()
{
    return Shared<GenericAcquireImplementor>();
}

AcquireImplementor* GetSDIAcquireImplementor()
{
    return Shared<SDIAcquireImplementor>();
}

AcquireImplementor* GetDVIAcquireImplementor()
{
    return Shared<DVIAcquireImplementor>();
}

AcquireImplementor* GetAnalogAcquireImplementor()
{
    return Shared<AnalogAcquireImplementor>();
}

AcquireImplementor* GetYPBPRDecoderAcquireImplementor()
{
    return Shared<YPBPRDecoderAcquireImplementor>();
}

AcquireImplementor* GetCVBSDecoderAcquireImplementor()
{
    return Shared<CVBSDecoderAcquireImplementor>();
}

AcquireImplementor* GetYCDecoderAcquireImplementor()
{
    return Shared<YCDecoderAcquireImplementor>();
}
