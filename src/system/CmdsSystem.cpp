#include "system/CmdsSystem.h"

#include "cmd/Command.h"

int CmdsSystem::ProcessCmd(Command* cmd)
{
    static constexpr struct {
        int id;
        int (CmdsSystem::*handle)(Command*);
    } kHandlers[] = {
        {eCMD_SAVE, &CmdsSystem::HandleSAVE},         {eCMD_IP, &CmdsSystem::HandleIP},
        {eCMD_SUBNET, &CmdsSystem::HandleSUBNET},     {eCMD_DHCP, &CmdsSystem::HandleDHCP},
        {eCMD_GATEWAY, &CmdsSystem::HandleGATEWAY},   {eCMD_EMAC, &CmdsSystem::HandleEMAC},
        {eCMD_TRNTIME, &CmdsSystem::HandleTRNTIME},   {eCMD_AUTOSAVE, &CmdsSystem::HandleAUTOSAVE},
        {eCMD_AUTOCFG, &CmdsSystem::HandleAUTOCFG},   {eCMD_AUTOTAKE, &CmdsSystem::HandleAUTOTAKE},
        {eCMD_CONTEXT, &CmdsSystem::HandleCONTEXT},   {eCMD_RESET, &CmdsSystem::HandleRESET},
        {eCMD_VER, &CmdsSystem::HandleVER},           {eCMD_AUTOACQ, &CmdsSystem::HandleAUTOACQ},
        {eCMD_VFDBRT, &CmdsSystem::HandleVFDBRT},     {eCMD_HELP, &CmdsSystem::HandleHELP},
        {eCMD_LOCKOUT, &CmdsSystem::HandleLOCKOUT},   {eCMD_TEMP, &CmdsSystem::HandleTEMP},
        {eCMD_FANCTRL, &CmdsSystem::HandleFANCTRL},   {eCMD_FPUPDATE, &CmdsSystem::HandleFPUPDATE},
        {eCMD_SERIAL, &CmdsSystem::HandleSERIAL},     {eCMD_BLACK, &CmdsSystem::HandleBLACK},
        {eCMD_BACKGND, &CmdsSystem::HandleBACKGND},   {eCMD_RBACKGND, &CmdsSystem::HandleRBACKGND},
        {eCMD_TECHNUM, &CmdsSystem::HandleTECHNUM},   {eCMD_IMAP, &CmdsSystem::HandleIMAP},
        {eCMD_IADJ, &CmdsSystem::HandleIADJ},         {eCMD_OSRC, &CmdsSystem::HandleOSRC},
        {eCMD_ASSY, &CmdsSystem::HandleASSY},         {eCMD_HDCP, &CmdsSystem::HandleHDCP},
        {eCMD_HDCPSTAT, &CmdsSystem::HandleHDCPSTAT}, {eCMD_CBLEQ, &CmdsSystem::HandleCBLEQ},
        {eCMD_SYSNAME, &CmdsSystem::HandleSYSNAME},   {eCMD_FWCHECK, &CmdsSystem::HandleFWCHECK},
        {eCMD_FWUPDATE, &CmdsSystem::HandleFWUPDATE}, {eCMD_USBUTIL, &CmdsSystem::HandleUSBUtil},
        {eCMD_UNITID, &CmdsSystem::HandleUNITID},     {eCMD_CONMODE, &CmdsSystem::HandleCONMODE},
        {eCMD_ORVANEIP, &CmdsSystem::HandleORVANEIP}, {eCMD_ESTATUS, &CmdsSystem::HandleESTATUS},
        {eCMD_OUTMODE, &CmdsSystem::HandleOUTMODE},   {eCMD_PIPUNIT, &CmdsSystem::handlePIPUNIT},
    };

    MutexGuard lock(m_mutex);
    if (!lock)
        return eERR_MUTEX_GET;

    // An id without a handler gets no text at all.
    for (const auto& handler : kHandlers) {
        if (handler.id == cmd->GetCommand())
            (this->*handler.handle)(cmd);
    }
    return lock.Release() ? eSUCCESS : eERR_MUTEX_RELEASE;
}
