// The system commands that save, reset and upgrade the unit.

#include "system/CmdsSystem.h"

#include "board/SystemReset.h"
#include "cmd/CommandForms.h"
#include "input/InputManager.h"
#include "output/OutputManager.h"
#include "output/PipManager.h"
#include "platform/File.h"
#include "platform/Process.h"
#include "settings/LogoSetting.h"
#include "settings/SystemSetting.h"
#include "system/FWUpdate_util.h"
#include "util/Paths.h"
#include "util/Restart.h"
#include "util/Text.h"

#include <cstdio>

namespace {

/// The stored logo frames; other files of the folder stay. 0 when none is left.
int DeleteLogos()
{
    // rm also fails when there is nothing to delete, so what counts is what is left.
    RunProgram({.arguments = {"rm", GetLogoPath() + "Logo*.bin"}, .expandWildcards = true});
    for (const std::string& name : ListFolder(GetLogoPath()).value_or(std::vector<std::string>{})) {
        if (name.starts_with("Logo") && name.ends_with(".bin"))
            return eERR_FAILED;
    }
    return eSUCCESS;
}

} // namespace

int CmdsSystem::HandleSAVE(Command* cmd)
{
    SystemSetting* settings = GetSystemSettings();
    for (const ePipSelect window : {ePipSelect::Pip1, ePipSelect::Pip2}) {
        const PipGeometry& geometry = getPipManager()->getPip(window)->getPercent();
        settings->SetPipHSizePercent(ToInt(window), geometry.hSize);
        settings->SetPipVSizePercent(ToInt(window), geometry.vSize);
        settings->SetPipHPosPercent(ToInt(window), geometry.hPos);
        settings->SetPipVPosPercent(ToInt(window), geometry.vPos);
    }
    return cmd->Reply(settings->Save());
}

int CmdsSystem::HandleRESET(Command* cmd)
{
    const bool everything = cmd->OptionPresent('f');
    const bool toFactory = everything || cmd->OptionPresent('q');

    // "--list" counts as -s too, but nobody who asks for a list wants a reboot.
    if (cmd->IsListRequest() || (!toFactory && !cmd->OptionPresent('s')))
        return cmd->Reply(eERR_CMD_PARAM_ERROR);

    // From here on the files are the next start's; the lines that wait for the lock meanwhile are refused.
    PromiseRestart();
    ShowResettingMessage();
    // A part that failed is reported, but the restart is made: the unit is no longer what it was either.
    const int status = toFactory ? FactoryReset(everything) : eSUCCESS;
    SystemReset();
    return cmd->Reply(status);
}

int CmdsSystem::FactoryReset(bool resetEdids)
{
    printf("Factory reset\n");
    FirstFailure result;

    result.Note(m_outputs->FactoryReset());
    printf("Output manager reset...\n");

    result.Note(m_inputs->FactoryReset(resetEdids));
    printf("Input manager reset...\n");

    result.Note(GetSystemSettings()->FactoryReset());
    printf("System manager reset...\n");

    result.Note(getPipManager()->factoryReset());
    printf("Pip Settings reset...\n");

    result.Note(GetLogoSettings()->FactoryReset());
    result.Note(DeleteLogos());
    printf("Deleting logos...\n");
    return result.Status();
}

int CmdsSystem::HandleFWCHECK(Command* cmd)
{
    eFirmwareState state = eFirmwareState::NothingNewer;
    std::string version;
    CheckFirmwareUpdate(state, version);
    printf("status = %d, fwversion %s\n", ToInt(state), version.c_str());

    // The menu chooses its dialog by the state, and takes any status but 0 for no answer.
    if (state == eFirmwareState::NewerAvailable)
        return cmd->Reply(eSUCCESS, " -m %d -a %s", ToInt(state), version.c_str());
    return cmd->Reply(eSUCCESS, " -m %d", ToInt(state));
}

int CmdsSystem::HandleFWUPDATE(Command* cmd)
{
    return cmd->Reply(FirmwareUpdate());
}

int CmdsSystem::HandleUSBUtil(Command* cmd)
{
    // The paths are the stick's own, to copy from: the replies show them printable.
    const std::vector<std::string> packages = GetSystemSettings()->GetAvailableUpgrades();

    // "--list" counts as -l too.
    if (cmd->OptionPresent('l')) {
        int number = 0;
        for (const std::string& path : packages)
            cmd->SendListLine(++number, Printable(path.substr(path.rfind('/') + 1)));
        return cmd->Reply(eSUCCESS);
    }

    const std::optional<int> number = IntOption(cmd, 'i', 1, static_cast<int>(packages.size()));
    if (!number)
        return cmd->Reply(eERR_FAILED);

    const std::string& path = packages[*number - 1];
    cmd->SendString("upgrade in progress, firmware: " + Printable(path) + '\n');
    cmd->Flush();
    return cmd->Reply(InstallFromPath(path));
}
