// Selection: putting an input onto a destination and bringing its picture up.

#include "input/InputManager.h"

#include "board/FPGA.h"
#include "board/UnitIdentity.h"
#include "board/hdcp.h"
#include "input/Input.h"
#include "inputvideo/InputSettingsIF.h"
#include "inputvideo/InputVideo.h"
#include "inputvideo/ResourceManager.h"
#include "output/PipManager.h"
#include "platform/Clock.h"
#include "settings/SystemSetting.h"
#include "util/SysPrint.h"

#include <cstdio>

namespace {

int AcquireAndTrace(Input& input, eDest_tag dest, const char* failure)
{
    const int status = input.Acquire(dest);
    DebugPrintf(kLogSwitching, "SetupInput:AutoAcquire %s\n", status >= 0 ? "successfull" : failure);
    return status;
}

} // namespace

int InputManager::SelectInput(int input)
{
    if (!UnitHasInput(input))
        return eERR_OUT_OF_RANGE;
    DebugPrintf(kLogSwitching, "---------------START SELECT %d----------------\n", input);
    // Blanks for what the preview output shows now; what comes is known once its settings are set up.
    const HDCPTransition transition(OnAirChange{});

    SystemSetting* settings = GetSystemSettings();
    ResourceManager* resources = GetResourceManager();
    Input& selected = *GetInput(input);
    const eDest_tag dest = resources->GetPreviewVXPPort();
    const Side program{settings->GetProgramInput(), resources->GetProgramVXPPort()};

    resources->PendDest(input, dest);
    if (GetFPGA()->PreviewMezzInstalled())
        resources->PendDest(input, eDest_tag::Mezz);
    Replace({settings->GetPreviewInput(), dest}, selected, program);
    // Routing puts the picture on the preview output before its set-up ends. Only DVI video brings the source's
    // protection; an acquisition that finds DVI later blanks ahead for itself.
    GetHDCP()->Prepare({.previewInput = input, .previewType = GetInputSettingsIF()->GetType(dest)});
    FirstFailure result;
    result.Note(NoteSetup(dest, selected.RoutePended()));
    settings->SetPreviewInput(input);

    if (input == program.input) {
        result.Note(SetupSecondPicture(selected, dest));
    } else {
        if (selected.HasTwoFields(eDest_tag::Undefined))
            Sleep(8ms);
        result.Note(SetupInput(input, dest, false));
    }
    // A frozen preview still holds the last input's picture, which a TAKE would put on air in place of this one. The
    // freeze ends, as a PIP take's does, once the new picture is set up: that decides its flat frame. So does one that
    // is owed still, which would freeze the new picture.
    result.Note(EndFreeze(dest));

    UpdateHDCP(false);
    DebugPrintf(kLogSwitching, "---------------END SELECT----------------\n");
    return result.Status();
}

int InputManager::SelectPipModeInput(ePipSelect pip, int input)
{
    return SelectWindowInput(eOutMode::Pip, pip, input);
}

int InputManager::SelectMatrixModeInput(ePipSelect pip, int input)
{
    if (input == PipManager::ownInput(pip)) {
        printf("Nothing to do for PIP::SelectInput as input%d is already on PIP %d\n", input, ToInt(pip));
        return eSUCCESS;
    }
    return SelectWindowInput(eOutMode::Matrix, pip, input);
}

int InputManager::SelectWindowInput(eOutMode mode, ePipSelect pip, int input)
{
    const PIP* window = getPipManager()->getPip(pip);
    if (!window || !UnitHasInput(input))
        return eERR_OUT_OF_RANGE;
    DebugPrintf(kLogSwitching, "---------------START %sPIP %d SOURCE SELECT %d----------------\n",
                mode == eOutMode::Matrix ? "Matrix " : "", ToInt(pip), input);

    const bool previewSide = pip == ePipSelect::Pip1;
    const ePipSelect otherPip = previewSide ? ePipSelect::Pip2 : ePipSelect::Pip1;
    const Side other{PipManager::ownInput(otherPip), getPipManager()->getPip(otherPip)->getDest()};
    const eDest_tag dest = window->getDest();
    Input& selected = *GetInput(input);

    // Routing puts the picture in its window before its set-up ends, and a window that the processor did not fade down
    // shows it at once. What leaves is told by the live settings, until they are given to what comes.
    OnAirChange coming;
    (previewSide ? coming.previewInput : coming.programInput) = input;
    GetHDCP()->Prepare(coming);

    GetResourceManager()->pendPipDest(input, dest, pip);
    if (previewSide && GetFPGA()->PreviewMezzInstalled())
        GetResourceManager()->pendPipDest(input, eDest_tag::Mezz, pip);
    Replace({PipManager::ownInput(pip), dest}, selected, other);
    FirstFailure result;
    result.Note(NoteSetup(dest, selected.RouteMatrixModePended(pip, dest)));
    if (previewSide)
        GetSystemSettings()->SetPreviewInput(input);
    else
        GetSystemSettings()->SetProgramInput(input);

    if (input == other.input) {
        result.Note(SetupSecondPicture(selected, dest));
    } else {
        const int status = result.Note(SetupInput(input, dest, false));
        if (mode == eOutMode::Pip && status <= 0 && input != kLogoInput)
            result.Note(UpdateInputAspectRatio(dest, PipManager::isPipUsingProgramDest(pip)));
    }

    UpdateHDCP(false);
    DebugPrintf(kLogSwitching, "---------------END PIP %d SELECT----------------\n", ToInt(pip));
    return result.Status();
}

/// Gives a side's live settings and the video object to `incoming`, ready for routing.
void InputManager::Replace(Side side, Input& incoming, Side other)
{
    if (incoming.GetInputNum() == other.input && !incoming.HasConfigFile()) {
        // There is nothing saved to go back to, so it looks as on the other side, unsaved adjustments included.
        GetInputSettingsIF()->CopyDest(other.dest, side.dest);
    } else {
        incoming.LoadSettings();
        incoming.CopyStoredToLive(side.dest);
    }
    if (side.input != other.input)
        GetInput(side.input)->DeleteInputVideo();
    incoming.CreateInputVideo(side.dest);
}

/// For an input that the other side shows too: an acquisition would disturb that picture.
int InputManager::SetupSecondPicture(Input& input, eDest_tag dest)
{
    const int status = input.RecallSettings(dest, true);
    if (input.GetInputNum() == kLogoInput || HideUnlessMatching(input, dest))
        input.SetValidVideo(true, dest);
    return status;
}

/// Routes the input that a destination shows again and recalls its live settings there, the picture as the records
/// have it now. A source without the timing that is set up gets the flat frame, and the monitor acquires it.
int InputManager::ShownOn(eDest_tag dest) const
{
    const ResourceManager* resources = GetResourceManager();
    std::vector<int> shown = resources->GetInputsByDestStatus(tag_eDestStatus::Preview, dest);
    if (shown.empty())
        shown = resources->GetInputsByDestStatus(tag_eDestStatus::Program, dest);
    return shown.empty() ? 0 : shown.front();
}

int InputManager::SetUpAgain(eDest_tag dest)
{
    const ResourceManager* resources = GetResourceManager();
    const int shown = ShownOn(dest);
    Input* input = shown == 0 ? nullptr : GetInput(shown);
    InputVideo* video = input ? input->GetInputVideo() : nullptr;
    if (video == nullptr)
        return eSUCCESS;

    DebugPrintf(kLogSwitching, "=================Start SetUpAgain %d==================\n", input->GetInputNum());
    FirstFailure result;
    if (result.Note(video->Route(dest, true)) >= 0) {
        if (MezzShows(ePreviewSource::Preview) && dest == resources->GetPreviewVXPPort())
            result.Note(InitPreviewSource());
        result.Note(SetupSecondPicture(*input, dest));
        // That changes only what the records had otherwise. The processors may still hold what the cut command left,
        // such as the flat frame of the input that a TAKE moved away from the preview board's destination.
        result.Note(ShowImageState(dest, input->GetInputNum()));
        if (MezzShows(ePreviewSource::Program) && dest == resources->GetProgramVXPPort())
            result.Note(SetupMezzFeedFromProgram());
    }
    // A freeze asked for while the set-up was owed holds the picture that the set-up shows. The layer may still hold
    // the frame from before, whose end the processor refused: it ends as a selection's does, and the owed freeze is
    // given after.
    if (result.Status() >= 0 && GetFreezeMode(dest) && m_owedFreeze[ToInt(dest)] == true) {
        result.Note(SetFreezeMode(false, dest));
        m_owedFreeze[ToInt(dest)] = true;
    }
    DebugPrintf(kLogSwitching, "=================End SetUpAgain==================\n");
    return result.Status();
}

/// Shows the flat frame unless the source has the timing that is set up. True when it has.
bool InputManager::HideUnlessMatching(Input& input, eDest_tag dest)
{
    eSyncMatchStatus sync = eSyncMatchStatus::NoSync;
    input.GetSyncMatchStatus(&sync, dest);
    if (sync == eSyncMatchStatus::Match)
        return true;
    SetFlatFrameMode(true, dest, input.GetInputNum());
    input.SetValidVideo(false, dest);
    return false;
}

int InputManager::SetupInput(int input, eDest_tag dest, bool recall)
{
    if (!IsInputNumber(input))
        return eERR_OUT_OF_RANGE;
    DebugPrintf(kLogSwitching, "=================Start SetupInput %d==================\n", input);

    Input& source = *GetInput(input);
    int status = eERR_FAILED;
    if (input == kLogoInput) {
        status = source.RecallSettings(dest, true);
    } else if (IsSetupOwed(dest)) {
        // The hardware did not take the destination's route, so it measures another source, which an acquisition
        // would take for this one. The settings go as they are; the monitor's set-up shows them and judges the signal.
        DebugPrintf(kLogSwitching, "SetupInput:Set-up owed, recalling\n");
        status = source.RecallSettings(dest, true);
    } else if (source.HasConfigFile()) {
        DebugPrintf(kLogSwitching, "SetupInput:Saved config file found\n");
        if (recall || !MayAcquire(source)) {
            status = source.RecallSettings(dest, true);
            HideUnlessMatching(source, dest);
        } else if (MeasuredTimingMatchesFileTimingAndType(input, dest)) {
            DebugPrintf(kLogSwitching, "SetupInput:Measured timing matches file timing\n");
            status = source.RecallSettings(dest, true);
        } else {
            DebugPrintf(kLogSwitching, "SetupInput:Config file timing mismatch AutoAcquiring\n");
            status = AcquireAndTrace(source, dest, "failed in mismatch to config case");
        }
    } else if (MayAcquire(source)) {
        DebugPrintf(kLogSwitching, "SetupInput:No config file found, AutoAcquiring\n");
        status = AcquireAndTrace(source, dest, "failed for no config saved case");
    }

    DebugPrintf(kLogSwitching, "=================End SetupInput==================\n");
    return status;
}

int InputManager::setupInputBasedOnOutputDisplayMode()
{
    SystemSetting* settings = GetSystemSettings();
    const eOutMode mode = settings->GetOutputDisplayMode();
    const int preview = settings->GetPreviewInput();

    // Every mode starts from the two full-screen pictures. The pictures that come after may leave a destination or an
    // analog path that a selection set up, so a set-up that the hardware refused is given again before the start moves
    // on: within the start's time for retries, the board is left as a start without the fault leaves it. One that is
    // still owed after a step of the start stays owed as that step made it, whatever the steps or commands after it
    // book.
    const auto noteOwed = [this] {
        for (const eDest_tag dest : {eDest_tag::A, eDest_tag::B}) {
            if (IsSetupOwed(dest))
                NoteStartSelection(ShownOn(dest), dest);
        }
    };
    settings->SetOutputDisplayMode(eOutMode::FullScreen);
    const auto select = [this, &noteOwed, resources = GetResourceManager()](int input) {
        SelectInput(input);
        const eDest_tag dest = resources->GetPreviewVXPPort();
        GetFPGA()->RepeatWhileFailing("The start's selection", [this, dest] { return SetUpIfOwed(dest); });
        noteOwed();
    };
    select(settings->GetProgramInput());
    processTake();
    noteOwed();
    if (GetFPGA()->PreviewMezzInstalled()) {
        select(preview);
        SetupPreviewSource();
    } else {
        select(mode == eOutMode::FullScreen ? settings->GetProgramInput() : preview);
    }

    settings->SetOutputDisplayMode(mode);
    const int status = getPipManager()->setupOutputDisplayMode(mode, eOutMode::FullScreen, false);
    noteOwed();
    return status;
}
