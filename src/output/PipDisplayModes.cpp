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
void RestoreLayersAfter(eOutMode previous)
{
    if (previous != eOutMode::Pip)
        return;
    GetInputManager()->takeFullScreenMode(true);
    GetInputManager()->takeFullScreenMode(true);
}

/// PIP 1 is layer 0 of the video processor, so the preview input must be on destination A.
void MovePreviewToDestinationA()
{
    if (GetResourceManager()->GetPreviewVXPPort() == eDest_tag::A)
        return;

    InputManager* inputs = GetInputManager();
    const int preview = GetSystemSettings()->GetPreviewInput();
    inputs->SelectInput(GetSystemSettings()->GetProgramInput());
    inputs->takeFullScreenMode(true);
    inputs->SelectInput(preview);
    Sleep(500ms);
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

    if (mode == eOutMode::FullScreen)
        setupFullScreenOutputDisplayMode(previous);
    else if (mode == eOutMode::Pip)
        setupPipOutputDisplayMode(byUser);
    else
        setupMatrixOutputDisplayMode(previous);

    // In PIP mode the preview output stays black, under the windows' outlines and labels. A fade or an unfreeze that
    // the hardware refused comes with the input monitor's next pass.
    result.Note(FadeOutputsUp(mode == eOutMode::Pip ? kProgramOutput : kBothOutputs, frames));
    return result.Status();
}

void PipManager::setupFullScreenOutputDisplayMode(eOutMode previous)
{
    setCommonFullScreen_MatrixDefaults();
    updateAllPips();
    RestoreLayersAfter(previous);
    InputManager::UpdateHDCP(false);
}

void PipManager::setupMatrixOutputDisplayMode(eOutMode previous)
{
    setCommonFullScreen_MatrixDefaults();
    RestoreLayersAfter(previous);
    InputManager::UpdateHDCP(false);
}

void PipManager::setCommonFullScreen_MatrixDefaults()
{
    dropPendedSourcesAndGeometry();
    followRouting();
    for (const ePipSelect pip : kWindows)
        setPipPercent(pip, PIP::kFullScreen);
    updateAllPips();
}

void PipManager::setupPipOutputDisplayMode(bool byUser)
{
    MovePreviewToDestinationA();
    followRouting();
    InputManager::UpdateHDCP(false);
    dropPendedSourcesAndGeometry();

    if (ownInput(ePipSelect::Pip1) == kLogoInput || ownInput(ePipSelect::Pip2) == kLogoInput) {
        enterPipModeWithLogo(byUser);
    } else {
        if (byUser) {
            setPipsToDefaults();
            for (const ePipSelect pip : kWindows)
                GetSystemSettings()->SetPipMode(ToInt(pip), true);
        }
        for (const ePipSelect pip : kWindows)
            updateOSDStringForPip(pip);
        updateAllPips();
    }
    showWindows();
}

/// The logo cannot share the screen with a window. It stays on air alone, and the next take brings the windows up.
void PipManager::enterPipModeWithLogo(bool byUser)
{
    for (const ePipSelect pip : kWindows) {
        const int input = ownInput(pip);
        if (input != kLogoInput)
            GetInputManager()->SelectPipModeInput(pip, kLogoInput);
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
}

/// Cuts each window in or out, as it is switched.
void PipManager::showWindows()
{
    GF9450* processor = GetGF9450(kMainVXP);
    FPGA* fpga = GetFPGA();
    const auto show = [&](ePipSelect pip) {
        processor->TransitionUp(LayerOf(pip), kCut);
        fpga->TransitionPipOverLogoBackground(pip, true, kCut, true);
    };

    if (isLogoShown()) {
        show(ePipSelect::Both);
        return;
    }
    for (const ePipSelect pip : kWindows) {
        if (isPipOn(pip)) {
            show(pip);
        } else {
            fpga->TransitionPipOverLogoBackground(pip, false, kCut, true);
            processor->TransitionDown(LayerOf(pip), kCut);
        }
    }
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
    if (!GetInputManager()->GetFreezeMode(ownDest(pip)))
        return eSUCCESS;
    return GetInputManager()->RestoreFreezeMode(false, ownDest(pip));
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
