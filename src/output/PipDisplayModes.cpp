// Entering the full-screen, PIP and matrix display modes.

#include "output/PipManager.h"

#include "board/FPGA.h"
#include "board/hdcp.h"
#include "devices/GF9450.h"
#include "input/InputManager.h"
#include "inputvideo/ResourceManager.h"
#include "output/OutputManager.h"
#include "output/PipFades.h"
#include "platform/Clock.h"
#include "settings/SystemSetting.h"

namespace {

constexpr float kModeChangeFadeSeconds = 0.1f;

/// Two takes leave the inputs where they were, and each layer faded as a full-screen picture needs it.
int RestoreLayersAfter(eOutMode previous)
{
    if (previous != eOutMode::Pip)
        return eSUCCESS;
    FirstFailure result;
    result.Note(GetInputManager()->takeFullScreenMode(true));
    result.Note(GetInputManager()->takeFullScreenMode(true));
    return result.Status();
}

/// Selects the input as the preview, and fails only where the hardware did not take it: a source without a signal is
/// not the display mode's failure.
int SelectPreview(int input)
{
    InputManager* inputs = GetInputManager();
    return inputs->RefusalOf(GetResourceManager()->GetPreviewVXPPort(), [&] { return inputs->SelectInput(input); });
}

/// PIP 1 is layer 0 of the video processor, so the preview input must be on destination A.
int MovePreviewToDestinationA()
{
    if (GetResourceManager()->GetPreviewVXPPort() == eDest_tag::A)
        return eSUCCESS;

    const int preview = GetSystemSettings()->GetPreviewInput();
    FirstFailure result;
    result.Note(SelectPreview(GetSystemSettings()->GetProgramInput()));
    result.Note(GetInputManager()->takeFullScreenMode(true));
    result.Note(SelectPreview(preview));
    Sleep(500ms);
    return result.Status();
}

} // namespace

int PipManager::setupOutputDisplayMode(eOutMode mode, eOutMode previous, bool byUser)
{
    if (mode != eOutMode::FullScreen && mode != eOutMode::Pip && mode != eOutMode::Matrix)
        return eSUCCESS;

    const uint16_t frames = GetOutputManager()->SecondsToFrames(kModeChangeFadeSeconds);
    const HDCPTransition transition;
    FirstFailure result;
    result.Note(FadeOutputsDown(kBothOutputs, frames));
    result.Note(unfreezeInputs());

    // The records follow the mode whatever the hardware does: the input monitor sets up the layers that did not take
    // their fades, and the pictures that were not scaled, once the hardware answers.
    if (mode == eOutMode::FullScreen)
        result.Note(setupFullScreenOutputDisplayMode(previous));
    else if (mode == eOutMode::Pip)
        result.Note(GetInputManager()->NoteLayers(setupPipOutputDisplayMode(byUser)));
    else
        result.Note(setupMatrixOutputDisplayMode(previous));

    // The preview output shows the black that the next full-screen TAKE brings, and a window of matrix mode none. In
    // PIP mode it stays black, under the windows' outlines and labels. A black program stays black. A fade or an
    // unfreeze that the hardware refused comes with the input monitor's next pass.
    result.Note(GetInputManager()->UpdateBlackModeOnPreviewOutput());
    result.Note(FadeOutputsUp(mode == eOutMode::Pip ? kProgramOutput : kBothOutputs, frames));
    return result.Status();
}

int PipManager::setupFullScreenOutputDisplayMode(eOutMode previous)
{
    FirstFailure result;
    result.Note(setCommonFullScreen_MatrixDefaults());
    result.Note(updateAllPips());
    result.Note(RestoreLayersAfter(previous));
    InputManager::UpdateHDCP(false);
    return result.Status();
}

int PipManager::setupMatrixOutputDisplayMode(eOutMode previous)
{
    FirstFailure result;
    result.Note(setCommonFullScreen_MatrixDefaults());
    result.Note(RestoreLayersAfter(previous));
    InputManager::UpdateHDCP(false);
    return result.Status();
}

int PipManager::setCommonFullScreen_MatrixDefaults()
{
    dropPendedSourcesAndGeometry();
    followRouting();
    for (const ePipSelect pip : kWindows)
        setPipPercent(pip, PIP::kFullScreen);
    return updateAllPips();
}

int PipManager::setupPipOutputDisplayMode(bool byUser)
{
    FirstFailure result;
    result.Note(MovePreviewToDestinationA());
    followRouting();
    InputManager::UpdateHDCP(false);
    dropPendedSourcesAndGeometry();

    if (ownInput(ePipSelect::Pip1) == kLogoInput || ownInput(ePipSelect::Pip2) == kLogoInput) {
        result.Note(enterPipModeWithLogo(byUser));
    } else {
        if (byUser) {
            setPipsToDefaults();
            for (const ePipSelect pip : kWindows)
                GetSystemSettings()->SetPipMode(ToInt(pip), true);
        }
        for (const ePipSelect pip : kWindows)
            updateOSDStringForPip(pip);
        result.Note(updateAllPips());
    }
    result.Note(showWindows());
    return result.Status();
}

/// The logo cannot share the screen with a window. It stays on air alone, and the next take brings the windows up.
int PipManager::enterPipModeWithLogo(bool byUser)
{
    FirstFailure result;
    for (const ePipSelect pip : kWindows) {
        const int input = ownInput(pip);
        if (input != kLogoInput)
            result.Note(GetInputManager()->SelectPipModeInput(pip, kLogoInput));
        window(pip).setSourcePended(input == kLogoInput ? kFirstInput : input);
        window(pip).setActiveSource(ownInput(pip));
    }

    if (byUser)
        setPipsToDefaults();
    for (const ePipSelect pip : kWindows) {
        GetSystemSettings()->SetPipMode(ToInt(pip), false);
        window(pip).setModeChangePended(true);
    }
    for (const ePipSelect pip : kWindows) {
        updateOSDStringForPip(pip);
        updatePipOutline(pip);
    }
    return result.Status();
}

/// Cuts each window in or out, as it is switched.
int PipManager::showWindows()
{
    GF9450* processor = GetGF9450(kMainVXP);
    FPGA* fpga = GetFPGA();
    FirstFailure result;
    const auto show = [&](ePipSelect pip) {
        result.Note(processor->TransitionUp(LayerOf(pip), kCut));
        result.Note(fpga->TransitionPipOverLogoBackground(pip, true, kCut, true));
    };

    if (isLogoShown()) {
        show(ePipSelect::Both);
        return result.Status();
    }
    for (const ePipSelect pip : kWindows) {
        if (isPipOn(pip)) {
            show(pip);
        } else {
            result.Note(fpga->TransitionPipOverLogoBackground(pip, false, kCut, true));
            result.Note(processor->TransitionDown(LayerOf(pip), kCut));
        }
    }
    return result.Status();
}

/// Each unfreeze sets the preview output from the destination that it repeats too. One that fails is owed.
int PipManager::unfreezeInputs()
{
    FirstFailure result;
    for (const ePipSelect pip : kWindows)
        result.Note(unfreeze(pip));
    return result.Status();
}

int PipManager::unfreeze(ePipSelect pip)
{
    return GetInputManager()->EndFreeze(ownDest(pip));
}

/// Gives the windows the destinations, paths and inputs that preview and program have now.
void PipManager::followRouting()
{
    const ResourceManager* resources = GetResourceManager();
    for (const ePipSelect pip : kWindows) {
        window(pip).setDest(ownDest(pip));
        window(pip).setScalerPath(isPipUsingProgramDest(pip) ? resources->GetProgramPath()
                                                             : resources->GetPreviewPath());
        window(pip).setActiveSource(ownInput(pip));
    }
}

void PipManager::dropPendedSourcesAndGeometry()
{
    for (const ePipSelect pip : kWindows) {
        window(pip).setSourcePended(PIP::kNoSource);
        clearPendedPip(pip);
    }
}
