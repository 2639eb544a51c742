// The commands that choose what the inputs' EDIDs announce.

#include "input/InputManager.h"

#include "board/EDID.h"
#include "board/UnitIdentity.h"
#include "cmd/Command.h"
#include "cmd/CommandForms.h"
#include "input/Input.h"
#include "video/FormatOptions.h"

namespace {

constexpr int kAllEdids = 0;

/// The first DVI-I input answers for all.
const EDID* EdidToReport(int edid)
{
    return GetEDIDPtr(edid == kAllEdids ? kFirstDviInput : edid);
}

/// Changes one EDID, or all from `first` on whatever fails. Returns the last failure.
template <typename Change>
int ChangeEdids(int edid, int first, Change change)
{
    if (edid != kAllEdids)
        return change(edid);

    int lastFailure = eSUCCESS;
    for (int channel = first; channel <= LastDviInput(); ++channel) {
        if (const int status = change(channel); status < 0)
            lastFailure = status;
    }
    return lastFailure;
}

} // namespace

int InputManager::HandleEDID(Command* cmd)
{
    int edid = 0;
    if (!cmd->GetInt('i', edid, kAllEdids, LastDviInput()))
        return cmd->Reply(eERR_NOT_APPLICABLE);

    if (cmd->IsQuery()) {
        const EDID* reported = EdidToReport(edid);
        const VideoFormat* format = reported->IsMemoryKnown() ? reported->GetVideoFormat() : nullptr;
        return cmd->Reply(format ? eSUCCESS : eERR_FAILED, " -i %d -f \"%s\"", edid,
                          format ? format->FormatGetName() : "Invalid EDID");
    }
    if (cmd->IsListRequest())
        return HandleEDIDListRequest(cmd);

    const std::optional<std::string> name = GetFormatOption(*cmd);
    return cmd->Reply(name ? ProgramEDIDFormat(edid, *name) : eERR_CMD_PARAM_ERROR);
}

int InputManager::HandleEDIDListRequest(Command* cmd)
{
    return ReplyFormatList(cmd, kListEdid);
}

int InputManager::ProgramEDIDFormat(int edid, const std::string& name)
{
    return ChangeEdids(edid, kFirstInput, [&](int channel) { return Input::SetEDID(channel, name); });
}

int InputManager::HandleEDIDType(Command* cmd)
{
    constexpr ValueOption kTypeOption = {'t', ToInt(tag_eEdidInputType::Analog), ToInt(tag_eEdidInputType::Digital)};

    int edid = 0;
    if (!cmd->GetInt('i', edid, kAllEdids, LastDviInput()))
        return cmd->Reply(eERR_NOT_APPLICABLE);
    const bool switchable = edid == kAllEdids || IsDviInput(edid);

    if (cmd->IsQuery()) {
        const EDID* reported = EdidToReport(edid);
        if (!reported->IsMemoryKnown())
            return cmd->Reply(eERR_FAILED);
        return kTypeOption.Report(cmd, 'i', edid, ToInt(reported->GetEDIDType()));
    }
    if (cmd->IsListRequest())
        return ReplyWithList(cmd, kTypeOption.min, {"Analog", switchable ? "Digital" : ""});

    const std::optional<int> type = kTypeOption.Read(cmd);
    if (!type || !switchable)
        return cmd->Reply(eERR_CMD_PARAM_ERROR);
    return cmd->Reply(ChangeEdids(edid, kFirstDviInput, [&](int channel) {
        return GetInput(channel)->SetEDIDType(static_cast<tag_eEdidInputType>(*type));
    }));
}
