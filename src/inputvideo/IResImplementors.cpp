// Loading a newly chosen format into the front end and the video processors.

#include "board/FPGA.h"
#include "devices/AD9984.h"
#include "devices/Decoder.h"
#include "input/Input.h"
#include "inputvideo/ImplementorSupport.h"
#include "util/SysPrint.h"

#include <cstdio>

namespace {

// Answers `idle` when there is no processor to load: `dest` is not a main destination, or `main`
// is false and the mezzanine does not show the input. By default that counts as success.
int LoadProcessors(InputVideo* video, const VideoFormat* format, eDest_tag dest, bool main, int idle = eSUCCESS)
{
    return SendToProcessors(video, dest, main, idle,
                            [&](int vxp, int port) { return GetScaler(vxp)->SetIRes(port, format); });
}

struct GenericIResImplementor : IResImplementor {
    int SetIRes(InputVideo* video, VideoFormat* format, eDest_tag dest, bool main) override
    {
        return LoadProcessors(video, format, dest, main);
    }
};

class AnalogIResImplementor : public IResImplementor {
public:
    int SetIRes(InputVideo* video, VideoFormat* format, eDest_tag dest, bool main) override
    {
        // Without a booked path the ADC is null and its setup is skipped, yet the processors are
        // still loaded. A failed setup returns before any processor gets the new format.
        if (AD9984* adc = BookedADC(video, dest); adc && main) {
            if (const int status = SetUpADC(*adc, *format, *video->GetInput(), dest); status < 0)
                return status;
        }
        return LoadProcessors(video, format, dest, main);
    }

private:
    static int SetUpADC(AD9984& adc, const VideoFormat& format, const Input& input, eDest_tag dest)
    {
        int status = adc.SetClockGeneration(format.FormatGetHorFreq(), format.FormatGetHorTotalPixels());
        if (status < 0)
            return status;

        const float sampleRatio = input.GetSampleRatio(dest);
        printf("SetIRes: SampleRatio %f\n", sampleRatio);
        // Filled in by the ADC call and handed on to the FPGA, so that both use the same clamp.
        // When the ADC call fails, the FPGA keeps its old black reference.
        int clampPosition = 0;
        int clampWidth = 0;
        status = adc.SetClampPosAndWidth(format.FormatGetType(), sampleRatio, clampPosition, clampWidth);
        if (status >= 0)
            status = GetFPGA()->SetBlackReferencePosition(dest, clampPosition, clampWidth);
        return status < 0 ? status : adc.SetHSyncDuration(format.FormatGetHorSyncPixels());
    }
};

struct SDIIResImplementor : IResImplementor {
    int SetIRes(InputVideo* video, VideoFormat* format, eDest_tag dest, bool main) override
    {
        // A format that is neither SD nor HD is only logged: the sample point stays as it was, and
        // the processors are loaded all the same.
        if (main && IsMainDest(dest)) {
            if (format->IsSDFormat())
                GetFPGA()->SetMuxVideoSamplePoint(eMuxSamplePoint::SD);
            else if (IsHDType(format->FormatGetType()))
                GetFPGA()->SetMuxVideoSamplePoint(eMuxSamplePoint::HD);
            else
                ErrorPrintf("SDI SetIRes not an SDI format type\n");
        }
        // Unlike in the other implementors, addressing no processor is a failure here, for example
        // with `main` false while the mezzanine shows something else.
        return LoadProcessors(video, format, dest, main, eERR_FAILED);
    }
};

enum class OnDecoderFailure { Stop, GoOn };

// `kOnFailure` decides whether a decoder failure keeps the format from the scaler. With GoOn the
// scaler is still tried, and the decoder's failure remains the status returned.
template <int (Decoder::*SetStandard)(const VideoFormat*), OnDecoderFailure kOnFailure>
struct DecoderIResImplementor : IResImplementor {
    int SetIRes(InputVideo* video, VideoFormat* format, eDest_tag dest, bool main) override
    {
        FirstFailure result;
        if (main && IsMainDest(dest)) {
            Decoder* decoder = BookedDecoder(video, dest);
            if (decoder && result.Note((decoder->*SetStandard)(format)) < 0 && kOnFailure == OnDecoderFailure::Stop)
                return result.Status();
            // A failure here ends the call before the mezzanine's turn, whereas SendToProcessors()
            // would still try it.
            if (result.Note(GetScaler(kMainVXP)->SetIRes(GetPort(dest), format)) < 0)
                return result.Status();
        }
        // `main` is passed as false because the main processor has been served above and would
        // otherwise be loaded twice.
        result.Note(LoadProcessors(video, format, dest, false));
        return result.Status();
    }
};

using YPbPrDecoderIResImplementor = DecoderIResImplementor<&Decoder::SetYPbPrIRes, OnDecoderFailure::Stop>;
using COMPIResImplementor = DecoderIResImplementor<&Decoder::SetCVBSIRes, OnDecoderFailure::Stop>;
using SVIDIResImplementor = DecoderIResImplementor<&Decoder::SetYCIRes, OnDecoderFailure::GoOn>;

} // namespace

IResImplementor* GetAnalogIResImplementor()
{
    return Shared<AnalogIResImplementor>();
}

IResImplementor* GetSDIIResImplementor()
{
    return Shared<SDIIResImplementor>();
}

IResImplementor* GetYPbPrDecoderIResImplementor()
{
    return Shared<YPbPrDecoderIResImplementor>();
}

IResImplementor* GetSVIDIResImplementor()
{
    return Shared<SVIDIResImplementor>();
}

IResImplementor* GetCOMPIResImplementor()
{
    return Shared<COMPIResImplementor>();
}

IResImplementor* GetGenericIResImplementor()
{
    return Shared<GenericIResImplementor>();
}
