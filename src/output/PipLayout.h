#pragma once

// Where the outlines and labels of the PIP windows go on the preview output. All results are in its pixels.

#include "output/pip.h"

#include <cstddef>

struct PipOutline {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;

    bool operator==(const PipOutline&) const = default;
};

/// The rectangle of a window, given in percent, on a picture of that size.
PipOutline calcPipOutlineValues(const PipGeometry& percent, int width, int height);

/// The rectangle of a label of `length` characters: centred inside the window's bottom edge, or beside the window
/// where that would leave the picture.
PipRect<int> calcOSDRectValues(const PipOutline& window, size_t length, int width, int height);

/// Moves one of two overlapping labels by a line of text: the higher one up if there is room, else the other down.
void separateOSDRects(PipRect<int>& first, PipRect<int>& second);
