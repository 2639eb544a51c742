/*
 * Turns window geometry in percent into whole-pixel outlines and finds room for a text label at
 * each. A window's outline is calculated first, its label rectangle is derived from that outline,
 * and the two labels are then compared and pushed apart if they collide. The functions keep no
 * state, so the same input gives the same layout.
 */
#include "output/PipLayout.h"

#include "board/FPGA.h"

#include <algorithm>

namespace {

constexpr eMVFont kLabelFont = eMVFont::ExtraLarge;
constexpr int kBottomGap = 2;
constexpr int kSideGap = 5;

int WholePixels(float pixels)
{
    // Clamped before the cast, since converting a float outside the range of int is undefined. The
    // fraction is then cut off.
    return static_cast<int>(std::clamp(pixels, -PIP::kMaxPixels, PIP::kMaxPixels));
}

/// The first column or line of a window whose centre is off the picture's by `positionPercent`.
int LeadingEdge(int total, float size, float positionPercent)
{
    const auto extent = static_cast<float>(total);
    // Half the free space centres the window, and the percentage shifts it: 1000 pixels, size 400
    // and position 10 give 100 + 300 = 400.
    return WholePixels(static_cast<float>(extent * positionPercent / 100.0 + (extent - size) * 0.5));
}

void MoveDown(PipRect<int>& label, int lines)
{
    label.top += lines;
    label.bottom += lines;
}

} // namespace

PipOutline calcPipOutlineValues(const PipGeometry& percent, int width, int height)
{
    const PipGeometry pixels = percent.inPixels(width, height);
    return {.width = WholePixels(pixels.hSize),
            .height = WholePixels(pixels.vSize),
            .left = LeadingEdge(width, pixels.hSize, percent.hPos),
            .top = LeadingEdge(height, pixels.vSize, percent.vPos)};
}

PipRect<int> calcOSDRectValues(const PipOutline& window, size_t length, int width, int height)
{
    // The FPGA draws a blank behind the text.
    const int labelWidth =
        FPGA::OSDFontLeftOffset(kLabelFont) + static_cast<int>(length + 1) * FPGA::OSDFontWidth(kLabelFont);
    const int labelHeight = FPGA::OSDFontHeight(kLabelFont);

    int x = (window.width - labelWidth) / 2 + window.left;
    if (x < 0)
        x = window.left + window.width + kSideGap;
    if (x + labelWidth > width)
        x = window.left - labelWidth - kSideGap;

    // With the window's top at 100, a height of 300 and a 40 line label, y is 358.
    int y = window.top + window.height - labelHeight - kBottomGap;
    if (y + labelHeight > height)
        y = window.top - kBottomGap;

    return {.left = x, .top = y, .right = x + labelWidth - 1, .bottom = y + labelHeight};
}

void separateOSDRects(PipRect<int>& first, PipRect<int>& second)
{
    if (!isOverlap(first, second))
        return;

    const int step = FPGA::OSDFontHeight(kLabelFont);
    // At equal height the first label counts as the higher one.
    const bool firstIsHigher = first.top <= second.top;
    PipRect<int>& higher = firstIsHigher ? first : second;
    PipRect<int>& lower = firstIsHigher ? second : first;
    // This test keeps the raised label's top from going negative.
    if (higher.top >= step)
        MoveDown(higher, -step);
    else
        MoveDown(lower, step);
}
