#include "cmd/Command.h"
#include "util/Log.h"

namespace {

constexpr int kLongestFileInterval = 60; // seconds

bool GetRing(const Command* cmd, int& ring)
{
    return cmd->GetInt('l', ring, 0, Log::RingCount - 1);
}

} // namespace

// The log is not registered with the command manager: the engineering table passes its four commands on.
int Log::GetStartNum() const
{
    return eCMD_LCLR;
}

int Log::GetEndNum() const
{
    return eCMD_LCLR;
}

int Log::ProcessCmd(Command* cmd)
{
    switch (cmd->GetCommand()) {
    case eCMD_LDMP:
        return cmd->Reply(HandleLDMP(cmd));
    case eCMD_LFEN:
        return cmd->Reply(HandleLFEN(cmd));
    case eCMD_LINT:
        return cmd->Reply(HandleLINT(cmd));
    case eCMD_LCLR:
        return cmd->Reply(HandleLCLR(cmd));
    default:
        return eERR_CMD_NOT_FOUND;
    }
}

int Log::HandleLDMP(Command* cmd)
{
    int ring = 0;
    if (!GetRing(cmd, ring))
        return eERR_CMD_PARAM_ERROR;
    cmd->SendString(GetText(static_cast<Ring>(ring)));
    return eSUCCESS;
}

int Log::HandleLFEN(Command* cmd)
{
    int ring = 0;
    int enabled = 0;
    if (!GetRing(cmd, ring) || !cmd->GetInt('m', enabled, 0, 1))
        return eERR_CMD_PARAM_ERROR;
    m_rings[ring].fileEnabled = enabled != 0;
    return eSUCCESS;
}

int Log::HandleLINT(Command* cmd)
{
    int seconds = 0;
    if (!cmd->GetInt('t', seconds, 1, kLongestFileInterval))
        return eERR_CMD_PARAM_ERROR;
    m_fileInterval = seconds;
    return eSUCCESS;
}

int Log::HandleLCLR(Command* cmd)
{
    int ring = 0;
    if (!GetRing(cmd, ring))
        return eERR_CMD_PARAM_ERROR;
    const MutexGuard guard(m_mutex);
    m_rings[ring].lines.fill({});
    return eSUCCESS;
}
