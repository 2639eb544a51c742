// The logo commands. The logos themselves are kept by the logo store (output/logo.h).

#include "input/InputManager.h"

#include "Menu/client/MenuManagerIF.h"
#include "board/FPGA.h"
#include "board/hdcp.h"
#include "cmd/Command.h"
#include "inputvideo/ResourceManager.h"
#include "output/logo.h"
#include "settings/LogoSetting.h"
#include "settings/SystemSetting.h"

namespace {

void SendLogoChoice(Command* cmd, int logo)
{
    cmd->SendListLine(logo, logo == kNoLogo ? "BLACK" : "LOGO" + std::to_string(logo));
}

/// The choices that the menu offers: none while the logo is on air, and only valid logos while it is seen anywhere.
int ListLogoChoices(Command* cmd)
{
    const SystemSetting* settings = GetSystemSettings();
    if (settings->GetProgramInput() == kLogoInput) {
        SendLogoChoice(cmd, settings->GetSelectedLogo());
        return cmd->Reply(eSUCCESS);
    }

    const bool shown = settings->GetPreviewInput() == kLogoInput || settings->HasLogoBackground();
    SendLogoChoice(cmd, kNoLogo);
    for (int logo = 1; logo <= kLogoCount; ++logo) {
        if (!shown || GetLOGO()->GetValidSavedLogo(logo))
            SendLogoChoice(cmd, logo);
    }
    return cmd->Reply(eSUCCESS);
}

/// The destinations that show the logo input, the preview's first.
std::vector<eDest_tag> LogoDestinations()
{
    std::vector<eDest_tag> dests;
    if (GetSystemSettings()->GetPreviewInput() == kLogoInput)
        dests.push_back(GetResourceManager()->GetPreviewVXPPort());
    if (GetSystemSettings()->GetProgramInput() == kLogoInput)
        dests.push_back(GetResourceManager()->GetProgramVXPPort());
    return dests;
}

} // namespace

int InputManager::HandleLOGOSEL(Command* cmd)
{
    SystemSetting* settings = GetSystemSettings();
    const LOGO* store = GetLOGO();
    if (cmd->IsQuery()) {
        const int mask = store->GetValidSavedLogoInfo() | store->GetSavedLogoInfo() << kLogoCount;
        return cmd->Reply(eSUCCESS, " -l %d -v %d --min %d --max %d", settings->GetSelectedLogo(), mask, kNoLogo,
                          kLogoCount);
    }
    if (cmd->IsListRequest())
        return ListLogoChoices(cmd);

    int logo = kNoLogo;
    if (!cmd->GetInt('l', logo, kNoLogo, kLogoCount))
        return cmd->Reply(eERR_CMD_PARAM_ERROR);

    // An empty slot can be selected, to capture into it, but not while the logo input is shown.
    FirstFailure result;
    const bool valid = store->GetValidSavedLogo(logo);
    const std::vector<eDest_tag> shown = LogoDestinations();
    for (const eDest_tag dest : shown) {
        result.Note(GetFPGA()->SetVideoOnVXPInputToBlack(dest, !valid));
        if (!valid)
            logo = kNoLogo;
    }

    ValidateBackgroundLogo(logo);
    settings->SetSelectedLogo(logo);
    if (logo != kNoLogo)
        result.Note(LOGO::SetFSReadAddr(logo));
    // A destination that shows the logo and did not take it is owed its set-up, whose recall shows the selection.
    for (const eDest_tag dest : shown)
        NoteSetup(dest, result.Status());
    return cmd->Reply(result.Status());
}

int InputManager::HandleLOGOSAVE(Command* cmd)
{
    const SystemSetting* settings = GetSystemSettings();
    if (HDCPDetected(settings->GetProgramInput()) ||
        (settings->IsPipMode() && HDCPDetected(settings->GetPreviewInput())))
        return cmd->Reply(eERR_NOT_ALLOWED);

    int logo = kNoLogo;
    if (!cmd->GetInt('l', logo, 1, kLogoCount))
        return cmd->Reply(eERR_CMD_PARAM_ERROR);

    const int status = GetLOGO()->SaveLogo(logo);
    GetMenuManagerIF()->SendProgressBarEvent(kProgressDone);
    return cmd->Reply(status);
}

int InputManager::HandleLOGODEL(Command* cmd)
{
    int logo = kNoLogo;
    if (!cmd->GetInt('l', logo, 1, kLogoCount))
        return cmd->Reply(eERR_CMD_PARAM_ERROR);
    return cmd->Reply(GetLOGO()->DeleteLogo(logo));
}

int InputManager::HandleLOGOSTAT(Command* cmd)
{
    int logo = kNoLogo;
    if (!cmd->GetInt('l', logo, kNoLogo, kLogoCount))
        return cmd->Reply(eERR_CMD_PARAM_ERROR);
    if (!cmd->IsQuery())
        return cmd->Reply(eERR_FAILED);

    const std::string text = logo == kNoLogo ? "" : GetLOGO()->GetFormatStatus(logo);
    return cmd->Reply(eSUCCESS, " -l %d -s \"%s\"", logo, text.c_str());
}

int InputManager::HandleLOGOLOAD(Command* cmd)
{
    LOGO* store = GetLOGO();
    GetLogoSettings()->LoadLogoSettingsFromXML();
    store->InvalidateLoadedLogos();
    store->ValidateLogoFiles();
    if (!store->AnyValidSavedLogos())
        return cmd->Reply(eERR_FAILED);

    const int status = store->LoadLogos();
    GetMenuManagerIF()->SendProgressBarEvent(kProgressDone);
    return cmd->Reply(status);
}
