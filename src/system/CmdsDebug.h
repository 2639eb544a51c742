#pragma once

#include "common/CmdLUTBase.h"
#include "common/CommandIds.h"
#include "util/GenericMUTEX.h"

/// The table object of the engineering commands. Each handler sends its whole reply and returns the status in it.
class CmdsDebug : public CmdLUTBase {
public:
    int ProcessCmd(Command* cmd) override;
    int GetStartNum() const override { return eCMD_DEBUG_FIRST; }
    int GetEndNum() const override { return eCMD_DEBUG_LAST; }

private:
    // CmdsDebug.cpp
    static int HandleKXTHELP(Command* cmd);
    static int HandleOMSG(Command* cmd);
    static int HandleOrvaneKC_DEBUG(Command* cmd);
    static int HandleLogCommand(Command* cmd);

    // CmdsDebugDiag.cpp: the self-tests
    static int HandleDIAG(Command* cmd);
    static int HandleDIAGD(Command* cmd);
    static int HandleTESTFS(Command* cmd);

    // CmdsDebugRegisters.cpp: raw access to the chips
    static int DBDebugFRR(Command* cmd);
    static int DBDebugFRW(Command* cmd);
    static int DBDebugIR(Command* cmd);
    static int DBDebugIW(Command* cmd);
    static int DBDebugSPIR(Command* cmd);
    static int DBDebugSPIW(Command* cmd);
    static int DBDebugVXPR(Command* cmd);
    static int DBDebugVXPW(Command* cmd);

    // CmdsDebugProbes.cpp: one-off experiments and reports
    static int DBDebugDT(Command* cmd);
    static int DBDebugMCS(Command* cmd);

    // CmdsDebugInputs.cpp: calibration, measurement and the saved configurations
    static int HandleRGBCAL(Command* cmd);
    static int HandleYUVCAL(Command* cmd);
    static int HandleCALMODE(Command* cmd);
    static int HandleITIMING(Command* cmd);
    static int HandleICLIST(Command* cmd);

    GenericMUTEX m_mutex{"CmdsDebug"};
};
