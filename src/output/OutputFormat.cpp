// An output's change of format, and the geometry that the rest of the application reads from it.

#include "output/Output.h"

#include "Menu/client/MenuManagerIF.h"
#include "board/FPGA.h"
#include "devices/Scaler.h"
#include "input/Input.h"
#include "input/InputManager.h"
#include "inputvideo/InputSettingsIF.h"
#include "inputvideo/ResourceManager.h"
#include "output/OutputManager.h"
#include "output/logo.h"
#include "settings/OutputSettings.h"
#include "settings/SystemSetting.h"
#include "video/VideoFormat.h"
#include "video/VideoMisc.h"

int Output::SetORes(const std::string& name)
{
    // No step returns early: FirstFailure keeps the first bad status while the rest still run, so
    // HDCP comes back on even after a format that the hardware refused in part.
    FPGA* fpga = GetFPGA();
    FirstFailure result;
    result.Note(fpga->SetHDCPEnable(false));
    result.Note(ApplyFormat(name));
    // This has to follow ApplyFormat(), because the logos are judged against the new format. The
    // preview output leaves them alone.
    if (IsProgram())
        result.Note(ReloadLogos());
    result.Note(fpga->SetHDCPEnable(true));
    return result.Status();
}

int Output::ApplyFormat(const std::string& name)
{
    // The name is stored before anything reads it: GetWorkingFormat() below works from the
    // setting, and GetGeometry() from m_pVideoFormat. Both must name the same format before the
    // first hardware call.
    m_pSettings->SetORes(name);
    m_pVideoFormat = std::make_unique<VideoFormat>(name);

    FirstFailure result;
    // The SDI path goes down before the processor's timing changes and is built again by the Sdi
    // step below. Outputs without the clock chip skip both.
    if (m_pSi5324)
        result.Note(DisableAndResetSDIOutput());

    const VideoFormat working = GetWorkingFormat();
    // An output timing that the processor does not take, it is given again once it answers.
    result.Note(GetGF9450(GetOutputScaler(m_OutputNum))->UpdateOutputTiming(&working));
    // MakeStep() takes no format: a step is written from the stored settings, so the same call can
    // repeat it later if the bus refuses it now.
    result.Note(MakeStep(Step::TestPatternGeometry));

    if (IsProgram()) {
        result.Note(MakeStep(Step::FrameStore));
        if (m_pSi5324) {
            // The DVI and analog connectors carry the format even when the SDI clocks do not lock.
            result.Note(MakeStep(Step::Sdi));
            result.Note(MakeStep(Step::SdiType));
        }
        // The pictures are fitted last, once the processor has been given the output timing that
        // they have to fill.
        result.Note(RecallProgramSide());
    } else {
        result.Note(SetupPreviewSide());
    }
    return result.Status();
}

int Output::SetupTestPatternGeometry(const VideoFormat& working)
{
    FPGA* fpga = GetFPGA();
    FirstFailure result;
    // The pattern is measured on the working format, not the user's, because the generator has to
    // match the timing that the video processor runs on.
    result.Note(fpga->SetTPHorizStepSize(m_OutputNum, working.FormatGetHorActivePixels()));
    result.Note(fpga->SetTPVertStepSize(m_OutputNum, working.FormatGetVertActiveLines()));
    result.Note(fpga->SetTPVertFirstAndLastLine(m_OutputNum, CalcFirstVLine(working), CalcLastVLine(working)));
    return result.Status();
}

int Output::SetupFrameStore(const VideoFormat& working)
{
    FPGA* fpga = GetFPGA();
    FirstFailure result;
    result.Note(fpga->SetFSLineSize(working.FormatGetHorActivePixels()));
    result.Note(fpga->SetFSVStart(working.FormatGetVertTotalLines(), working.FormatGetVertActiveLines(),
                                  working.FormatGetVertFrPorchLines()));
    return result.Status();
}

/// Logos of another size than the new program format become invalid, and those of its size are loaded.
int Output::ReloadLogos()
{
    FirstFailure result;
    // Validation comes before loading, so that loading already finds the logos of the wrong size
    // marked invalid. The progress event is sent even when loading fails, and the menu's bar does
    // not stay open.
    GetLOGO()->ValidateLogoFiles();
    result.Note(GetLOGO()->LoadLogos());
    GetMenuManagerIF()->SendProgressBarEvent(kProgressDone);
    result.Note(GetInputManager()->ValidateBackgroundLogo(GetSystemSettings()->GetSelectedLogo()));
    return result.Status();
}

/// Fits both pictures of the main processor to the new program format. What the processors do not take is owed with
/// the destinations' set-ups.
int Output::RecallProgramSide()
{
    InputManager* inputs = GetInputManager();
    const ResourceManager* resources = GetResourceManager();
    const eDest_tag preview = resources->GetPreviewVXPPort();
    const eDest_tag program = resources->GetProgramVXPPort();
    FirstFailure result;
    result.Note(inputs->NoteSetup(preview, inputs->GetPreviewInput()->RecallSettings(preview, true)));
    result.Note(inputs->NoteSetup(program, inputs->GetProgramInput()->RecallSettings(program, true)));
    // When the preview repeats the program, the mezzanine takes the program output as its input,
    // and that input has just changed its timing.
    if (GetFPGA()->PreviewMezzInstalled() && GetSystemSettings()->PreviewShowsProgram())
        result.Note(inputs->NoteMezzFeed(inputs->SetupMezzInputWithProgOutput()));
    return result.Status();
}

/// Fits the mezzanine's picture to the new preview format. What the processor does not take is owed with the set-up of
/// the destination that the preview board repeats.
int Output::SetupPreviewSide()
{
    if (!GetFPGA()->PreviewMezzInstalled())
        return eSUCCESS;

    const InputSettingsIF* live = GetInputSettingsIF();
    const ResourceManager* resources = GetResourceManager();
    const eDest_tag dest = resources->GetPreviewVXPPort();
    const bool showsProgram = GetSystemSettings()->PreviewShowsProgram();
    // The aspect is that of the picture the mezzanine receives: the program output's own when the
    // preview repeats it, otherwise that of the live input at the preview destination.
    const float sourceAspect =
        showsProgram ? GetOutputManager()->GetGeometry(eOutputKey::Program).aspect : live->GetAspectRatio(dest);
    const OutputGeometry own = GetGeometry();
    FirstFailure result;
    // The window is the whole active picture of the new preview format: a format of 1280 by 720
    // gives offset 0, 0 and size 1280 by 720 for both rectangles.
    result.Note(GetGF9450(kMezzVXP)->SetOWin(kMezzPort, sourceAspect, own.width, own.height, 0, 0, own.width,
                                             own.height, live->GetInputFillMode(dest)));
    // The same window failure is booked in different places: under the mezzanine feed when the
    // program is repeated, or under the destination together with the input timing and crop.
    if (showsProgram)
        return GetInputManager()->NoteMezzFeed(result.Status());
    result.Note(UpdateMezzInputTimingForAspectRatioBugFix());
    return GetInputManager()->NoteSetup(dest, result.Status());
}

/// After a new output timing the mezzanine's processor needs its input timing and crop again.
int Output::UpdateMezzInputTimingForAspectRatioBugFix()
{
    Scaler* scaler = GetScaler(kMezzVXP);
    GF9450* processor = GetGF9450(kMezzVXP);

    if (GetSystemSettings()->GetPreviewInput() == kLogoInput) {
        // The frame store plays the logo with the program output's timing.
        const Output* program = GetOutputManager()->GetOutput(kProgramOutput);
        const VideoFormat format(program->GetORes());
        const VideoFormat working = program->GetWorkingFormat();
        // The input resolution gets the progressive working format, while the timing gets the
        // format as the user chose it. The timing is set only when the resolution was accepted.
        if (scaler->SetIRes(kMezzPort, &working) >= 0)
            scaler->SetTiming(kMezzPort, &format);
        const OutputGeometry picture = program->GetGeometry();
        return processor->SetCleanAperture(kMezzPort, 0, 0, picture.width, picture.height);
    }

    InputSettingsIF* live = GetInputSettingsIF();
    const eDest_tag dest = GetResourceManager()->GetPreviewVXPPort();
    scaler->SetTiming(kMezzPort, live->GetVideoFormat(dest));

    const Input* input = GetInputManager()->GetPreviewInput();
    // The crop is worked out from the active size, crop and pan of one destination, so the
    // mezzanine shows the same part of the input as that destination's settings ask for.
    const VideoWindow used =
        CalcCroppedWindow({input->GetHActive(dest), input->GetVActive(dest)},
                          {live->GetHCrop(dest), live->GetVCrop(dest)}, live->GetHPan(dest), live->GetVPan(dest));
    return processor->SetCleanAperture(kMezzPort, used.x, used.y, used.width, used.height);
}

std::string Output::GetORes() const
{
    // This reads the setting and not m_pVideoFormat, so it has an answer before the first
    // SetORes(), and so does GetWorkingFormat().
    return m_pSettings->GetORes();
}

VideoFormat Output::GetWorkingFormat(int* status) const
{
    const std::string name = GetORes();
    VideoFormat working;
    const int result = getProgressiveFormat(m_OutputNum, VideoFormat(name).FormatGetInterlaced(), name, working);
    if (status)
        *status = result;
    return working;
}

int Output::GetOutputActives(uint16_t* width, uint16_t* height) const
{
    // The caller's variables are written only on success. The values describe the format the user
    // chose, which can be interlaced while the working format is not.
    if (!m_pVideoFormat)
        return eERR_FAILED;
    *width = m_pVideoFormat->FormatGetHorActivePixels();
    *height = m_pVideoFormat->FormatGetVertActiveLines();
    return eSUCCESS;
}

int Output::GetOutputAR(float* aspect) const
{
    if (!m_pVideoFormat)
        return eERR_FAILED;
    *aspect = m_pVideoFormat->FormatGetAspectRatio();
    return eSUCCESS;
}

int Output::GetOutputVFreq(float* fieldRate) const
{
    if (!m_pVideoFormat)
        return eERR_FAILED;
    *fieldRate = m_pVideoFormat->FormatGetVertFreq();
    return eSUCCESS;
}

int Output::GetOutputPixelClock(float* clockMHz) const
{
    if (!m_pVideoFormat)
        return eERR_FAILED;
    *clockMHz = m_pVideoFormat->FormatGetPixelClock();
    return eSUCCESS;
}

OutputGeometry Output::GetGeometry() const
{
    // Zeros stand in for a status here. A caller that compares sizes before and after a change
    // therefore sees the first format as a new size.
    if (!m_pVideoFormat)
        return {};
    return {.width = m_pVideoFormat->FormatGetHorActivePixels(),
            .height = m_pVideoFormat->FormatGetVertActiveLines(),
            .aspect = m_pVideoFormat->FormatGetAspectRatio()};
}

uint16_t Output::CalcFirstVLine(const VideoFormat& format)
{
    return static_cast<uint16_t>(format.FormatGetVertPositionLines());
}

uint16_t Output::CalcLastVLine(const VideoFormat& format)
{
    // Lines count from 0 and the front porch closes the frame. With 1125 total lines and a front
    // porch of 4, the last active line is 1125 - 4 - 1 = 1120; 1080 active lines then start at 41.
    return static_cast<uint16_t>(format.FormatGetVertTotalLines() - format.FormatGetVertFrPorchLines() - 1);
}
