#include "system/CmdsDebug.h"

#include "cmd/AlphaToNumericLUT.h"
#include "cmd/CommandForms.h"
#include "settings/SystemSetting.h"
#include "util/Log.h"
#include "util/SysPrint.h"

namespace {

// These two have no name, and are reached by their numbers.
constexpr int kVXPRId = 109;
constexpr int kVXPWId = 110;

int ReportLockFailure(int status)
{
    ErrorPrintf(kLogGeneral, "Mutex get failed - CmdsDebug::ProcessCmd\n");
    return status;
}

} // namespace

int CmdsDebug::ProcessCmd(Command* cmd)
{
    static constexpr struct {
        int id;
        int (*handle)(Command*);
    } kHandlers[] = {
        {eCMD_DT, DBDebugDT},
        {eCMD_MCS, DBDebugMCS},
        {eCMD_FRR, DBDebugFRR},
        {eCMD_FRW, DBDebugFRW},
        {eCMD_IR, DBDebugIR},
        {eCMD_IW, DBDebugIW},
        {eCMD_SPIR, DBDebugSPIR},
        {eCMD_SPIW, DBDebugSPIW},
        {kVXPRId, DBDebugVXPR},
        {kVXPWId, DBDebugVXPW},
        {eCMD_LDMP, HandleLogCommand},
        {eCMD_LFEN, HandleLogCommand},
        {eCMD_LINT, HandleLogCommand},
        {eCMD_LCLR, HandleLogCommand},
        {eCMD_KXTHELP, HandleKXTHELP},
        {eCMD_DIAG, HandleDIAG},
        {eCMD_DIAGD, HandleDIAGD},
        {eCMD_RGBCAL, HandleRGBCAL},
        {eCMD_YUVCAL, HandleYUVCAL},
        {eCMD_TESTFS, HandleTESTFS},
        {eCMD_CALMODE, HandleCALMODE},
        {eCMD_ITIMING, HandleITIMING},
        {eCMD_ICLIST, HandleICLIST},
        {eCMD_OMSG, HandleOMSG},
        {eCMD_KC_PROMPT, HandleOrvaneKC_DEBUG},
        {eCMD_DEBUG_PROMPT, HandleOrvaneKC_DEBUG},
    };

    MutexGuard lock(m_mutex);
    if (!lock)
        return ReportLockFailure(eERR_MUTEX_GET);

    int status = eSUCCESS; // an id without a handler gets no text at all
    for (const auto& handler : kHandlers) {
        if (handler.id == cmd->GetCommand())
            status = handler.handle(cmd);
    }
    return lock.Release() ? status : ReportLockFailure(eERR_MUTEX_RELEASE);
}

int CmdsDebug::HandleKXTHELP(Command* cmd)
{
    opKXTHelpCmd(cmd);
    return cmd->Reply(eSUCCESS);
}

int CmdsDebug::HandleOMSG(Command* cmd)
{
    return ServeSetting(cmd, kOnOffOption, GetSystemSettings(), &SystemSetting::GetOMsgMode,
                        &SystemSetting::SetOMsgMode);
}

// A prompt that arrives as a line is no error, and wants no answer.
int CmdsDebug::HandleOrvaneKC_DEBUG(Command*)
{
    return eSUCCESS;
}

int CmdsDebug::HandleLogCommand(Command* cmd)
{
    return GetLog()->ProcessCmd(cmd);
}
