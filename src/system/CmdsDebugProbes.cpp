// The engineering commands for experiments at the bench. They report on standard output and in the debug log.

#include "system/CmdsDebug.h"

#include "Menu/client/MenuManagerIF.h"
#include "board/EDID.h"
#include "board/FPGA.h"
#include "cmd/CommandForms.h"
#include "devices/GF9450.h"
#include "devices/GS2961.h"
#include "devices/GS2962.h"
#include "input/InputManager.h"
#include "inputvideo/ResourceManager.h"
#include "output/logo.h"
#include "platform/Clock.h"
#include "util/SysPrint.h"
#include "util/psp_util.h"
#include "video/SDI.h"
#include "video/VideoFormatsStd.h"

#include <cstdio>

namespace {

constexpr int kMaxTextPosition = 2047;
constexpr int kMaxTextIndex = 4095;
constexpr int kMaxTextLayer = 1;
constexpr int kMaxChunk = 10000;
constexpr int kMaxRouteDelay = 1'000'000; // microseconds

std::optional<int> ProcessorOption(const Command* cmd, char letter)
{
    return IntOption(cmd, letter, kMainVXP, kMezzVXP);
}

void ShowText(const Command* cmd, int processor)
{
    GF9450* vxp = GetGF9450(processor);
    if (!vxp)
        return;

    const std::optional<int> x = IntOption(cmd, 'h', 0, kMaxTextPosition);
    const std::optional<int> y = IntOption(cmd, 'v', 0, kMaxTextPosition);
    const std::optional<int> index = IntOption(cmd, 's', 0, kMaxTextIndex);
    const std::optional<int> layer = IntOption(cmd, 'l', 0, kMaxTextLayer);
    if (!x || !y || !index || !layer) {
        printf("MCS -a VXPNum -h hpos -v vpos -s stringindex -l graphiclayer\n");
        return;
    }
    printf("VXP%d text cmd layer %d hpos %d vpos %d stringindex %d\n", processor, *layer, *x, *y, *index);
    vxp->SetTextString(*layer, *x, *y, *index);
}

void ReportImageContent()
{
    if (GF9450* vxp = GetGF9450(kMainVXP))
        vxp->GetImageContentStatus();
}

void ReportSdiReceiver()
{
    GS2961* receiver = GetGS2961();

    uint16_t standard = 0;
    receiver->GetDetectedVideoStandard(standard);
    DebugPrintf(kLogGeneral, "GS2961 Data_Format_DS1 format: 0x%X\n", standard);

    // These are read for the driver's own trace, and to be watched on the bus.
    bool interlaced = false;
    int type = 0;
    float multiplier = 0;
    uint16_t words = 0;
    receiver->GetInterlaced(interlaced);
    receiver->GetSDIType(type);
    receiver->GetMultiplierValue(multiplier);
    receiver->GetWords_Per_Actline(words, true);

    const SdiVpid printed(static_cast<uint32_t>(receiver->GetVPID()), true);
}

void ReportSdiTransmitter()
{
    uint16_t standard = 0;
    GetGS2962()->GetDetectedVideoStandard(standard);
    DebugPrintf(kLogGeneral, "GS2962 Data_Format format: 0x%X\n", standard);
}

double SecondsTakenBy(void (*wait)())
{
    const Duration start = UnitTime();
    wait();
    return std::chrono::duration<double>(UnitTime() - start).count();
}

void TimeTheDelays()
{
    DebugPrintf(kLogGeneral, "time between start and stop with no sleep/delay %f\n", SecondsTakenBy([] {}));
    DebugPrintf(kLogGeneral, "usleep total time %f\n", SecondsTakenBy([] { Sleep(1us); }));
    DebugPrintf(kLogGeneral, "msleep(usleep*1000) total time %f\n", SecondsTakenBy([] { Sleep(1ms); }));
    DebugPrintf(kLogGeneral, "sleep(usleep*1000000) total time %f\n", SecondsTakenBy([] { Sleep(1s); }));
    DebugPrintf(kLogGeneral, "TimeDelay_us(1000) total time %f\n\n", SecondsTakenBy([] { TimeDelay_us(1000); }));
}

int ReportEdid(int channel)
{
    EDID* edid = GetEDIDPtr(channel);
    edid->VerifyEDID();
    return edid->PrintEDIDContents();
}

void IdentifyUnitAgain()
{
    FPGA* fpga = GetFPGA();
    fpga->SetMXRUnitType();
    fpga->SetSystemName();
    printf("MXR50X_Unit %d   SystemName %s\n", fpga->MXR50X_Unit(), fpga->GetSystemName().c_str());
}

void PrintAspectRatios()
{
    // The first row stands for an invalid signal.
    for (const tag_vidf& row : std::span(vidfDefaults).subspan(1)) {
        const float calculated =
            static_cast<float>(row.usiHorActivePixels) / static_cast<float>(row.usiVertActiveLines);
        printf("%20s Calc A/R %5.3f   Table A/R %5.3f\n", row.szName, calculated, row.fAspectRatio);
    }
}

void LoadTestLogo(int logo)
{
    GetLOGO()->WriteMXRTestLogoToImage(logo);
    GetMenuManagerIF()->SendProgressBarEvent(kProgressDone);
}

} // namespace

int CmdsDebug::DBDebugDT(Command* cmd)
{
    const std::optional<int> toProgramming = ProcessorOption(cmd, 'a');
    const std::optional<int> processor = toProgramming ? toProgramming : ProcessorOption(cmd, 'b');
    if (GF9450* vxp = processor ? GetGF9450(*processor) : nullptr) {
        if (toProgramming)
            vxp->SetToISPMode();
        else
            vxp->SetToMainCode();
    }
    return cmd->Reply(eSUCCESS);
}

int CmdsDebug::DBDebugMCS(Command* cmd)
{
    int status = eSUCCESS;
    if (const std::optional<int> processor = ProcessorOption(cmd, 'a'))
        ShowText(cmd, *processor);
    else if (const std::optional<int> logo = IntOption(cmd, 'c', 1, kLogoCount))
        LoadTestLogo(*logo);
    else if (const std::optional<int> chunk = IntOption(cmd, 'm', 0, kMaxChunk))
        GetFPGA()->PrintFSChunk(*chunk, 0);
    else if (cmd->OptionPresent('p'))
        GetResourceManager()->Print();
    else if (cmd->OptionPresent('s'))
        ReportImageContent();
    else if (cmd->OptionPresent('l'))
        GetFPGA()->PrintLogoTransferRegs();
    else if (cmd->OptionPresent('g'))
        ReportSdiReceiver();
    else if (cmd->OptionPresent('G'))
        ReportSdiTransmitter();
    else if (cmd->OptionPresent('t'))
        TimeTheDelays();
    else if (const std::optional<int> channel = IntOption(cmd, 'e', 1, kEdidChannelCount))
        status = ReportEdid(*channel);
    else if (cmd->OptionPresent('d'))
        IdentifyUnitAgain();
    else if (cmd->OptionPresent('r'))
        PrintAspectRatios();
    else if (const std::optional<int> delay = IntOption(cmd, 'z', 0, kMaxRouteDelay))
        GetInputManager()->setAfterRouteDelay(*delay);
    else
        status = eERR_CMD_PARAM_ERROR;
    return cmd->Reply(status);
}
