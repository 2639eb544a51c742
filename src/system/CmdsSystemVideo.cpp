// The system commands for black, backgrounds, routing and the DVI connectors.

#include "system/CmdsSystem.h"

#include "Menu/client/MenuManagerIF.h"
#include "board/FPGA.h"
#include "board/UnitIdentity.h"
#include "board/hdcp.h"
#include "cmd/CommandForms.h"
#include "devices/GF9450.h"
#include "devices/Scaler.h"
#include "input/Input.h"
#include "input/InputManager.h"
#include "inputvideo/InputVideo.h"
#include "inputvideo/ResourceManager.h"
#include "output/OutputManager.h"
#include "output/logo.h"
#include "settings/SystemLimits.h"
#include "settings/SystemSetting.h"
#include "video/OutputConnectors.h"

#include <cstdio>

namespace {

constexpr int kAllDviInputs = 0;

constexpr ValueOption kConnectorOption = {'o', eProgramDVI, ePreviewAnalog};
constexpr ValueOption kBackgroundOption = {'b', ToInt(eBackground::Black), ToInt(eBackground::Custom)};
constexpr ValueOption kConfigOption = {'f', 1, kInputConfigCount};
constexpr ValueOption kPreviewSourceOption = {'s', ToInt(ePreviewSource::Preview), ToInt(ePreviewSource::Program)};
constexpr ValueOption kEqualizationOption = {'c', kCableEqLimits.min, kCableEqLimits.max};

bool IsLogoBackgroundAvailable()
{
    const int logo = GetSystemSettings()->GetSelectedLogo();
    return logo != kNoLogo && LOGO::LogoSelectionSaved(logo) && LOGO::LogoSelectionValid(logo);
}

void PrintPreviewRoute()
{
    printf("Preview input(%d) port (%d)\n", GetSystemSettings()->GetPreviewInput(),
           ToInt(GetResourceManager()->GetPreviewVXPPort()));
}

/// The DVI input or the output connector that an HDCP command names.
struct HdcpTarget {
    int status = eSUCCESS;
    char letter = 0;
    int number = 0;

    bool IsInput() const { return letter == 'i'; }
};

HdcpTarget ReadHdcpTarget(const Command* cmd)
{
    for (const ValueOption& option : {ValueOption{'i', kFirstDviInput, LastDviInput()}, kConnectorOption}) {
        if (!cmd->OptionPresent(option.letter))
            continue;
        const std::optional<int> number = option.Read(cmd);
        return number ? HdcpTarget{eSUCCESS, option.letter, *number} : HdcpTarget{eERR_FAILED};
    }
    return {eERR_CMD_PARAM_ERROR};
}

} // namespace

int CmdsSystem::HandleBLACK(Command* cmd)
{
    SystemSetting* settings = GetSystemSettings();
    if (cmd->IsQuery())
        return cmd->Reply(eSUCCESS, " -m%d --min0 --max1", settings->GetBlackMode());

    const std::optional<int> black = kOnOffOption.Read(cmd);
    if (!black)
        return cmd->Reply(eERR_FAILED);

    settings->SetBlackMode(*black);
    FirstFailure result;
    if (settings->GetAutoTakeMode()) {
        const int frames = m_outputs->SecondsToFrames(settings->GetTransitionTime());
        GetResourceManager()->SetBlackMode(*black);
        result.Note(GetFPGA()->FadeToBlackOnOutput(kProgramOutput, *black, frames, true));
        result.Note(m_inputs->UpdateBlackModeForMezzShowingProgram(*black));
    } else {
        // The next TAKE carries it to program.
        result.Note(m_inputs->UpdateBlackModeForMezzShowingPreview(*black));
    }
    return cmd->Reply(result.Status());
}

int CmdsSystem::HandleBACKGND(Command* cmd)
{
    const std::optional<int> connector = kConnectorOption.Read(cmd);
    if (!connector)
        return cmd->Reply(eERR_CMD_PARAM_ERROR);

    SystemSetting* settings = GetSystemSettings();
    const bool program = *connector <= eProgramAnalog;
    const bool offersBlackOnly = !program && (settings->IsPipMode() || !GetFPGA()->PreviewMezzInstalled());
    if (cmd->IsQuery()) {
        constexpr int kBlack = ToInt(eBackground::Black);
        if (offersBlackOnly)
            return ValueOption{'b', kBlack, kBlack}.Report(cmd, 'o', *connector, kBlack);
        const eBackground stored = program ? settings->GetPgmBackground() : settings->GetPvwBackground();
        return kBackgroundOption.Report(cmd, 'o', *connector, ToInt(stored));
    }

    const bool offersLogo = program && IsLogoBackgroundAvailable();
    if (cmd->IsListRequest()) {
        if (offersBlackOnly)
            return ReplyWithList(cmd, kBackgroundOption.min, {"Black"});
        return ReplyWithList(cmd, kBackgroundOption.min, {"Black", "Gray", offersLogo ? "Logo" : "", "Custom"});
    }

    const std::optional<int> value = kBackgroundOption.Read(cmd);
    if (!value || (*value == ToInt(eBackground::Logo) && !offersLogo))
        return cmd->Reply(eERR_CMD_PARAM_ERROR);

    if (!program && !GetFPGA()->PreviewMezzInstalled())
        return cmd->Reply(eSUCCESS); // as OSRC: nothing is kept for a preview output that the unit lacks

    const auto background = static_cast<eBackground>(*value);
    FirstFailure result;
    if (program) {
        settings->SetPgmBackground(background);
        result.Note(GetFPGA()->UpdateProgramBackgroundRectangles());
    } else {
        settings->SetPvwBackground(background);
    }
    if (Output* output = m_outputs->GetOutput(program ? kProgramOutput : kPreviewOutput))
        result.Note(output->SetBackground(background));
    // What the hardware did not take, the input monitor sets from the settings once it answers.
    return cmd->Reply(GetInputManager()->NoteBackground(program, result.Status()));
}

int CmdsSystem::HandleRBACKGND(Command* cmd)
{
    const auto [min, max] = kBackgroundColorLimits;
    SystemSetting* settings = GetSystemSettings();
    if (cmd->IsQuery()) {
        return cmd->Reply(eSUCCESS, " -r %d -g %d -b %d --min %d --max %d", settings->GetBackgroundRed(),
                          settings->GetBackgroundGreen(), settings->GetBackgroundBlue(), min, max);
    }

    settings->SetBackgroundRed(IntOption(cmd, 'r', min, max).value_or(settings->GetBackgroundRed()));
    settings->SetBackgroundGreen(IntOption(cmd, 'g', min, max).value_or(settings->GetBackgroundGreen()));
    settings->SetBackgroundBlue(IntOption(cmd, 'b', min, max).value_or(settings->GetBackgroundBlue()));

    InputManager* inputs = GetInputManager();
    FirstFailure result;
    if (settings->GetPgmBackground() == eBackground::Custom)
        result.Note(
            inputs->NoteBackground(true, m_outputs->GetOutput(kProgramOutput)->SetBackground(eBackground::Custom)));
    if (settings->GetPvwBackground() == eBackground::Custom && GetFPGA()->PreviewMezzInstalled())
        result.Note(
            inputs->NoteBackground(false, m_outputs->GetOutput(kPreviewOutput)->SetBackground(eBackground::Custom)));
    return cmd->Reply(result.Status());
}

int CmdsSystem::HandleIMAP(Command* cmd)
{
    const std::optional<int> number = IntOption(cmd, 'i', kFirstInput, kSdiInput);
    if (!number)
        return cmd->Reply(eERR_FAILED);
    if (cmd->IsQuery())
        return kConfigOption.Report(cmd, 'i', *number, GetSystemSettings()->GetInputMapNum(*number));

    const std::optional<int> config = kConfigOption.Read(cmd);
    if (!config)
        return cmd->Reply(eERR_CMD_PARAM_ERROR);

    Input* input = m_inputs->GetInput(*number);
    input->MapToConfig(*config);
    input->CheckForIMAPUpdate();
    return cmd->Reply(eSUCCESS);
}

int CmdsSystem::HandleOSRC(Command* cmd)
{
    SystemSetting* settings = GetSystemSettings();
    if (cmd->IsQuery())
        return kPreviewSourceOption.Report(cmd, ToInt(settings->GetPreviewSource()));
    if (cmd->IsListRequest()) {
        const bool offersProgram = settings->IsFullScreenMode() && GetFPGA()->PreviewMezzInstalled();
        return ReplyWithList(cmd, kPreviewSourceOption.min, {"Preview", offersProgram ? "Program" : ""});
    }

    const std::optional<int> value = kPreviewSourceOption.Read(cmd);
    if (!value)
        return cmd->Reply(eERR_CMD_PARAM_ERROR);
    if (!GetFPGA()->PreviewMezzInstalled())
        return cmd->Reply(eSUCCESS);

    // In the other modes HDCP would not blank protected program video on the preview output.
    const auto source = static_cast<ePreviewSource>(*value);
    if (source == ePreviewSource::Program && !settings->IsFullScreenMode())
        return cmd->Reply(eERR_NOT_APPLICABLE);

    return cmd->Reply(SwitchPreviewSource(source));
}

/// With the preview board fitted. What the board did not take is owed to the destination that it shows, or the black.
int CmdsSystem::SwitchPreviewSource(ePreviewSource source)
{
    const HDCPTransition transition({.previewShowsProgram = source == ePreviewSource::Program});
    GetSystemSettings()->SetPreviewSource(source);
    const int status = source == ePreviewSource::Program ? ShowProgramOnMezzanine() : ShowPreviewOnMezzanine();
    InputManager::UpdateHDCP(false);
    return status;
}

int CmdsSystem::ShowProgramOnMezzanine()
{
    printf("*** Setting mezz source to main VXP output\n");
    PrintPreviewRoute();

    FirstFailure result;
    result.Note(m_inputs->NoteMezzFeed(m_inputs->SetupMezzFeedFromProgram()));
    result.Note(m_inputs->UpdateBlackModeForMezzShowingProgram(GetResourceManager()->GetBlackMode()));
    return result.Status();
}

int CmdsSystem::ShowPreviewOnMezzanine()
{
    const eDest_tag dest = GetResourceManager()->GetPreviewVXPPort();
    const int input = GetSystemSettings()->GetPreviewInput();
    printf("*** Setting mezz source to VXP port %d\n", ToInt(dest));
    PrintPreviewRoute();

    FirstFailure result;
    result.Note(m_inputs->NoteSetup(dest, GetFPGA()->SetMezzSource(MezzSourceOf(dest))));
    if (InputVideo* video = m_inputs->GetInput(input)->GetInputVideo())
        result.Note(m_inputs->NoteSetup(dest, video->Route(dest, true)));
    result.Note(m_inputs->RefusalOf(dest, [&] { return m_inputs->SetupInput(input, dest, true); }));
    result.Note(m_inputs->UpdateBlackModeForMezzShowingPreview(GetSystemSettings()->GetBlackMode()));
    return result.Status();
}

int CmdsSystem::HandleHDCP(Command* cmd)
{
    const HdcpTarget target = ReadHdcpTarget(cmd);
    if (target.status != eSUCCESS)
        return cmd->Reply(target.status);

    SystemSetting* settings = GetSystemSettings();
    if (cmd->IsQuery()) {
        const bool on =
            target.IsInput() ? settings->GetHDCPInputMode(target.number) : settings->GetHDCPOutputMode(target.number);
        return kOnOffOption.Report(cmd, target.letter, target.number, on);
    }

    const std::optional<int> on = kOnOffOption.Read(cmd);
    if (!on)
        return cmd->Reply(eERR_CMD_PARAM_ERROR);
    if (!target.IsInput() && target.number > eProgramAnalog && !GetFPGA()->PreviewMezzInstalled())
        return cmd->Reply(eSUCCESS); // as OSRC: nothing is kept for a preview output that the unit lacks

    int status = eSUCCESS;
    if (target.IsInput()) {
        settings->SetHDCPInputMode(target.number, *on);
        status = GetFPGA()->SetHDCPInputMode(target.number, *on);
    } else {
        settings->SetHDCPOutputMode(target.number, *on);
        status = GetFPGA()->SetHDCPOutputMode(target.number, *on);
    }
    GetMenuManagerIF()->SendMenuRefreshEvent();
    return cmd->Reply(status);
}

int CmdsSystem::HandleHDCPSTAT(Command* cmd)
{
    if (cmd->IsListRequest())
        return ReplyWithList(cmd, 0, {"n/a", "OK"});

    const HdcpTarget target = ReadHdcpTarget(cmd);
    if (target.status != eSUCCESS)
        return cmd->Reply(target.status);
    if (!cmd->IsQuery())
        return cmd->Reply(eERR_CMD_PARAM_ERROR);

    const bool state = target.IsInput() ? HDCPDetected(target.number) : OutputHDCPCompliant(target.number);
    return kOnOffOption.Report(cmd, target.letter, target.number, state);
}

int CmdsSystem::HandleCBLEQ(Command* cmd)
{
    const std::optional<int> number = IntOption(cmd, 'i', kAllDviInputs, LastDviInput());
    if (!number)
        return cmd->Reply(eERR_NOT_APPLICABLE);
    const bool all = *number == kAllDviInputs;
    if (!all && !IsDviInput(*number))
        return cmd->Reply(eERR_CMD_PARAM_ERROR);

    const int first = all ? kFirstDviInput : *number;
    const int last = all ? LastDviInput() : *number;
    if (cmd->IsQuery())
        return kEqualizationOption.Report(cmd, 'i', *number, GetSystemSettings()->GetCblEq(first));

    const std::optional<int> level = kEqualizationOption.Read(cmd);
    if (!level)
        return cmd->Reply(eERR_CMD_PARAM_ERROR);

    int lastFailure = eSUCCESS;
    for (int input = first; input <= last; ++input) {
        GetSystemSettings()->SetCblEq(input, *level);
        if (const int status = GetFPGA()->SetDviInputEqualization(input, *level); status < 0)
            lastFailure = status;
    }
    return cmd->Reply(lastFailure);
}
