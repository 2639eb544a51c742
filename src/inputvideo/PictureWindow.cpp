#include "inputvideo/PictureWindow.h"

#include "output/OutputManager.h"
#include "output/PipManager.h"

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
    window.hsize = static_cast<int>(pips->getPipHorizSizePixels(dest));
    window.vsize = static_cast<int>(pips->getPipVertSizePixels(dest));
    window.hpos = static_cast<int>(pips->getPipHorizPosPixels(dest));
    window.vpos = static_cast<int>(pips->getPipVertPosPixels(dest));
    return window;
}
