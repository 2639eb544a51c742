// The outlines and labels that show the PIP windows on the preview output, as they will be after the next take.

#include "output/PipManager.h"

#include "board/FPGA.h"
#include "output/OutputManager.h"
#include "output/PipLayout.h"
#include "settings/SystemSetting.h"

namespace {

/// Between the two lines of the frame that stands for the logo.
constexpr int kLogoFrameInset = 2;

OutputGeometry PreviewOutput()
{
    return GetOutputManager()->GetGeometry(eOutputKey::Preview);
}

PipOutline OutlineOf(const PIP& window)
{
    const OutputGeometry output = PreviewOutput();
    // Percentages are used instead of the stored pixels, because those are calculated for the
    // program output and the preview may have another size.
    return calcPipOutlineValues(window.isSizePosPended() ? window.getPendedPercent() : window.getPercent(),
                                output.width, output.height);
}

PipRect<int> LabelOf(const PIP& window)
{
    const OutputGeometry output = PreviewOutput();
    return calcOSDRectValues(OutlineOf(window), window.getOSDString().size(), output.width, output.height);
}

std::string LabelText(int source)
{
    if (source == kSdiInput)
        return "SDI";
    // Numbers above the SDI input have no name; source 3 reads "Input 3".
    return source > kSdiInput ? "INVALID SOURCE" : "Input " + std::to_string(source);
}

void DrawWithoutLabel(ePipSelect pip, const PipOutline& outline, tag_ePipColor color)
{
    FPGA* fpga = GetFPGA();
    // Without the preview board there is nothing to draw on, so callers need no test of their own.
    if (!fpga->PreviewMezzInstalled())
        return;
    fpga->SetPipRasterOutline(pip, outline.width, outline.height, outline.left, outline.top, color);
    fpga->EnableOSDString(pip, false);
}

} // namespace

void PipManager::updatePipOutline(ePipSelect pip)
{
    FPGA* fpga = GetFPGA();
    if (!fpga->PreviewMezzInstalled())
        return;

    // Only a PIP take carries out what the marks show. A pended logo stands for both windows.
    if (!GetSystemSettings()->IsPipMode()) {
        hidePipOutline(pip);
    } else if (isLogoPended()) {
        // Draws the frame with both windows' outlines, so the result is the same whichever window
        // was asked for.
        displayLogoOutline();
    } else if (isRasterOutlineVisible(pip)) {
        const PipOutline outline = OutlineOf(window(pip));
        fpga->SetPipRasterOutline(pip, outline.width, outline.height, outline.left, outline.top,
                                  pip == ePipSelect::Pip1 ? tag_ePipColor::Pip1 : tag_ePipColor::Pip2);
        // Placed before it is switched on, so the label does not appear at its old position. Both
        // labels are placed, as one may have to make way for the other.
        updateOSDPosition();
        fpga->EnableOSDString(pip, true);
    } else {
        // Here the label goes off first, so it is not seen moving.
        fpga->EnableOSDString(pip, false);
        updateOSDPosition();
        hidePipOutline(pip);
    }
}

void PipManager::hidePipOutline(ePipSelect pip)
{
    // An outline of zero size in the hidden colour takes the mark away, and the label goes with
    // it.
    DrawWithoutLabel(pip, {}, tag_ePipColor::Hidden);
}

void PipManager::displayLogoOutline()
{
    const OutputGeometry output = PreviewOutput();
    const auto inset = [&output](int pixels) {
        // The inset is taken off on both sides: 2 pixels on a 1920 by 1080 preview leave 1916 by
        // 1076, starting at 2, 2.
        return PipOutline{
            .width = output.width - 2 * pixels, .height = output.height - 2 * pixels, .left = pixels, .top = pixels};
    };
    // The logo's frame borrows the outlines of both windows, one for each line, so neither window
    // can show its own meanwhile.
    DrawWithoutLabel(ePipSelect::Pip1, inset(0), tag_ePipColor::LogoFrameOuter);
    DrawWithoutLabel(ePipSelect::Pip2, inset(kLogoFrameInset), tag_ePipColor::LogoFrameInner);
}

void PipManager::updateOSDStringForPip(ePipSelect pip)
{
    if (!GetFPGA()->PreviewMezzInstalled())
        return;

    const PIP& labelled = window(pip);
    setOSDStringForPip(pip, labelled.isSourcePended() ? labelled.getSourcePended() : labelled.getActiveSource());
    // A new text can change the label's width and with it the centring and any overlap.
    updateOSDPosition();
}

void PipManager::setOSDStringForPip(ePipSelect pip, int source)
{
    // Stored in the window as well, since LabelOf() takes the label's length from there.
    window(pip).setOSDString(LabelText(source));
    GetFPGA()->LoadOSDStringForPip(pip, window(pip).getOSDString());
}

void PipManager::updateOSDPosition()
{
    FPGA* fpga = GetFPGA();
    if (!fpga->PreviewMezzInstalled())
        return;

    // Both rectangles are worked out afresh each time, so an earlier push apart does not add up
    // with the next one.
    PipRect<int> first = LabelOf(window(ePipSelect::Pip1));
    PipRect<int> second = LabelOf(window(ePipSelect::Pip2));
    separateOSDRects(first, second);
    fpga->SetOSDPositionForPIP(ePipSelect::Pip1, first.left, first.top);
    fpga->SetOSDPositionForPIP(ePipSelect::Pip2, second.left, second.top);
}
