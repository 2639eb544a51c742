// Which part of an input's picture is used, and where on the output it goes.

#include "inputvideo/InputVideo.h"

#include "board/FPGA.h"
#include "input/Input.h"
#include "inputvideo/ImplementorSupport.h"
#include "inputvideo/InputSettingsIF.h"
#include "output/OutputManager.h"
#include "video/VideoMisc.h"

namespace {

int SetOutputWindow(int vxp, int port, float aspect, const PictureWindow& window, eInputFillMode fill)
{
    return GetGF9450(vxp)->SetOWin(port, aspect, window.hsize, window.vsize, window.hpos, window.vpos, window.outWidth,
                                   window.outHeight, fill);
}

/// The logo is a frame of the program output. The main processor gets it as that processor itself made it, which on the
/// 3G board is progressive.
int LoadLogoTiming(int vxp, int port)
{
    const Output* program = GetOutputManager()->GetOutput(kProgramOutput);
    int status = eSUCCESS;
    const VideoFormat format =
        vxp == kMainVXP ? program->GetWorkingFormat(&status) : VideoFormat(program->GetORes(), &status);
    return status < 0 ? status : GetScaler(vxp)->SetTiming(port, &format);
}

} // namespace

int InputVideo::SetAspectRatio(eDest_tag dest, float aspect, const PictureWindow& window, eInputFillMode fill,
                               bool main)
{
    return SendToProcessors(this, dest, main, eERR_FAILED, [&](int vxp, int port) {
        // The mezzanine always fills the preview output.
        const int status =
            SetOutputWindow(vxp, port, aspect, vxp == kMainVXP ? window : GetFullWindow(kPreviewOutput), fill);
        if (vxp == kMainVXP) {
            GetFPGA()->UpdateLogoMixRectangle(dest, aspect, window.hsize, window.vsize, window.hpos, window.vpos,
                                              window.outWidth, window.outHeight, window.outAspect, fill);
        }
        if (GetInputNum() == kLogoInput)
            return LoadLogoTiming(vxp, port);
        return status < 0 ? status : GetScaler(vxp)->SetTiming(port, GetInputSettingsIF()->GetVideoFormat(dest));
    });
}

int InputVideo::SetCropAndPan(eDest_tag dest, uint16_t hcrop, uint16_t vcrop, int16_t hpan, int16_t vpan, bool main)
{
    if (!IsMainDest(dest))
        return eERR_FAILED;

    VideoWindow used;
    if (GetInputNum() == kLogoInput) {
        uint16_t width = 0;
        uint16_t height = 0;
        if (GetOutputManager()->GetOutputActives(eOutputKey::Program, &width, &height) < 0)
            return eERR_FAILED;
        used = {.width = width, .height = height};
    } else {
        used = CalcCroppedWindow({m_Input->GetHActive(dest), m_Input->GetVActive(dest)}, {hcrop, vcrop}, hpan, vpan);
    }
    return SendToProcessors(this, dest, main, eERR_FAILED, [&](int vxp, int port) {
        return GetGF9450(vxp)->SetCleanAperture(port, used.x, used.y, used.width, used.height);
    });
}

int InputVideo::SetInputFillMode(eInputFillMode /*fill*/, eDest_tag /*dest*/)
{
    return eERR_FAILED;
}
