#pragma once

#include "common/CmdLUTBase.h"
#include "common/CommandIds.h"
#include "util/GenericMUTEX.h"

enum class ePreviewSource;

class InputManager;
class OutputManager;

/// The table object of the system commands. Each handler sends its whole reply and returns the status in it. What they
/// set is live at once, and reaches the settings file only through SAVE.
class CmdsSystem : public CmdLUTBase {
public:
    CmdsSystem(InputManager* inputs, OutputManager* outputs) : m_inputs(inputs), m_outputs(outputs) {}

    int ProcessCmd(Command* cmd) override;
    int GetStartNum() const override { return eCMD_SYSTEM_FIRST; }
    int GetEndNum() const override { return eCMD_SYSTEM_LAST; }

private:
    // CmdsSystemNetwork.cpp: the Ethernet interface, the controller link and the serial port
    int HandleEMAC(Command* cmd);
    int HandleIP(Command* cmd);
    int HandleSUBNET(Command* cmd);
    int HandleGATEWAY(Command* cmd);
    int HandleDHCP(Command* cmd);
    int HandleUNITID(Command* cmd);
    int HandleCONMODE(Command* cmd);
    int HandleORVANEIP(Command* cmd);
    int HandleESTATUS(Command* cmd);
    int HandleSERIAL(Command* cmd);

    // CmdsSystemModes.cpp: operating modes and preferences
    int HandleTRNTIME(Command* cmd);
    int HandleAUTOSAVE(Command* cmd);
    int HandleAUTOCFG(Command* cmd);
    int HandleCONTEXT(Command* cmd);
    int HandleAUTOTAKE(Command* cmd);
    int HandleAUTOACQ(Command* cmd);
    int HandleLOCKOUT(Command* cmd);
    int HandleOUTMODE(Command* cmd);
    int handlePIPUNIT(Command* cmd);
    int HandleIADJ(Command* cmd);
    int HandleVFDBRT(Command* cmd);
    int HandleFANCTRL(Command* cmd);
    int HandleFPUPDATE(Command* cmd);
    void PutProgramInputOnPreview();

    // CmdsSystemVideo.cpp: backgrounds, routing and the DVI connectors
    int HandleBLACK(Command* cmd);
    int HandleBACKGND(Command* cmd);
    int HandleRBACKGND(Command* cmd);
    int HandleIMAP(Command* cmd);
    int HandleOSRC(Command* cmd);
    int HandleHDCP(Command* cmd);
    int HandleHDCPSTAT(Command* cmd);
    int HandleCBLEQ(Command* cmd);
    int SwitchPreviewSource(ePreviewSource source);
    int ShowProgramOnMezzanine();
    int ShowPreviewOnMezzanine();

    // CmdsSystemInfo.cpp: what the unit is
    int HandleHELP(Command* cmd);
    int HandleVER(Command* cmd);
    int HandleTEMP(Command* cmd);
    int HandleTECHNUM(Command* cmd);
    int HandleASSY(Command* cmd);
    int HandleSYSNAME(Command* cmd);

    // CmdsSystemService.cpp: saving, resetting and upgrading
    int HandleSAVE(Command* cmd);
    int HandleRESET(Command* cmd);
    int HandleFWCHECK(Command* cmd);
    int HandleFWUPDATE(Command* cmd);
    int HandleUSBUtil(Command* cmd);
    int FactoryReset(bool resetEdids); ///< every part, whatever fails; 0 or the first failure

    GenericMUTEX m_mutex{"CmdsSystem"};
    InputManager* m_inputs;
    OutputManager* m_outputs;
};
