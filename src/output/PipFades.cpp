/*
 * Fades outputs to and from black through the FPGA, keeps a black program down, and tells a take
 * whether black mode must change.
 */
#include "output/PipFades.h"

#include "board/FPGA.h"
#include "devices/GF9450.h"
#include "inputvideo/ResourceManager.h"
#include "settings/SystemSetting.h"

int LayerOf(ePipSelect pip)
{
    if (pip == ePipSelect::Both)
        return kVXPBothLayers;
    return GetPort(pip == ePipSelect::Pip1 ? eDest_tag::A : eDest_tag::B);
}

int FadeOutputsDown(int outputs, uint16_t frames)
{
    return GetFPGA()->FadeToBlackOnOutput(outputs, true, frames, true);
}

int FadeOutputsUp(int outputs, uint16_t frames)
{
    if (GetResourceManager()->GetBlackMode()) {
        // With the program dropped from the request nothing is left to raise, so this counts as
        // success.
        if (outputs == kProgramOutput)
            return eSUCCESS;
        if (outputs == kBothOutputs)
            outputs = kPreviewOutput;
    }
    return GetFPGA()->FadeToBlackOnOutput(outputs, false, frames, true);
}

std::optional<bool> BlackOfATake()
{
    const bool asked = GetSystemSettings()->GetBlackMode();
    // No value means no change, which keeps false free to mean leaving black.
    if (asked == GetResourceManager()->GetBlackMode())
        return std::nullopt;
    return asked;
}
