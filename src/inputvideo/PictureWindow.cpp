#include "inputvideo/PictureWindow.h"

#include "output/OutputManager.h"
#include "output/PipManager.h"
#include "util/Truncate.h"

#include <algorithm>
#include <cstdint>

PictureWindow GetFullWindow(int output)
{
    const OutputGeometry geometry =
        GetOutputManager()->GetGeometry(output == kProgramOutput ? eOutputKey::Program : eOutputKey::Preview);
    return {.hsize = geometry.width,
            .vsize = geometry.height,
            .outWidth = geometry.width,
            .outHeight = geometry.height,
            .outAspect = geometry.aspect};
}

PictureWindow GetPictureWindow(eDest_tag dest)
{
    const PipManager* pips = getPipManager();
    PictureWindow window = GetFullWindow(kProgramOutput);
    // A stored layout can hold any number, and the processor takes 16 bits. However small, a window keeps a pixel and
    // a line: without them the picture would have no shape, and the processor would keep the window it had.
    window.hsize = std::max<int16_t>(Truncate<int16_t>(pips->getPipHorizSizePixels(dest)), 1);
    window.vsize = std::max<int16_t>(Truncate<int16_t>(pips->getPipVertSizePixels(dest)), 1);
    window.hpos = Truncate<int16_t>(pips->getPipHorizPosPixels(dest));
    window.vpos = Truncate<int16_t>(pips->getPipVertPosPixels(dest));
    return window;
}
