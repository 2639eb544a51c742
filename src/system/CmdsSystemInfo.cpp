// The system commands that tell what the unit is and how it is doing.

#include "system/CmdsSystem.h"

#include "Menu/client/MenuManagerIF.h"
#include "board/FPGA.h"
#include "board/Gpio.h"
#include "cmd/AlphaToNumericLUT.h"
#include "cmd/Command.h"
#include "common/Version.h"
#include "devices/GF9450.h"
#include "settings/ProductSettings.h"
#include "settings/SystemSetting.h"
#include "system/FpgaVersion.h"

#include <array>
#include <ctime>

namespace {

struct FpgaBlock {
    const char* label;
    bool (FPGA::*fitted)() const; ///< null: always
    FpgaWordReader version;
    FpgaWordReader timeHigh;
    FpgaWordReader timeLow;
};

constexpr FpgaBlock kFpgaBlocks[] = {
    {"S250 FPGA", nullptr, &FPGA::ReadS250FPGAVersion, &FPGA::ReadS250FPGATimeStampHi, &FPGA::ReadS250FPGATimeStampLo},
    {"LX25 FPGA", nullptr, &FPGA::ReadLX25FPGAVersion, &FPGA::ReadLX25FPGATimeStampHi, &FPGA::ReadLX25FPGATimeStampLo},
    {"S200 FPGA", &FPGA::IsMXR3GBoard, &FPGA::ReadS200FPGAVersion, &FPGA::ReadS200FPGATimeStampHi,
     &FPGA::ReadS200FPGATimeStampLo},
    {"LX15 FPGA", &FPGA::PreviewMezzInstalled, &FPGA::ReadLX15FPGAVersion, &FPGA::ReadLX15FPGATimeStampHi,
     &FPGA::ReadLX15FPGATimeStampLo},
    {"CTRL", nullptr, &FPGA::ReadHDCPVersion, &FPGA::ReadHDCPTimeStampHi, &FPGA::ReadHDCPTimeStampLo},
};

struct TemperatureSensor {
    const char* busAddress;
    int (FPGA::*read)(float* celsius, float* fahrenheit);
};

constexpr TemperatureSensor kSensors[] = {
    {"48", &FPGA::GetTempSensorA},
    {"4A", &FPGA::GetTempSensorB},
    {"4C", &FPGA::GetTempSensorC},
};

/// "Thu Jan  1 00:00:00 1970", with a newline.
std::string CalendarText(time_t time)
{
    std::array<char, 32> text;
    return ctime_r(&time, text.data()) ? text.data() : "\n";
}

void SendVersionLine(Command* cmd, const char* label, const std::string& text)
{
    cmd->SendFormatted("%-13s:%s", label, text.c_str());
}

void SendBoardRevisions(Command* cmd)
{
    FPGA* fpga = GetFPGA();
    const ProductSettings* product = GetProductSettings();

    cmd->SendFormatted("System Type:  %s\n", fpga->GetSystemName().c_str());
    const std::string& mainBoardPart = fpga->IsMXR3GBoard() ? product->mainBoardPart3G : product->mainBoardPart;
    cmd->SendFormatted("Main Board    Part # %s  Fab: %d  Assembly: %d\n", mainBoardPart.c_str(), GetBoardFab(),
                       GetBoardAssy());
    if (fpga->PreviewMezzInstalled()) {
        cmd->SendFormatted("Preview Board Part # %s  Fab: %d  Assembly: %d\n", product->previewBoardPart.c_str(),
                           fpga->GetMezzFab(), fpga->GetMezzAssy());
    }

    std::string panelType;
    GetMenuManagerIF()->GetFrontPanelType(panelType);
    cmd->SendFormatted("Front Panel   Type: %s\n", panelType.c_str());
}

void SendProcessorDate(Command* cmd, const char* label, int processor)
{
    time_t built = 0;
    if (GF9450* vxp = GetGF9450(processor))
        vxp->GetVXPDate(built);
    SendVersionLine(cmd, label, CalendarText(built));
}

void SendSoftwareRevisions(Command* cmd)
{
    SendVersionLine(cmd, "Main", StringPrintf("%s %s\n", SystemSetting::GetSWVerStr(), GetBuildTime()));

    std::string panelVersion;
    GetMenuManagerIF()->GetFrontPanelSwVer(panelVersion);
    SendVersionLine(cmd, "Front panel", panelVersion + '\n');

    for (const FpgaBlock& block : kFpgaBlocks) {
        if (block.fitted && !(GetFPGA()->*block.fitted)())
            continue;
        const uint32_t built = uint32_t{ReadFpgaWord(block.timeHigh)} << 16 | ReadFpgaWord(block.timeLow);
        SendVersionLine(cmd, block.label,
                        FpgaVersionText(block.version) + ' ' + CalendarText(static_cast<time_t>(built)));
    }

    SendProcessorDate(cmd, "VXP", kMainVXP);
    if (GetFPGA()->PreviewMezzInstalled())
        SendProcessorDate(cmd, "VXP Mezz", kMezzVXP);
}

} // namespace

int CmdsSystem::HandleHELP(Command* cmd)
{
    opHelpCmd(cmd);
    return cmd->Reply(eSUCCESS);
}

int CmdsSystem::HandleVER(Command* cmd)
{
    if (cmd->IsQuery())
        return cmd->Reply(eSUCCESS, " -s %s", SystemSetting::GetReleaseVerStr());

    if (cmd->OptionPresent('r')) {
        cmd->SendFormatted("%s\n", SystemSetting::GetReleaseVerStr());
    } else {
        cmd->SendString("************** REVISION INFO **************\n");
        SendBoardRevisions(cmd);
        cmd->SendString("\n");
        SendSoftwareRevisions(cmd);
    }
    return cmd->Reply(eSUCCESS);
}

int CmdsSystem::HandleTEMP(Command* cmd)
{
    if (!cmd->IsQuery())
        return cmd->Reply(eERR_FAILED);

    std::string lines;
    for (const TemperatureSensor& sensor : kSensors) {
        float celsius = 0;
        float fahrenheit = 0;
        if (const int status = (GetFPGA()->*sensor.read)(&celsius, &fahrenheit); status < 0)
            return cmd->Reply(status);
        lines += StringPrintf("-a %s -c %3.2f -f %3.2f\n", sensor.busAddress, celsius, fahrenheit);
    }
    cmd->SendString(lines);
    return cmd->Reply(eSUCCESS);
}

int CmdsSystem::HandleTECHNUM(Command* cmd)
{
    if (!cmd->IsQuery())
        return cmd->Reply(eERR_CMD_PARAM_ERROR);
    return cmd->Reply(eSUCCESS, " -s %s", GetProductSettings()->supportPhone.c_str());
}

int CmdsSystem::HandleASSY(Command* cmd)
{
    if (!cmd->IsQuery())
        return cmd->Reply(eERR_FAILED);
    return cmd->Reply(eSUCCESS, " -a %d", GetBoardAssy());
}

int CmdsSystem::HandleSYSNAME(Command* cmd)
{
    if (!cmd->IsQuery())
        return cmd->Reply(eERR_FAILED);
    return cmd->Reply(eSUCCESS, " -n \"%s\"", GetFPGA()->GetSystemName().c_str());
}
