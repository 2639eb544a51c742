// Where the PIP windows lie on the program output.

#include "output/PipManager.h"

#include "input/InputManager.h"
#include "output/OutputManager.h"
#include "settings/PipSetting.h"
#include "settings/SystemSetting.h"

namespace {

// The default layout, in percent.
constexpr float kDefaultSize = 42.5f;
// Measured between the centres of window and picture: a 42.5 percent window moved by -23.75 spans
// 5 to 47.5 percent, its partner 52.5 to 95, so margins and gap are 5 percent each.
constexpr float kDefaultOffset = 23.75f;

/// On a narrower output the default windows lie one above the other.
constexpr float kMinSideBySideAspect = 1.4f;

OutputGeometry ProgramOutput()
{
    return GetOutputManager()->GetGeometry(eOutputKey::Program);
}

// Positions are offsets from the picture's centre, and right and bottom are the last pixels
// inside. On a 1920 wide output, hSize 816 and hPos -456 give left -456 + 552 = 96 and right 911.
PipRect<float> RectOf(const PipGeometry& pixels, const OutputGeometry& output)
{
    const float left = pixels.hPos + (static_cast<float>(output.width) - pixels.hSize) / 2;
    const float top = pixels.vPos + (static_cast<float>(output.height) - pixels.vSize) / 2;
    return {.left = left, .top = top, .right = left + pixels.hSize - 1, .bottom = top + pixels.vSize - 1};
}

PipGeometry PixelsAfterTake(const PIP& window, const OutputGeometry& output)
{
    // Without pended geometry a take leaves the window where it is. Otherwise the pixels are
    // worked out on the side, and the window's record stays untouched until the take.
    if (!window.isSizePosPended())
        return window.getPixels();
    const PipGeometry& percent = window.getPendedPercent();
    return {.hSize = PipManager::convertToPixels(percent.hSize, output.width),
            .vSize = PipManager::convertToPixels(percent.vSize, output.height),
            .hPos = PipManager::convertToPixels(percent.hPos, output.width),
            .vPos = PipManager::convertToPixels(percent.vPos, output.height)};
}

} // namespace

PipGeometry PipManager::pictureOf(eDest_tag dest) const
{
    // The logo takes the place of the windows, whatever their records say.
    const ePipSelect pip = dest == eDest_tag::A ? ePipSelect::Pip1 : ePipSelect::Pip2;
    if (GetSystemSettings()->IsPipMode() && ownInput(pip) != kLogoInput)
        return window(pip).getPixels();
    const OutputGeometry output = ProgramOutput();
    return PIP::kFullScreen.inPixels(output.width, output.height);
}

float PipManager::getPipHorizSizePixels(eDest_tag dest) const
{
    return pictureOf(dest).hSize;
}

float PipManager::getPipVertSizePixels(eDest_tag dest) const
{
    return pictureOf(dest).vSize;
}

float PipManager::getPipHorizPosPixels(eDest_tag dest) const
{
    return pictureOf(dest).hPos;
}

float PipManager::getPipVertPosPixels(eDest_tag dest) const
{
    return pictureOf(dest).vPos;
}

float PipManager::convertToPercent(float pixels, int total)
{
    // The total must not be zero. 816 pixels of 1920 give 42.5 percent.
    return pixels / static_cast<float>(total) * 100.0f;
}

float PipManager::convertToPixels(float percent, int total)
{
    return PercentToPixels(percent, total);
}

void PipManager::updatePipInPixels(int width, int height)
{
    for (PIP& pip : m_windows)
        pip.calculatePipInPixels(width, height);
}

int PipManager::updateAllPips()
{
    const OutputGeometry output = ProgramOutput();
    // pictureOf() hands out the stored pixels, so they must match the new output size before the
    // pictures are scaled.
    updatePipInPixels(output.width, output.height);
    FirstFailure result;
    // A failure is noted but does not end the loop, so the other window is still scaled and both
    // outlines are still updated.
    for (const ePipSelect pip : kWindows)
        result.Note(updatePipPicture(pip));

    for (const ePipSelect pip : kWindows)
        updatePipOutline(pip);
    return result.Status();
}

/// Scales the window's input into the window.
int PipManager::updatePipPicture(ePipSelect pip)
{
    return GetInputManager()->UpdateInputAspectRatio(window(pip).getDest(), isPipUsingProgramDest(pip));
}

int PipManager::fitPicture(ePipSelect pip)
{
    // Either window holding the logo is enough to skip the scaling. The new geometry is already in
    // the window's record by then, so success is reported.
    if (ownInput(ePipSelect::Pip1) == kLogoInput || ownInput(ePipSelect::Pip2) == kLogoInput)
        return eSUCCESS;
    return updatePipPicture(pip);
}

void PipManager::setPipPercent(ePipSelect pip, const PipGeometry& percent)
{
    const OutputGeometry output = ProgramOutput();
    // The percentages go in first, because the pixel values on the next line are derived from
    // them.
    window(pip).setPercent(percent);
    window(pip).calculatePipInPixels(output.width, output.height);
}

void PipManager::setPipToDefaultPositionSize(ePipSelect pip)
{
    const float offset = pip == ePipSelect::Pip1 ? -kDefaultOffset : kDefaultOffset;
    // A 4:3 output (1.33) stacks the windows, a 16:9 output (1.78) puts them side by side. The
    // negative offset places PIP 1 on the left or on top.
    const bool stacked = ProgramOutput().aspect < kMinSideBySideAspect;
    setPipPercent(
        pip,
        {.hSize = kDefaultSize, .vSize = kDefaultSize, .hPos = stacked ? 0 : offset, .vPos = stacked ? offset : 0});
}

void PipManager::setPipsToDefaults()
{
    for (const ePipSelect pip : kWindows)
        setPipToDefaultPositionSize(pip);
}

PipGeometry PipManager::savedGeometry(int config) const
{
    return {.hSize = m_configs->getPipHSizePercent(config),
            .vSize = m_configs->getPipVSizePercent(config),
            .hPos = m_configs->getPipHPosPercent(config),
            .vPos = m_configs->getPipVPosPercent(config)};
}

void PipManager::setPipToConfigFilePositionSize(ePipSelect pip, int config)
{
    setPipPercent(pip, savedGeometry(config));
}

void PipManager::updatePipSizePosWithPended(ePipSelect pip)
{
    // The pended mark stays set here; applyPendedGeometry() clears it right afterwards with
    // clearPendedPip().
    setPipPercent(pip, window(pip).getPendedPercent());
}

void PipManager::clearPendedPip(ePipSelect pip)
{
    window(pip).setSizePosPended(false);
}

bool PipManager::checkForOverlapOfPips() const
{
    const OutputGeometry output = ProgramOutput();
    const PIP& first = window(ePipSelect::Pip1);
    const PIP& second = window(ePipSelect::Pip2);
    // Both moments count, because a take fades the old layout out and the new one in. A window
    // with nothing pended enters the second test with its present pixels.
    return isOverlap(RectOf(first.getPixels(), output), RectOf(second.getPixels(), output)) ||
           isOverlap(RectOf(PixelsAfterTake(first, output), output), RectOf(PixelsAfterTake(second, output), output));
}
