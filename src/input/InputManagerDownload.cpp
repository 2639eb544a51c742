// ICDL: the controller stores an input configuration in the unit.

#include "input/InputManager.h"

#include "cmd/Command.h"
#include "input/DownloadPacket.h"
#include "input/InputConfigFile.h"
#include "input/InputConfigManager.h"
#include "system/RemoteCtrl.h"
#include "util/SysPrint.h"

#include <cstdio>
#include <vector>

namespace {

/// Changes nothing that is shown: an input picks the configuration up when it next loads that number.
int SaveSettingsFromICDL(int config, const VideoFormat& format, const InputSettings& settings)
{
    if (WriteInputConfig(SharedInputConfigFile(config), true, settings, format) < 0) {
        printf("Exception in SaveSettingsFromICDL");
        return eERR_FAILED;
    }
    GetInputConfigManager()->NoteSaved(config, settings, format);
    return eSUCCESS;
}

} // namespace

int InputManager::HandleICDL(Command* cmd)
{
    unsigned number = 0;
    const bool numbered = cmd->GetUINT32(0, &number);
    if (!numbered || number < 1 || number > kInputConfigCount) {
        // No acknowledge goes out, but the controller may have sent its packet with the line.
        GetRemoteControl()->DropPacketBehind(cmd);
        return cmd->Reply(numbered ? eERR_OUT_OF_RANGE : eERR_CMD_PARAM_ERROR);
    }
    const auto config = static_cast<int>(number);

    // The packet comes over the link's socket, which only the link's own thread may read.
    RemoteControl* link = GetRemoteControl();
    if (!link->IsLinkChannel(cmd->GetUI()))
        return cmd->Reply(eERR_NOT_APPLICABLE);

    std::vector<uint8_t> packet;
    DownloadedConfig downloaded;
    int status = link->gatherICDLBinaryData(cmd, kDownloadPacketSize, packet);
    if (status >= 0)
        status = DecodeDownloadPacket(packet, downloaded);
    if (status < 0)
        return cmd->Reply(status);

    status = SaveSettingsFromICDL(config, downloaded.format, downloaded.settings);
    if (status < 0)
        ErrorPrintf("ICDL: Save failed %d\r\n", status);
    else
        DebugPrintf("ICDL: Save success to InputCfg File %d.\r\n", config);
    return cmd->Reply(status);
}
