// The table of the input commands, and the commands that switch.

#include "input/InputManager.h"

#include "board/UnitIdentity.h"
#include "board/hdcp.h"
#include "cmd/Command.h"
#include "cmd/CommandForms.h"
#include "input/Input.h"
#include "inputvideo/InputSettingsIF.h"
#include "inputvideo/Measurement.h"
#include "inputvideo/ResourceManager.h"
#include "output/OutputManager.h"
#include "platform/Clock.h"
#include "settings/SystemSetting.h"
#include "util/Text.h"

namespace {

/// The option -f of ISEL and PREVIEW. Without it the input goes back to its mapped configuration, which the match of a
/// source to another saved one may have replaced.
void ChooseConfiguration(const Command& cmd, Input& input)
{
    const int number = input.GetInputNum();
    if (number == kLogoInput)
        return;

    int config = 0;
    cmd.GetInt('f', config, 1, kInputConfigCount, GetSystemSettings()->GetInputMapNum(number));
    input.MapToConfig(config);
}

/// The reply to the PROGRAM and PREVIEW queries.
int ReportSide(Command* cmd, const Input& input, tag_eDestStatus role, eDest_tag dest, bool black)
{
    const int number = input.GetInputNum();
    std::string fields = StringPrintf(" -i%d ", number);
    if (const auto booked = GetResourceManager()->GetDestsByStatus(number, role); !booked.empty()) {
        if (input.IsAnalog(GetInputSettingsIF()->GetType(dest)))
            fields += GetResourceManager()->GetPath(number, booked.front()) == ePath_tag::A ? "-a a " : "-a b ";
        fields += booked.front() == eDest_tag::A ? "-s a " : "-s b ";
    }
    if (black)
        fields += "-b ";
    if (number == kLogoInput)
        fields += "-l ";
    return cmd->Reply(eSUCCESS, "%s", fields.c_str());
}

} // namespace

int InputManager::ProcessCmd(Command* cmd)
{
    using Handler = int (InputManager::*)(Command*);
    static constexpr std::pair<int, Handler> kOwnCommands[] = {
        {eCMD_EDID, &InputManager::HandleEDID},         {eCMD_BLKVID, &InputManager::HandleBLKVID},
        {eCMD_TAKE, &InputManager::HandleTAKE},         {eCMD_ISEL, &InputManager::HandleISEL},
        {eCMD_ISTAT, &InputManager::HandleISTAT},       {eCMD_EDIDTYPE, &InputManager::HandleEDIDType},
        {eCMD_FREEZE, &InputManager::HandleFREEZE},     {eCMD_LOGOSEL, &InputManager::HandleLOGOSEL},
        {eCMD_LOGOSAVE, &InputManager::HandleLOGOSAVE}, {eCMD_LOGODEL, &InputManager::HandleLOGODEL},
        {eCMD_LOGOSTAT, &InputManager::HandleLOGOSTAT}, {eCMD_LOGOLOAD, &InputManager::HandleLOGOLOAD},
        {eCMD_IAUTOACQ, &InputManager::HandleIAUTOACQ}, {eCMD_PREVIEW, &InputManager::HandlePREVIEW},
        {eCMD_PROGRAM, &InputManager::HandlePROGRAM},   {eCMD_IDVISTAT, &InputManager::HandleIDVISTAT},
        {eCMD_ICDL, &InputManager::HandleICDL},
    };
    for (const auto& [id, handler] : kOwnCommands) {
        if (id == cmd->GetCommand())
            return (this->*handler)(cmd);
    }
    return ForwardToInput(cmd);
}

int InputManager::ForwardToInput(Command* cmd)
{
    if (cmd->GetCommand() == eCMD_IAUTOC) {
        const bool preview = GetAdjustedSide() == eAdjustSelect::Preview;
        return (preview ? GetPreviewInput() : GetProgramInput())->ProcessCmd(cmd);
    }

    int input = 0;
    const bool named = cmd->GetInt('i', input, kFirstInput, kSdiInput) && UnitHasInput(input);
    if (cmd->GetCommand() == eCMD_IAVAIL)
        return named ? GetInput(input)->ProcessCmd(cmd) : cmd->Reply(eERR_FAILED);
    return named ? GetInput(input)->ProcessCmd(cmd) : cmd->Reply(eERR_OUT_OF_RANGE);
}

int InputManager::HandleISEL(Command* cmd)
{
    constexpr Duration kAutoTakeDelay = 700ms;
    SystemSetting* settings = GetSystemSettings();
    if (cmd->IsQuery())
        return cmd->Reply(eSUCCESS, " -i%d", settings->GetProgramInput());

    int input = 0;
    if (!cmd->GetInt('i', input, kFirstInput, kInputCount) || !UnitHasInput(input) || !settings->IsFullScreenMode())
        return cmd->Reply(eERR_FAILED);
    if (input == settings->GetPreviewInput() && !cmd->OptionPresent('f'))
        return cmd->Reply(eERR_NOT_APPLICABLE);

    ChooseConfiguration(*cmd, *GetInput(input));
    FirstFailure result;
    result.Note(SelectInput(input));
    if (settings->TakesAutomatically()) {
        Sleep(kAutoTakeDelay);
        processTake();
    }
    if (cmd->OptionPresent('b')) {
        settings->SetBlackMode(false);
        UpdateBlackModeForMezzShowingPreview(false);
        processTake();
    }
    // A pattern that the bus kept on is owed its end.
    result.Note(GetOutputManager()->GetOutput(kProgramOutput)->SetTestPatternMode(0));
    RefreshMenu();
    return cmd->Reply(result.Status());
}

int InputManager::HandlePREVIEW(Command* cmd)
{
    const SystemSetting* settings = GetSystemSettings();
    if (cmd->IsQuery()) {
        return ReportSide(cmd, *GetPreviewInput(), tag_eDestStatus::Preview, GetResourceManager()->GetPreviewVXPPort(),
                          settings->GetBlackMode());
    }

    int input = 0;
    if (!cmd->GetInt('i', input, kFirstInput, kInputCount) || !UnitHasInput(input) || !settings->IsFullScreenMode())
        return cmd->Reply(eERR_FAILED);

    ChooseConfiguration(*cmd, *GetInput(input));
    const int status = SelectInput(input);
    if (cmd->OptionPresent('t'))
        processTake();
    RefreshMenu();
    return cmd->Reply(status);
}

int InputManager::HandlePROGRAM(Command* cmd)
{
    if (!cmd->IsQuery())
        return cmd->Reply(eERR_FAILED);
    const ResourceManager* resources = GetResourceManager();
    return ReportSide(cmd, *GetProgramInput(), tag_eDestStatus::Program, resources->GetProgramVXPPort(),
                      resources->GetBlackMode());
}

int InputManager::HandleTAKE(Command* cmd)
{
    constexpr int kMaxDelayMs = 100'000;
    if (int delayMs = 0; cmd->GetInt('t', delayMs, 0, kMaxDelayMs))
        Sleep(std::chrono::milliseconds(delayMs));

    // The selection has taken already; only the PIP windows always wait for a TAKE.
    const SystemSetting* settings = GetSystemSettings();
    if (settings->TakesAutomatically() && !settings->IsPipMode())
        return cmd->Reply(eSUCCESS);

    const int status = processTake();
    RefreshMenu();
    return cmd->Reply(status);
}

int InputManager::HandleBLKVID(Command* cmd)
{
    if (cmd->IsQuery())
        return cmd->Reply(eSUCCESS);
    int black = 0;
    if (!cmd->GetInt('m', black, 0, 1))
        return cmd->Reply(eERR_CMD_PARAM_ERROR);
    const int program = GetSystemSettings()->GetProgramInput();
    return cmd->Reply(black != 0 ? Black(program) : UnBlack(program));
}

int InputManager::HandleFREEZE(Command* cmd)
{
    const eDest_tag dest = GetResourceManager()->GetProgramVXPPort();
    if (cmd->IsQuery())
        return cmd->Reply(eSUCCESS, " -m %d  --min 0 --max 1", GetAskedFreezeMode(dest) ? 1 : 0);

    int freeze = 0;
    if (!cmd->GetInt('m', freeze, 0, 1))
        return cmd->Reply(eERR_CMD_PARAM_ERROR);
    if (!GetSystemSettings()->IsFullScreenMode())
        return cmd->Reply(eERR_NOT_APPLICABLE);
    if (freeze != 0 && HDCPDetected(GetSystemSettings()->GetProgramInput()))
        return cmd->Reply(eERR_NOT_ALLOWED);
    const int status = SetFreezeMode(freeze != 0, dest);
    RefreshMenu(); // for the FREEZE key's LED
    return cmd->Reply(status);
}

int InputManager::HandleISTAT(Command* cmd)
{
    int input = 0;
    int program = 0;
    if (!cmd->IsQuery() || !cmd->GetInt('i', input, kFirstInput, kInputCount) || !UnitHasInput(input) ||
        !cmd->GetInt('p', program, 0, 1))
        return cmd->Reply(eERR_FAILED);

    std::string type;
    std::string format;
    if (GetInput(input)->GetStatus(type, format, program != 0 ? tag_eDestStatus::Program : tag_eDestStatus::Preview) <
        0) {
        type.clear();
        format = kInvalidSignalText;
    }
    return cmd->Reply(eSUCCESS, " -t \"%s\" -f \"%s\"", type.c_str(), format.c_str());
}

int InputManager::HandleIDVISTAT(Command* cmd)
{
    if (!cmd->IsQuery())
        return cmd->Reply(eERR_FAILED);
    return cmd->Reply(eSUCCESS, " -i %d", LastDviInput() - kFirstDviInput + 1);
}

int InputManager::HandleIAUTOACQ(Command* cmd)
{
    int input = 0;
    if (!cmd->GetInt('i', input, kFirstInput, kSdiInput) || !UnitHasInput(input))
        return cmd->Reply(eERR_CMD_PARAM_ERROR);

    if (cmd->IsQuery()) {
        const eAutoAcquireMode system = GetSystemSettings()->GetAutoAcquireMode();
        if (system == eAutoAcquireMode::PerInput)
            return kOnOffOption.Report(cmd, 'i', input, GetInput(input)->GetInAutoAcquireMode());
        return ValueOption{'m', ToInt(system), ToInt(system)}.Report(cmd, 'i', input, ToInt(system));
    }

    int on = 0;
    if (!cmd->GetInt('m', on, 0, 1))
        return cmd->Reply(eERR_CMD_PARAM_ERROR);
    GetInput(input)->SetInAutoAcquireMode(on != 0);
    return cmd->Reply(eSUCCESS);
}
