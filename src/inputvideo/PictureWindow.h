#pragma once

#include "common/VideoTypes.h"

/// Where a picture goes: a window in output pixels, and the output that it lies on.
struct PictureWindow {
    int hsize = 0;
    int vsize = 0;
    int hpos = 0;
    int vpos = 0;
    int outWidth = 0;
    int outHeight = 0;
    float outAspect = 1.0f;
};

/// The destination's window on the program output: its PIP window in PIP mode, else the whole output.
PictureWindow GetPictureWindow(eDest_tag dest);

/// The whole of an output (kProgramOutput or kPreviewOutput). Empty while that output has no format.
PictureWindow GetFullWindow(int output);
