// The full-screen TAKE, and the fades.

#include "input/InputManager.h"

#include "board/FPGA.h"
#include "board/hdcp.h"
#include "devices/GF9450.h"
#include "input/Input.h"
#include "inputvideo/InputVideo.h"
#include "inputvideo/ResourceManager.h"
#include "output/OutputManager.h"
#include "output/PipManager.h"
#include "settings/SystemSetting.h"
#include "util/SysPrint.h"
#include "util/psp_util.h"
#include "video/VideoMisc.h"

namespace {

constexpr uint16_t kSwapPauseMs = 5;

uint16_t TakeFrames(bool fast)
{
    constexpr float kFastSeconds = 0.1f;
    return GetOutputManager()->SecondsToFrames(fast ? kFastSeconds : GetSystemSettings()->GetTransitionTime());
}

uint16_t FramesOfLengthCode(int code)
{
    return GetOutputManager()->SecondsToFrames(code > 0 ? (static_cast<float>(code) - 1.5f) / 2 : 0);
}

struct TakeDests {
    eDest_tag program = eDest_tag::A;
    eDest_tag preview = eDest_tag::B;
};

eDest_tag OtherDest(eDest_tag dest)
{
    return dest == eDest_tag::A ? eDest_tag::B : eDest_tag::A;
}

/// A side without a booking, as the program is at start-up, takes the destination that the other leaves.
TakeDests FindTakeDests()
{
    const ResourceManager* resources = GetResourceManager();
    TakeDests dests;
    int input = 0;
    const bool hasProgram = resources->VXPPortOnProgram(&dests.program, &input);
    const bool hasPreview = resources->VXPPortOnPreview(&dests.preview, &input);
    if (!hasProgram && !hasPreview) {
        DebugPrintf("No VXP port on program or preview\n");
        resources->Print();
    } else if (!hasPreview) {
        dests.preview = OtherDest(dests.program);
    } else if (!hasProgram) {
        dests.program = OtherDest(dests.preview);
    }
    return dests;
}

int RouteAgain(const Input& input, eDest_tag dest, bool main)
{
    InputVideo* video = input.GetInputVideo();
    return video ? video->Route(dest, main) : eSUCCESS;
}

} // namespace

int InputManager::processTake()
{
    switch (GetSystemSettings()->GetOutputDisplayMode()) {
    case eOutMode::Pip:
        return getPipManager()->takePipMode();
    case eOutMode::Matrix:
        return getPipManager()->takeMatrixMode();
    default:
        return takeFullScreenMode(false);
    }
}

int InputManager::takeFullScreenMode(bool fast)
{
    DebugPrintf(kLogSwitching, "---------------START TAKE----------------\n");
    ResourceManager* resources = GetResourceManager();
    int status = eSUCCESS;
    {
        const HDCPTransition transition;
        UpdateHDCP(true);
        // A mixer that missed its command keeps the logo background around the picture that went off air.
        const int mixed = NoteLayers(GetFPGA()->TransitionLogo(resources->GetPreviewVXPPort(), TakeFrames(fast)));
        status = NoteLayers(Transition(fast));
        if (mixed < 0)
            status = mixed;

        TimeDelay_ms(kSwapPauseMs);
        resources->TakeVXP();
        TimeDelay_ms(kSwapPauseMs);
        RestoreFlatFrameMode();
        TimeDelay_ms(kSwapPauseMs);
        const int shown = SetupPreview();

        // Until this has swapped the stored inputs, the HDCP monitor would unblank the new program input.
        const int unfrozen = SetupPreviewPost();
        if (status >= 0)
            status = shown < 0 ? shown : unfrozen;
    }

    if (m_icrecPreviewAfterTake) {
        Input& preview = *GetPreviewInput();
        const eDest_tag dest = resources->GetPreviewVXPPort();
        preview.LoadSettings();
        preview.CopyStoredToLive(dest);
        const int recalled = preview.RecallSettings(dest, true);
        if (status >= 0)
            status = recalled;
        if (preview.GetInputNum() != kLogoInput) // it has no sync, and the monitor would never bring it back
            HideUnlessMatching(preview, dest);
        m_icrecPreviewAfterTake = false;
    }
    DebugPrintf(kLogSwitching, "---------------END TAKE----------------\n");
    return status;
}

int InputManager::Transition(bool fast)
{
    ResourceManager* resources = GetResourceManager();
    const TakeDests dests = FindTakeDests();
    const uint16_t frames = GetFreezeMode(dests.program) ? kCut : TakeFrames(fast);
    const auto swapPictures = [&](uint16_t length) {
        return GetGF9450(kMainVXP)->Transition(GetPort(dests.program), GetPort(dests.preview), length);
    };

    // Black is the user's: a display mode's TAKE carries none.
    const bool toBlack = GetSystemSettings()->GetBlackMode();
    if (fast || toBlack == resources->GetBlackMode())
        return swapPictures(frames);

    // Into or out of black: the output fades, and the pictures change places unseen.
    // A fade that the bus refuses is started again by the input monitor, so the program-black flag follows the TAKE.
    FirstFailure result;
    if (toBlack) {
        result.Note(GetFPGA()->FadeToBlackOnOutput(kProgramOutput, true, frames, true));
        resources->SetBlackMode(true);
        result.Note(swapPictures(kCut));
        if (MezzShows(ePreviewSource::Preview))
            result.Note(UnBlackMezz());
        else if (MezzShows(ePreviewSource::Program))
            result.Note(BlackMezz());
    } else {
        result.Note(swapPictures(kCut));
        result.Note(GetFPGA()->FadeToBlackOnOutput(kProgramOutput, false, frames, true));
        resources->SetBlackMode(false);
        if (MezzShows(ePreviewSource::Program))
            result.Note(UnBlackMezz());
    }
    return result.Status();
}

int InputManager::SetupPreview()
{
    ResourceManager* resources = GetResourceManager();
    Input& outgoing = *GetProgramInput();
    Input& incoming = *GetPreviewInput();
    const eDest_tag dest = resources->GetPreviewVXPPort();
    const bool autoTake = GetSystemSettings()->TakesAutomatically();
    // What the hardware did not take is owed to the destination. A source without a signal fails its acquisition,
    // which is not the TAKE's failure: the monitor follows that.
    FirstFailure result;
    const auto followProgram = [&] {
        result.Note(NoteSetup(dest, RouteAgain(incoming, dest, true)));
        incoming.CopyStoredToLive(dest);
        result.Note(RefusalOf(dest, [&] { return SetupInput(incoming.GetInputNum(), dest, true); }));
    };

    // The outgoing input stands on the preview destination already; only the mezzanine has to learn of it.
    if (!MezzShows(ePreviewSource::Preview)) {
        // The first TAKE, at start-up, leaves no preview booking: a selection follows.
        if (autoTake && resources->IsOnPreview(incoming.GetInputNum(), dest))
            followProgram();
        result.Note(UpdateBlackModeForMezzShowingProgram(resources->GetBlackMode()));
        return result.Status();
    }

    TransitionDown(kMezzVXP, 0);
    result.Note(NoteSetup(dest, GetFPGA()->SetMezzSource(MezzSourceOf(dest))));
    // A flat frame has gone on air with its input. The new preview gets its own back below.
    result.Note(NoteSetup(dest, GetGF9450(kMezzVXP)->SetImageSelect(kMezzImage, tag_eVXPImageSelect::Live)));

    const int number = outgoing.GetInputNum();
    if (&incoming == &outgoing && resources->GetPath(number, dest) == ePath_tag::Undefined) {
        // The first TAKE, at start-up: nothing was on program that could become the preview.
        resources->PendDest(number, dest);
        resources->PendDest(number, eDest_tag::Mezz);
        result.Note(NoteSetup(dest, outgoing.RoutePended()));
        SetupInput(number, dest, false);
    } else if (autoTake) {
        followProgram();
    } else {
        result.Note(NoteSetup(dest, RouteAgain(outgoing, dest, false)));
        result.Note(SetupMezzPreviewInput(number, dest));
    }
    // A layer that stays down keeps the preview output dark: the input monitor raises it once the hardware answers.
    const int shown = result.Note(TransitionUp(kMezzVXP, 0));
    m_owedMezzLayer = shown < 0;
    RestoreFlatFrameMode();
    return result.Status();
}

int InputManager::SetupPreviewPost()
{
    SystemSetting* settings = GetSystemSettings();
    const int outgoing = settings->GetProgramInput();
    settings->SetProgramInput(settings->GetPreviewInput());
    if (!settings->TakesAutomatically())
        settings->SetPreviewInput(outgoing);
    UpdateHDCP(false);

    const eDest_tag dest = GetResourceManager()->GetPreviewVXPPort();
    return EndFreeze(dest);
}

int InputManager::ShowLayers()
{
    if (GetSystemSettings()->GetOutputDisplayMode() == eOutMode::Pip)
        return getPipManager()->showWindows();
    const TakeDests dests = FindTakeDests();
    FirstFailure result;
    if (GetSystemSettings()->GetOutputDisplayMode() == eOutMode::FullScreen)
        result.Note(GetFPGA()->TransitionLogo(GetResourceManager()->GetProgramVXPPort(), kCut));
    result.Note(GetGF9450(kMainVXP)->Transition(GetPort(dests.preview), GetPort(dests.program), kCut));
    return result.Status();
}

int InputManager::TransitionDown(int vxp, int lengthCode)
{
    return GetGF9450(vxp)->TransitionDown(0, FramesOfLengthCode(lengthCode));
}

int InputManager::TransitionUp(int vxp, int lengthCode)
{
    return GetGF9450(vxp)->TransitionUp(0, FramesOfLengthCode(lengthCode));
}

int InputManager::Black(int input)
{
    return GetGF9450(kMainVXP)->TransitionDown(GetPort(GetResourceManager()->GetVXPProgramPort(input)), kCut);
}

int InputManager::UnBlack(int input)
{
    return GetGF9450(kMainVXP)->TransitionUp(GetPort(GetResourceManager()->GetVXPProgramPort(input)), kCut);
}
