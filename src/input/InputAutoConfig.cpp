// Sizing an analog input from its picture.

#include "input/Input.h"

#include "board/FPGA.h"
#include "devices/AD9984.h"
#include "inputvideo/InputSettingsIF.h"
#include "inputvideo/InputVideo.h"
#include "inputvideo/ResourceManager.h"
#include "settings/SystemSetting.h"
#include "util/SysPrint.h"
#include "util/psp_util.h"

#include <cstdio>

namespace {

constexpr uint16_t kSettleTimeMs = 125;

/// Where the picture lies along one axis.
struct Extent {
    int position = 0;
    int active = 0;
};

/// A black picture measures as nothing. `axis` is 'h' or 'v'.
Extent MeasuredOrNominal(const Extent& measured, const Extent& nominal, char axis)
{
    if (measured.active >= 1)
        return measured;
    DebugPrintf("Measured %cact < 0, %cpos(%d) %cact(%d)\n", axis, axis, measured.position, axis, measured.active);
    DebugPrintf("Retrieved %cpos(%d) %cact(%d)\n", axis, nominal.position, axis, nominal.active);
    return nominal;
}

} // namespace

int Input::AutoAutoConfig(eDest_tag dest)
{
    const SystemSetting* system = GetSystemSettings();
    if (!system->GetAutoConfigMode() && !system->IsExecutiveMode())
        return eSUCCESS;
    return AutoConfig(dest);
}

int Input::AutoConfig(eDest_tag dest)
{
    TimeDelay_ms(kSettleTimeMs);
    AutoConfigTotalAndPhase(dest);

    // The FPGA counts from the end of the sync, a format from its start.
    FPGA* fpga = GetFPGA();
    Extent h;
    Extent v;
    fpga->GetMeasuredHPosition(dest, &h.position);
    h.position += GetHSync(dest);
    fpga->GetMeasuredHActive(dest, &h.active);
    fpga->GetMeasuredVPosition(dest, &v.position);
    v.position += GetDestVideoFormat(dest)->FormatGetVertSyncLines();
    fpga->GetMeasuredVActive(dest, &v.active);
    DebugPrintf("Input::AutoConfig - Measured hpos(%d) hact(%d) vpos(%d) vact(%d)\n", h.position, h.active, v.position,
                v.active);

    h = MeasuredOrNominal(h, {GetHPos(dest), GetHActive(dest)}, 'h');
    v = MeasuredOrNominal(v, {GetVPos(dest), GetVActive(dest)}, 'v');
    SetSizeAndPos(h.position, v.position, h.active, v.active, dest);

    // The width is in samples, and it is the source's pixels that are square.
    float aspect = 1.0F;
    if (v.active == 0)
        printf("Vactive = 0 for aspect ratio calculation!\n");
    else
        aspect = static_cast<float>(h.active) / GetSampleRatio(dest) / static_cast<float>(v.active);
    return SetAspectRatio(aspect, dest);
}

void Input::AutoConfigTotalAndPhase(eDest_tag dest)
{
    if (!Drives(dest))
        return;

    const ePath_tag path = GetResourceManager()->GetPath(m_InputNum, dest);
    int total = 0;
    int phase = 0;
    if (m_pInputVideo->AutoConfig(total, phase, dest) >= 0) {
        SetHTotal(total, dest);
        SetPhaseOffset(path, phase, dest);
        return;
    }

    // The search has left the ADC on its last attempt.
    GetResourceManager()->GetADC(path)->SetClockGeneration(GetHFreq(dest), GetHTotal(dest));
    m_pInputVideo->SetPhaseOffset(GetInputSettingsIF()->GetPhaseOffset(path, dest), dest);
}
