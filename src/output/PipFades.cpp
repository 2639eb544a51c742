#include "output/PipFades.h"

#include "board/FPGA.h"
#include "devices/GF9450.h"
#include "input/InputManager.h"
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
    if (outputs != kPreviewOutput && GetResourceManager()->GetBlackMode()) {
        GetResourceManager()->SetBlackMode(false);

        // The preview output shows either the program, now back, or the black that the next TAKE brings. With
        // auto-take on, BLACK acts on the program alone and would never take that black away again.
        const SystemSetting* settings = GetSystemSettings();
        GetInputManager()->UpdateBlackModeForMezzShowingProgram(false);
        if (!settings->IsPipMode() && !settings->GetAutoTakeMode())
            GetInputManager()->UpdateBlackModeForMezzShowingPreview(settings->GetBlackMode());
    }
    return GetFPGA()->FadeToBlackOnOutput(outputs, false, frames, true);
}
