// Recall: putting all live settings of a destination onto the hardware. Every step runs whatever the others answer, so
// that a recall always ends with a picture, and the recall reports the first step that the hardware refused.

#include "board/FPGA.h"
#include "input/Input.h"
#include "inputvideo/DummyImplementor.h"
#include "inputvideo/ImplementorSupport.h"
#include "inputvideo/InputSettingsIF.h"
#include "output/OutputManager.h"
#include "output/logo.h"
#include "platform/Clock.h"
#include "settings/SystemSetting.h"

#include <cstdio>

namespace {

/// The steps of one recall.
class Recall {
public:
    // `video` is dereferenced here and must not be null. Make a new object for each recall,
    // because the noted result is never reset.
    Recall(InputVideo* video, eDest_tag dest, bool main)
        : m_video(*video), m_live(*GetInputSettingsIF()), m_dest(dest), m_main(main)
    {
    }

    void SyncAndPhase()
    {
        m_result.Note(m_video.SetSyncType(m_live.GetSyncType(m_dest), m_dest));
        m_result.Note(m_video.SetSyncSlice(m_live.GetSyncSlice(m_dest), m_dest));
        // The phase is looked up by path as well as by destination, so the path must be booked
        // before this step.
        m_result.Note(m_video.SetPhaseOffset(m_live.GetPhaseOffset(BookedPath(&m_video, m_dest), m_dest), m_dest));
    }

    void Timing() { m_result.Note(m_video.SetIRes(m_live.GetVideoFormat(m_dest), m_dest, m_main)); }
    void Picture() { Picture(m_live.GetAspectRatio(m_dest), GetPictureWindow(m_dest)); }

    /// What every signal type has.
    void Picture(float aspect, const PictureWindow& window)
    {
        // The crop, pan, fill mode, colour space, brightness and contrast are the live ones for
        // every caller. Only the aspect ratio and the window can be supplied from outside.
        m_result.Note(m_video.SetAspectRatio(m_dest, aspect, window, m_live.GetInputFillMode(m_dest), m_main));
        m_result.Note(m_video.SetCropAndPan(m_dest, m_live.GetHCrop(m_dest), m_live.GetVCrop(m_dest),
                                            m_live.GetHPan(m_dest), m_live.GetVPan(m_dest), m_main));
        m_result.Note(m_video.SetColorSpace(m_live.GetColorSpace(m_dest), m_dest));
        m_result.Note(m_video.SetBrightness(m_live.GetBrightness(m_dest), m_dest, m_main));
        m_result.Note(m_video.SetContrast(m_live.GetContrast(m_dest), m_dest, m_main));
    }

    void Hue() { m_result.Note(m_video.SetHue(m_live.GetHue(m_dest), m_dest)); }
    void Saturation() { m_result.Note(m_video.SetSaturation(m_live.GetSaturation(m_dest), m_dest, m_main)); }

    void PullDown()
    {
        // Interlaced and segmented formats both pass this test. With a progressive one the mode is
        // not sent, and nothing is noted. The live format must exist, as it is dereferenced.
        if (m_live.GetVideoFormat(m_dest)->FormatGetInterlaced() != kScanProgressive)
            m_result.Note(m_video.SetPullDownCompMode(m_live.GetPullDownCompMode(m_dest), m_dest, m_main));
    }

    /// The first step that failed.
    int Status() const { return m_result.Status(); }

private:
    // A reference, so the object must not outlive the video it was made for.
    InputVideo& m_video;
    const InputSettingsIF& m_live;
    const eDest_tag m_dest;
    const bool m_main;
    FirstFailure m_result;
};

/// The steps that only some signal types have.
struct Steps {
    // All steps are off by default, so a signal type names just the ones it has.
    bool syncAndPhase = false;
    bool hue = false;
    bool saturation = false;
};

// Runs the steps in a fixed order: sync and phase first, then the timing, the picture, the colour
// adjustments and the pull-down mode. The signal types differ only in their name and their Steps.
class VideoRecall : public ICRECImplementor {
public:
    VideoRecall(const char* name, Steps steps) : m_name(name), m_steps(steps) {}

    int HandleICREC(InputVideo* video, eDest_tag dest, bool main) override
    {
        printf("%s::HandleICREC\n", m_name);
        Recall recall(video, dest, main);
        if (m_steps.syncAndPhase)
            recall.SyncAndPhase();
        recall.Timing();
        recall.Picture();
        if (m_steps.hue)
            recall.Hue();
        if (m_steps.saturation)
            recall.Saturation();
        recall.PullDown();
        return recall.Status();
    }

private:
    const char* const m_name;
    const Steps m_steps;
};

struct CVBSICRECImplementor : VideoRecall {
    CVBSICRECImplementor() : VideoRecall("CVBSICRECImplementor", {.hue = true, .saturation = true}) {}
};

struct YCICRECImplementor : VideoRecall {
    YCICRECImplementor() : VideoRecall("YCICRECImplementor", {.hue = true, .saturation = true}) {}
};

struct YPBPRDecoderICRECImplementor : VideoRecall {
    YPBPRDecoderICRECImplementor() : VideoRecall("YPBPRDecoderICRECImplementor", {.hue = true, .saturation = true}) {}
};

struct SDIICRECImplementor : VideoRecall {
    SDIICRECImplementor() : VideoRecall("SDIICRECImplementor", {.hue = true, .saturation = true}) {}
};

// Has no optional steps, so only the timing, the picture and the pull-down mode are sent.
struct DVIRGBICRECImplementor : VideoRecall {
    DVIRGBICRECImplementor() : VideoRecall("DVIRGBICRECImplementor", {}) {}
};

// Sends the saturation but no hue.
struct DVISMPTEICRECImplementor : VideoRecall {
    DVISMPTEICRECImplementor() : VideoRecall("DVISMPTEICRECImplementor", {.saturation = true}) {}
};

struct AnalogRGBICRECImplementor : VideoRecall {
    AnalogRGBICRECImplementor() : VideoRecall("AnalogRGBICRECImplementor", {.syncAndPhase = true}) {}
};

struct AnalogSMPTEICRECImplementor : VideoRecall {
    AnalogSMPTEICRECImplementor()
        : VideoRecall("AnalogSMPTEICRECImplementor", {.syncAndPhase = true, .saturation = true})
    {
    }
};

// The logo has no incoming signal to take a format from, so it uses that of the program output.
// The timing and pull-down steps of Recall are not used.
class LOGOICRECImplementor : public ICRECImplementor {
public:
    int HandleICREC(InputVideo* video, eDest_tag dest, bool main) override
    {
        printf("LOGOICRECImplementor::HandleICREC\n");
        // Kept and noted further down, so that a failure here does not stop the rest.
        const int shown = ShowLogoOrBlack(dest);
        Sleep(40ms);

        const Output* program = GetOutputManager()->GetOutput(kProgramOutput);
        int status = eSUCCESS;
        VideoFormat format = program->GetWorkingFormat(&status);
        // Without a working format there is no size for the steps below, so this failure ends the
        // recall early.
        if (status < 0)
            return status;
        Recall recall(video, dest, main);
        // `format` is a local copy, and its address is passed on. From here `status` holds the
        // answer to this step.
        status = video->SetIRes(&format, dest, main);
        printf("SetIRES for Logo to %s\n", program->GetORes().c_str());

        // The whole output with square pixels, whatever the display mode.
        const int width = format.FormatGetHorActivePixels();
        const int height = format.FormatGetVertActiveLines();
        const PictureWindow window{.hsize = width,
                                   .vsize = height,
                                   .outWidth = width,
                                   .outHeight = height,
                                   .outAspect = format.FormatGetAspectRatio()};
        // For 1920 by 1080 the aspect ratio is about 1.78 and the window covers all 1920 by 1080
        // pixels.
        recall.Picture(static_cast<float>(width) / static_cast<float>(height), window);
        // The order of the notes decides which failure is reported: the logo or black first, then
        // the resolution, then the picture.
        FirstFailure result;
        result.Note(shown);
        result.Note(status);
        result.Note(recall.Status());
        return result.Status();
    }

private:
    static int ShowLogoOrBlack(eDest_tag dest)
    {
        const int logo = GetSystemSettings()->GetSelectedLogo();
        // kNoLogo is tested first, so it is never looked up as a saved logo.
        const bool black = logo == kNoLogo || !GetLOGO()->GetValidSavedLogo(logo);
        if (black) {
            printf("Setup as black\n");
            // Also drops a selection whose saved logo is not valid, so the next recall finds
            // kNoLogo and goes straight to black.
            GetSystemSettings()->SetSelectedLogo(kNoLogo);
            return GetFPGA()->SetVideoOnVXPInputToBlack(dest, true);
        }
        printf("Setup as logo%d\n", logo);
        // The frame store plays out the bank of the selected logo.
        FirstFailure result;
        // Black has to be switched off again, since an earlier recall may have left it on. The
        // read address is set even if this fails.
        result.Note(GetFPGA()->SetVideoOnVXPInputToBlack(dest, false));
        result.Note(LOGO::SetFSReadAddr(logo));
        return result.Status();
    }
};

} // namespace

// Reports success whatever the steps answer: the results that Recall notes are not read. It has no
// pull-down step.
int DummyImplementor::HandleICREC(InputVideo* video, eDest_tag dest, bool main)
{
    Recall recall(video, dest, main);
    // Takes the format stored with the input instead of the live one, so it goes directly to
    // SetIRes() and not through Timing(). The video must have an input.
    video->SetIRes(video->GetInput()->GetVideoFormat(), dest, main);
    recall.SyncAndPhase();
    // Gives the new resolution and sync settings 200 ms before the picture steps follow.
    Sleep(200ms);
    recall.Picture();
    recall.Hue();
    recall.Saturation();
    return eSUCCESS;
}

// The recall implementors hold only constants. Each call of HandleICREC() makes its own Recall, so
// no result carries over to the next one.
ICRECImplementor* GetCVBSICRECImplementor()
{
    return Shared<CVBSICRECImplementor>();
}

ICRECImplementor* GetYCICRECImplementor()
{
    return Shared<YCICRECImplementor>();
}

ICRECImplementor* GetYPBPRDecoderICRECImplementor()
{
    return Shared<YPBPRDecoderICRECImplementor>();
}

ICRECImplementor* GetSDIICRECImplementor()
{
    return Shared<SDIICRECImplementor>();
}

ICRECImplementor* GetDVIRGBICRECImplementor()
{
    return Shared<DVIRGBICRECImplementor>();
}

ICRECImplementor* GetDVISMPTEICRECImplementor()
{
    return Shared<DVISMPTEICRECImplementor>();
}

ICRECImplementor* GetAnalogRGBICRECImplementor()
{
    return Shared<AnalogRGBICRECImplementor>();
}

ICRECImplementor* GetAnalogSMPTEICRECImplementor()
{
    return Shared<AnalogSMPTEICRECImplementor>();
}

ICRECImplementor* GetLOGOICRECImplementor()
{
    return Shared<LOGOICRECImplementor>();
}
