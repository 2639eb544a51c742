// Pended sources and on/off changes, and the takes that carry them out in PIP and matrix mode.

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

#include <optional>

namespace {

/// For the video processor to lock to a new source before it is shown.
constexpr Duration kSourceSettleTime = 700ms;

/// Both windows, one or none.
using Windows = std::optional<ePipSelect>;

template <typename Condition>
Windows WindowsWhere(const Condition& holds)
{
    const bool first = holds(ePipSelect::Pip1);
    const bool second = holds(ePipSelect::Pip2);
    if (first)
        return second ? ePipSelect::Both : ePipSelect::Pip1;
    return second ? Windows(ePipSelect::Pip2) : std::nullopt;
}

/// A take fades down and then up.
uint16_t FramesOfHalfATake()
{
    return GetOutputManager()->SecondsToFrames(GetSystemSettings()->GetTransitionTime() / 2);
}

/// Fades windows into the logo background and waits, or starts to fade them out of it. Does nothing with another
/// background.
void MixWithLogo(Windows windows, bool up, uint16_t frames)
{
    if (windows)
        GetFPGA()->TransitionPipOverLogoBackground(*windows, up, frames, !up);
}

// The video processor can only fade to its background colour. Over the logo it cuts, and the FPGA's mixer fades, unless
// the caller has mixed the windows out already.

int FadeWindowsDown(Windows windows, uint16_t frames, bool mix)
{
    if (!windows)
        return eSUCCESS;
    if (mix)
        MixWithLogo(windows, false, frames);
    return GetGF9450(kMainVXP)->TransitionDown(LayerOf(*windows),
                                               GetSystemSettings()->HasLogoBackground() ? kCut : frames);
}

int FadeWindowsUp(Windows windows, uint16_t frames, bool mix)
{
    if (!windows)
        return eSUCCESS;
    const int status =
        GetGF9450(kMainVXP)->TransitionUp(LayerOf(*windows), GetSystemSettings()->HasLogoBackground() ? kCut : frames);
    if (mix)
        MixWithLogo(windows, true, frames);
    return status;
}

/// Fades the program output into black or out of it, and waits. The program-black flag follows the take: a fade that
/// the bus refuses is started again by the input monitor.
int FadeProgram(bool toBlack, uint16_t frames)
{
    GetResourceManager()->SetBlackMode(toBlack);
    return toBlack ? FadeOutputsDown(kProgramOutput, frames) : FadeOutputsUp(kProgramOutput, frames);
}

} // namespace

int PipManager::selectPipSourceForPipMode(ePipSelect pip, int input)
{
    if (pip == ePipSelect::Both) {
        pendSourceForBothPips(input);
    } else if (input != kLogoInput) {
        pendSourceForOnePip(pip, input);
    } else if (isLogoPended()) {
        // One window cannot pend the logo, but it can cancel it for both.
        dropPendedLogo();
        for (const ePipSelect each : kWindows)
            updateOSDStringForPip(each);
    }
    InputManager::RefreshMenu();
    return eSUCCESS;
}

void PipManager::pendSourceForBothPips(int input)
{
    const bool logoWasPended = isLogoPended();
    for (const ePipSelect pip : kWindows) {
        if (input != ownInput(pip))
            window(pip).setSourcePended(input);
        else if (input != kLogoInput)
            window(pip).setSourcePended(PIP::kNoSource);
    }
    // The logo's frame comes or goes; the outlines stay as they are otherwise.
    if (logoWasPended != isLogoPended()) {
        for (const ePipSelect pip : kWindows)
            updatePipOutline(pip);
    }
    for (const ePipSelect pip : kWindows)
        updateOSDStringForPip(pip);
}

void PipManager::pendSourceForOnePip(ePipSelect pip, int input)
{
    PIP& target = window(pip);
    if (input != target.getSourcePended()) {
        if (target.getSourcePended() == kLogoInput)
            dropPendedLogo();
        target.setSourcePended(input != ownInput(pip) ? input : PIP::kNoSource);
    } else if (!isLogoShown()) {
        // Choosing it again cancels it. Under the logo a window has no other source to keep.
        target.setSourcePended(PIP::kNoSource);
    }
    updateOSDStringForPip(pip);
}

void PipManager::dropPendedLogo()
{
    for (PIP& pip : m_windows)
        pip.setSourcePended(PIP::kNoSource);
    for (const ePipSelect pip : kWindows)
        updatePipOutline(pip);
}

int PipManager::selectPipSourceForMatrixMode(ePipSelect pip, int input)
{
    for (const ePipSelect each : kWindows) {
        if (pip == each && input == window(each).getSourcePended())
            window(each).setSourcePended(PIP::kNoSource);
        else if ((pip == each || pip == ePipSelect::Both) && input != ownInput(each))
            window(each).setSourcePended(input);
    }
    InputManager::RefreshMenu();
    return eSUCCESS;
}

bool PipManager::isPipComingUp(ePipSelect pip) const
{
    return !isPipOn(pip) && window(pip).getModeChangePended();
}

bool PipManager::isPipGoingDown(ePipSelect pip) const
{
    return isPipOn(pip) && window(pip).getModeChangePended();
}

bool PipManager::isRasterOutlineVisible(ePipSelect pip) const
{
    return isPipOn(pip) != window(pip).getModeChangePended();
}

void PipManager::setupPendedModeChange(ePipSelect pip)
{
    updatePipOutline(pip);
}

bool PipManager::isChangePended(ePipSelect pip) const
{
    return window(pip).isSourcePended() || window(pip).getModeChangePended();
}

int PipManager::takePipMode()
{
    const auto changes = [this](ePipSelect pip) { return isChangePended(pip); };
    const std::optional<bool> black = BlackOfATake();
    const uint16_t frames = FramesOfHalfATake();
    FirstFailure result;
    // Into black the program output fades with the take's first half, and the windows change behind it at once; out
    // of black they change first, and it fades up with the second half.
    if (black == true)
        result.Note(FadeProgram(true, frames));
    if (WindowsWhere(changes))
        result.Note(takePipWindows(GetResourceManager()->GetBlackMode() ? kCut : frames));
    if (black == false)
        result.Note(FadeProgram(false, frames));
    return result.Status();
}

int PipManager::takePipWindows(uint16_t frames)
{
    const auto changes = [this](ePipSelect pip) { return isChangePended(pip); };

    // The logo counts as both windows. The mixer cannot fade one of two overlapping windows, so it fades all of them.
    const auto goesDown = [&](ePipSelect pip) { return isLogoShown() || (isPipOn(pip) && changes(pip)); };
    // A recalled layout can leave a window on beside the logo. It goes down with the logo, so it must come back too.
    const auto comesUp = [&, hadLogo = isLogoShown()](ePipSelect pip) {
        return isLogoShown() || (isRasterOutlineVisible(pip) && (changes(pip) || hadLogo));
    };
    const auto mixesAll = [overlap = checkForOverlapOfPips()] { return overlap && !isLogoShown(); };

    if (mixesAll())
        MixWithLogo(WindowsWhere(isPipOn), false, frames);
    // The records follow the take. A window whose layer did not take its fade is owed it, and the input monitor raises
    // or lowers it as it is switched once the processor answers.
    InputManager* inputs = GetInputManager();
    FirstFailure result;
    result.Note(inputs->NoteLayers(FadeWindowsDown(WindowsWhere(goesDown), frames, !mixesAll())));
    {
        const HDCPTransition transition;
        result.Note(applyPendedGeometry());
        result.Note(selectPendedSources(&InputManager::SelectPipModeInput));
        result.Note(inputs->NoteLayers(FadeWindowsUp(WindowsWhere(comesUp), frames, !mixesAll())));
    }

    for (const ePipSelect pip : kWindows) {
        if (window(pip).isSourcePended())
            updatePipResourceManagementValues(pip);
    }
    for (const ePipSelect pip : kWindows) {
        // Under the logo the change waits for the take that brings the windows back.
        if (window(pip).getModeChangePended() && ownInput(pip) != kLogoInput) {
            GetSystemSettings()->SetPipMode(ToInt(pip), !isPipGoingDown(pip));
            window(pip).setModeChangePended(false);
        }
    }

    if (mixesAll())
        MixWithLogo(WindowsWhere(isPipOn), true, frames);
    return result.Status();
}

int PipManager::applyPendedGeometry()
{
    FirstFailure result;
    for (const ePipSelect pip : kWindows) {
        if (!window(pip).isSizePosPended())
            continue;
        updatePipSizePosWithPended(pip);
        clearPendedPip(pip);
        // The selection of a pended source scales it into the window; a window that keeps its source is scaled here.
        if (!window(pip).isSourcePended())
            result.Note(fitPicture(pip));
    }
    return result.Status();
}

/// Puts the pended sources into their windows and gives them time to settle. Fails when the hardware did not take a
/// window's new picture, which is then owed, or a window stays frozen. A source without a signal is no failure of the
/// take: the monitor follows it.
int PipManager::selectPendedSources(int (InputManager::*select)(ePipSelect, int))
{
    InputManager* inputs = GetInputManager();
    FirstFailure result;
    bool any = false;
    for (const ePipSelect pip : kWindows) {
        if (!window(pip).isSourcePended())
            continue;
        result.Note(inputs->RefusalOf(
            window(pip).getDest(), [&] { return (inputs->*select)(pip, window(pip).getSourcePended()); }, eERR_FAILED));
        result.Note(unfreeze(pip));
        any = true;
    }
    if (any)
        Sleep(kSourceSettleTime);
    return result.Status();
}

void PipManager::updatePipResourceManagementValues(ePipSelect pip)
{
    PIP& taken = window(pip);
    const int former = taken.getActiveSource();
    taken.setActiveSource(taken.getSourcePended());
    if (taken.getActiveSource() != kLogoInput) {
        taken.setSourcePended(PIP::kNoSource);
        return;
    }

    // The next take restores the window with its former input.
    taken.setSourcePended(former);
    if (isPipOn(pip)) {
        GetSystemSettings()->SetPipMode(ToInt(pip), false);
        taken.setModeChangePended(true);
    }
    updateOSDStringForPip(pip);
    updatePipOutline(pip);
}

int PipManager::takeMatrixMode()
{
    const Windows windows = WindowsWhere([this](ePipSelect pip) { return window(pip).isSourcePended(); });
    const std::optional<bool> black = BlackOfATake();
    if (!windows && !black)
        return eSUCCESS;

    // The program output fades with the take where its black changes too: it stays down, or comes up.
    const bool program = black || (windows && (*windows == ePipSelect::Both || isPipUsingProgramDest(*windows)));
    const bool preview = windows && (*windows == ePipSelect::Both || !isPipUsingProgramDest(*windows));
    const int outputs = program && preview ? kBothOutputs : (program ? kProgramOutput : kPreviewOutput);
    const uint16_t frames = FramesOfHalfATake();

    FirstFailure result;
    result.Note(FadeOutputsDown(outputs, frames));
    if (black) // a fade that the bus refused is started again by the input monitor
        GetResourceManager()->SetBlackMode(*black);
    const HDCPTransition transition;
    result.Note(selectPendedSources(&InputManager::SelectMatrixModeInput));
    result.Note(FadeOutputsUp(outputs, frames));

    for (PIP& pip : m_windows) {
        if (pip.isSourcePended())
            pip.setActiveSource(pip.getSourcePended());
        pip.setSourcePended(PIP::kNoSource);
    }
    return result.Status();
}
