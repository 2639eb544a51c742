// The system commands for operating modes and preferences.

#include "system/CmdsSystem.h"

#include "Menu/client/MenuManagerIF.h"
#include "board/FPGA.h"
#include "cmd/CommandForms.h"
#include "input/InputManager.h"
#include "inputvideo/ResourceManager.h"
#include "output/PipManager.h"
#include "settings/SystemLimits.h"
#include "settings/SystemSetting.h"

namespace {

constexpr ValueOption kAutoAcquireOption = {'m', ToInt(eAutoAcquireMode::AllOff), ToInt(eAutoAcquireMode::PerInput)};
constexpr ValueOption kLockoutOption = {'m', ToInt(eLockoutMode::Unlocked), ToInt(eLockoutMode::Executive)};
constexpr ValueOption kDisplayModeOption = {'m', ToInt(eOutMode::FullScreen), ToInt(eOutMode::Matrix)};
constexpr ValueOption kPipUnitOption = {'m', ToInt(eUnitEnum::Percent), ToInt(eUnitEnum::Pixel)};
constexpr ValueOption kAdjustOption = {'p', ToInt(eAdjustSelect::Preview), ToInt(eAdjustSelect::Program)};
constexpr ValueOption kBrightnessOption = {'b', kDisplayBrightnessLimits.min, kDisplayBrightnessLimits.max};

/// The front panel marks its own requests: it has made the change already and needs no event.
bool IsFromFrontPanel(const Command* cmd)
{
    return cmd->OptionPresent('f');
}

} // namespace

void CmdsSystem::PutProgramInputOnPreview()
{
    const SystemSetting* settings = GetSystemSettings();
    if (settings->GetPreviewInput() != settings->GetProgramInput())
        m_inputs->SelectInput(settings->GetProgramInput());
}

int CmdsSystem::HandleTRNTIME(Command* cmd)
{
    if (cmd->IsQuery()) {
        return cmd->Reply(eSUCCESS, " -s %1.1f --min %1.2f --max %1.2f", GetSystemSettings()->GetTransitionTime(),
                          kTransitionTimeLimits.min, kTransitionTimeLimits.max);
    }

    float seconds = 0;
    if (!cmd->GetFloat('s', seconds, kTransitionTimeLimits.min, kTransitionTimeLimits.max))
        return cmd->Reply(eERR_CMD_PARAM_ERROR);
    GetSystemSettings()->SetTransitionTime(seconds);
    return cmd->Reply(eSUCCESS);
}

int CmdsSystem::HandleAUTOSAVE(Command* cmd)
{
    return ServeSetting(cmd, kOnOffOption, GetSystemSettings(), &SystemSetting::GetAutoSaveMode,
                        &SystemSetting::SetAutoSaveMode);
}

int CmdsSystem::HandleAUTOCFG(Command* cmd)
{
    return ServeSetting(cmd, kOnOffOption, GetSystemSettings(), &SystemSetting::GetAutoConfigMode,
                        &SystemSetting::SetAutoConfigMode);
}

int CmdsSystem::HandleCONTEXT(Command* cmd)
{
    return ServeSetting(cmd, kOnOffOption, GetSystemSettings(), &SystemSetting::GetContextMode,
                        &SystemSetting::SetContextMode);
}

int CmdsSystem::HandleAUTOTAKE(Command* cmd)
{
    SystemSetting* settings = GetSystemSettings();
    if (cmd->IsQuery())
        return kOnOffOption.Report(cmd, settings->GetAutoTakeMode());
    if (cmd->IsListRequest())
        return ReplyWithList(cmd, 0, {"Off", settings->IsPipMode() ? "" : "On"});

    const std::optional<int> on = kOnOffOption.Read(cmd);
    if (!on)
        return cmd->Reply(eERR_CMD_PARAM_ERROR);
    FirstFailure result;
    if (*on && settings->IsFullScreenMode())
        PutProgramInputOnPreview();
    if (*on) {
        // From now on BLACK acts at once, so its mode is what the program shows: a pended change waits for no TAKE
        // any more, and goes as a pended preview does. The preview output no longer shows it either.
        settings->SetBlackMode(GetResourceManager()->GetBlackMode());
        result.Note(m_inputs->UpdateBlackModeForMezzShowingPreview(settings->GetBlackMode()));
    }
    settings->SetAutoTakeMode(*on);
    GetMenuManagerIF()->SendMenuRefreshEvent();
    return cmd->Reply(result.Status());
}

int CmdsSystem::HandleAUTOACQ(Command* cmd)
{
    if (cmd->IsListRequest() && !cmd->IsQuery())
        return ReplyWithList(cmd, kAutoAcquireOption.min, {"AllOff", "All On", "Input"});
    return ServeSetting(cmd, kAutoAcquireOption, GetSystemSettings(), &SystemSetting::GetAutoAcquireMode,
                        &SystemSetting::SetAutoAcquireMode);
}

int CmdsSystem::HandleLOCKOUT(Command* cmd)
{
    SystemSetting* settings = GetSystemSettings();
    if (cmd->IsQuery())
        return kLockoutOption.Report(cmd, ToInt(settings->GetLockoutMode()));

    const std::optional<int> value = kLockoutOption.Read(cmd);
    if (!value)
        return cmd->Reply(eERR_CMD_PARAM_ERROR);
    const auto mode = static_cast<eLockoutMode>(*value);
    // The panel's lockout chord works in every display mode, and the unit must report what the panel shows.
    const bool panelLock = IsFromFrontPanel(cmd) && mode != eLockoutMode::Executive;
    if (!settings->IsFullScreenMode() && !panelLock)
        return cmd->Reply(eERR_NOT_APPLICABLE);

    // A mode that the panel has not taken is not the unit's either: the panel would not show it. So the panel is told
    // first, and a refusal leaves the preview as it was.
    if (!IsFromFrontPanel(cmd)) {
        if (const int status = GetMenuManagerIF()->SendLockoutEvent(static_cast<PanelMode>(*value)); status != eSUCCESS)
            return cmd->Reply(status);
    }
    if (mode == eLockoutMode::Executive)
        PutProgramInputOnPreview();
    settings->SetLockoutMode(mode);
    return cmd->Reply(eSUCCESS);
}

int CmdsSystem::HandleOUTMODE(Command* cmd)
{
    SystemSetting* settings = GetSystemSettings();
    const eOutMode previous = settings->GetOutputDisplayMode();
    const bool hasMatrix = GetFPGA()->PreviewMezzInstalled();
    if (cmd->IsQuery()) {
        ValueOption offered = kDisplayModeOption;
        offered.max = ToInt(hasMatrix ? eOutMode::Matrix : eOutMode::Pip);
        return offered.Report(cmd, ToInt(previous));
    }
    if (cmd->IsListRequest())
        return ReplyWithList(cmd, kDisplayModeOption.min, {"FullScreen", "PIP", hasMatrix ? "Matrix" : ""});

    const std::optional<int> value = kDisplayModeOption.Read(cmd);
    if (!value)
        return cmd->Reply(eERR_CMD_PARAM_ERROR);
    const auto mode = static_cast<eOutMode>(*value);
    if (mode == eOutMode::Matrix && !hasMatrix)
        return cmd->Reply(eERR_NOT_APPLICABLE);

    if (settings->IsExecutiveMode()) {
        settings->SetLockoutMode(eLockoutMode::Unlocked);
        GetMenuManagerIF()->SendLockoutEvent(PanelMode::Normal);
    }
    if (mode != eOutMode::FullScreen && settings->PreviewShowsProgram()) {
        if (hasMatrix)
            SwitchPreviewSource(ePreviewSource::Preview);
        else
            settings->SetPreviewSource(ePreviewSource::Preview);
    }
    if (mode == eOutMode::Pip)
        settings->SetAutoTakeMode(false);
    settings->SetOutputDisplayMode(mode);
    const int status = getPipManager()->setupOutputDisplayMode(mode, previous, true);
    GetMenuManagerIF()->SendMenuRefreshEvent();
    return cmd->Reply(status);
}

int CmdsSystem::handlePIPUNIT(Command* cmd)
{
    SystemSetting* settings = GetSystemSettings();
    if (cmd->IsQuery())
        return cmd->Reply(eSUCCESS, " -m%d", ToInt(settings->GetPipUnits()));
    if (cmd->IsListRequest())
        return ReplyWithList(cmd, kPipUnitOption.min, {"Percent", "Pixel"});

    const std::optional<int> unit = kPipUnitOption.Read(cmd);
    if (!unit)
        return cmd->Reply(eERR_FAILED);
    settings->SetPipUnits(static_cast<eUnitEnum>(*unit));
    InputManager::RefreshMenu();
    return cmd->Reply(eSUCCESS);
}

int CmdsSystem::HandleIADJ(Command* cmd)
{
    SystemSetting* settings = GetSystemSettings();
    if (cmd->IsQuery())
        return kAdjustOption.Report(cmd, ToInt(InputManager::GetAdjustedSide()));
    if (cmd->IsListRequest()) {
        if (settings->IsFullScreenMode())
            return ReplyWithList(cmd, kAdjustOption.min, {"Preview", "Program"});
        return ReplyWithList(cmd, kAdjustOption.min, {"PIP1", "PIP2"});
    }

    const std::optional<int> path = kAdjustOption.Read(cmd);
    if (!path)
        return cmd->Reply(eERR_CMD_PARAM_ERROR);
    settings->SetAdjustSelect(static_cast<eAdjustSelect>(*path));
    GetMenuManagerIF()->SendMenuRefreshEvent();
    return cmd->Reply(eSUCCESS);
}

int CmdsSystem::HandleVFDBRT(Command* cmd)
{
    if (cmd->IsQuery())
        return kBrightnessOption.Report(cmd, GetSystemSettings()->GetDisplayBrightness());

    const std::optional<int> level = kBrightnessOption.Read(cmd);
    if (!level)
        return cmd->Reply(eERR_CMD_PARAM_ERROR);
    GetSystemSettings()->SetDisplayBrightness(*level);
    if (!IsFromFrontPanel(cmd))
        GetMenuManagerIF()->SendDisplayBrightnessEvent(*level);
    return cmd->Reply(eSUCCESS);
}

int CmdsSystem::HandleFANCTRL(Command* cmd)
{
    using fanMode_t = SystemSetting::fanMode_t;

    int status = eERR_FAILED;
    if (int automatic = 0; cmd->GetInt('a', automatic)) {
        GetSystemSettings()->setFanControlMode(automatic ? fanMode_t::Automatic : fanMode_t::Manual);
        status = eSUCCESS;
    }
    if (int percent = 0; cmd->GetInt('s', percent)) {
        GetSystemSettings()->setManualFanSpeed(percent);
        status = GetFPGA()->setFanSpeed(percent);
    }
    return cmd->Reply(status);
}

int CmdsSystem::HandleFPUPDATE(Command* cmd)
{
    return cmd->Reply(GetMenuManagerIF()->SendMenuRefreshEvent());
}
