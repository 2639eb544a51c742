// What the preview output shows: the preview, the program, or the black that a TAKE brings.

#include "input/InputManager.h"

#include "board/FPGA.h"
#include "devices/Scaler.h"
#include "input/Input.h"
#include "inputvideo/PictureWindow.h"
#include "inputvideo/ResourceManager.h"
#include "output/OutputManager.h"
#include "settings/SystemSetting.h"
#include "util/SysPrint.h"

bool InputManager::MezzShows(ePreviewSource source)
{
    return GetFPGA()->PreviewMezzInstalled() && GetSystemSettings()->GetPreviewSource() == source;
}

int InputManager::InitPreviewSource()
{
    if (GetSystemSettings()->PreviewShowsProgram())
        return GetFPGA()->SetMezzSource(eMezzSource::MainOutput);
    return GetFPGA()->SetMezzSource(MezzSourceOf(GetResourceManager()->GetPreviewVXPPort()));
}

int InputManager::SetupMezzInputWithProgOutput()
{
    int status = eSUCCESS;
    const VideoFormat format = GetOutputManager()->GetOutput(kProgramOutput)->GetWorkingFormat(&status);
    if (status < 0)
        return eERR_FAILED;
    FirstFailure result;
    result.Note(GetScaler(kMezzVXP)->SetIRes(kMezzPort, &format));

    GF9450* vxp = GetGF9450(kMezzVXP);
    const PictureWindow program = GetFullWindow(kProgramOutput);
    const PictureWindow preview = GetFullWindow(kPreviewOutput);

    // At start-up the preview output gets its format after the program output, and sets this window then.
    if (preview.outWidth > 0) {
        result.Note(vxp->SetOWin(kMezzPort, program.outAspect, preview.hsize, preview.vsize, 0, 0, preview.outWidth,
                                 preview.outHeight, eInputFillMode::Native));
    }
    result.Note(vxp->SetCleanAperture(kMezzPort, 0, 0, program.outWidth, program.outHeight));
    result.Note(vxp->SetRGBBrightnessContrast(kMezzPort, RGBPicture{}));
    return result.Status();
}

int InputManager::SetupMezzFeedFromProgram()
{
    FirstFailure result;
    result.Note(GetFPGA()->SetMezzSource(eMezzSource::MainOutput));
    result.Note(GetScaler(kMezzVXP)->SetInputPort(kMezzPort, tag_e_9450_PORT_TYPE::AnalogRGB));
    result.Note(SetupMezzInputWithProgOutput());
    return result.Status();
}

int InputManager::NoteMezzFeed(int status)
{
    if (status < 0)
        m_owedMezzFeed = true;
    return status;
}

int InputManager::SetupPreviewSource()
{
    if (MezzShows(ePreviewSource::Program))
        return NoteMezzFeed(SetupMezzFeedFromProgram());
    return NoteSetup(GetResourceManager()->GetPreviewVXPPort(), InitPreviewSource());
}

int InputManager::SetupMezzPreviewInput(int input, eDest_tag dest)
{
    if (!IsInputNumber(input))
        return eERR_OUT_OF_RANGE;
    DebugPrintf(kLogSwitching, "=================Start SetupMezzPreviewInput %d==================\n", input);

    // A recall ends the flat frame, but this one changes nothing about a source that is missing or foreign.
    Input& source = *GetInput(input);
    const bool flat = GetFlatFrameMode(dest);
    const int status = source.RecallSettings(dest, false);
    if (flat) {
        SetFlatFrameMode(true, dest, input);
        source.SetValidVideo(false, dest);
    }
    DebugPrintf(kLogSwitching, "=================End SetupMezzPreviewInput==================\n");
    return status;
}

int InputManager::UpdateBlackModeForMezzShowingPreview(bool black)
{
    if (!MezzShows(ePreviewSource::Preview))
        return eSUCCESS;
    // In full-screen mode the preview shows what the next TAKE puts on air. Once the program is black, that is the
    // preview input again. In matrix mode it is a window on air, which black never touches.
    if (black && !GetResourceManager()->GetBlackMode() && GetSystemSettings()->IsFullScreenMode())
        return BlackMezz();
    return UnBlackMezz();
}

int InputManager::UpdateBlackModeForMezzShowingProgram(bool black)
{
    if (!MezzShows(ePreviewSource::Program))
        return eSUCCESS;
    if (black)
        return BlackMezz();
    if (!GetFlatFrameMode(GetResourceManager()->GetProgramVXPPort()))
        return UnBlackMezz();
    return eSUCCESS;
}

int InputManager::UpdateBlackModeOnPreviewOutput()
{
    FirstFailure result;
    result.Note(UpdateBlackModeForMezzShowingPreview(GetSystemSettings()->GetBlackMode()));
    result.Note(UpdateBlackModeForMezzShowingProgram(GetResourceManager()->GetBlackMode()));
    return result.Status();
}

int InputManager::BlackMezz()
{
    FirstFailure result;
    result.Note(GetOutputManager()->GetOutput(kPreviewOutput)->SetBackground(eBackground::Black));
    result.Note(GetGF9450(kMezzVXP)->SetImageSelect(kMezzImage, tag_eVXPImageSelect::None));
    m_owedMezzBlack = result.Status() < 0;
    return result.Status();
}

int InputManager::UnBlackMezz()
{
    FirstFailure result;
    result.Note(GetGF9450(kMezzVXP)->SetImageSelect(kMezzImage, MezzImageState()));
    result.Note(GetOutputManager()->GetOutput(kPreviewOutput)->SetBackground(GetSystemSettings()->GetPvwBackground()));
    m_owedMezzBlack = result.Status() < 0;
    return result.Status();
}

/// What the preview destination shows now, as far as the mezzanine repeats it: frozen over flat frame over live.
tag_eVXPImageSelect InputManager::MezzImageState() const
{
    // The program arrives through the main output, frozen or flat there already.
    if (GetSystemSettings()->PreviewShowsProgram())
        return tag_eVXPImageSelect::Live;
    const eDest_tag dest = GetResourceManager()->GetPreviewVXPPort();
    if (GetFreezeMode(dest)) {
        if (MezzMirrorsFreezeOf(dest))
            return tag_eVXPImageSelect::Frozen;
        // The freeze has taken the place of a flat frame on record, and the board kept that flat frame.
        const Input* preview = GetPreviewInput();
        if (preview != nullptr && !preview->GetValidVideo(dest))
            return tag_eVXPImageSelect::FlatFrame;
    }
    return GetFlatFrameMode(dest) ? tag_eVXPImageSelect::FlatFrame : tag_eVXPImageSelect::Live;
}

/// The preview output shows black in place of any picture: what the next TAKE brings, or the program faded to black.
bool InputManager::MezzBlacked()
{
    if (MezzShows(ePreviewSource::Preview)) {
        const SystemSetting* settings = GetSystemSettings();
        return settings->IsFullScreenMode() && settings->GetBlackMode() && !GetResourceManager()->GetBlackMode();
    }
    return MezzShows(ePreviewSource::Program) && GetResourceManager()->GetBlackMode();
}

// The destination comes from the booking, since the windows learn theirs only at the next change of mode.
bool InputManager::MezzMirrorsFreezeOf(eDest_tag dest)
{
    return GetSystemSettings()->IsMatrixMode() && dest == GetResourceManager()->GetPreviewVXPPort();
}
