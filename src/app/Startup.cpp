// Brings the unit up. The order matters throughout: most objects are made on first use, and their constructors drive
// the hardware.

#include "app/Application.h"

#include "board/FPGA.h"
#include "board/Gpio.h"
#include "cmd/CmdMgr.h"
#include "cmd/InterProcessUI.h"
#include "platform/Process.h"
#include "platform/VThread.h"
#include "util/Paths.h"
#include "util/SysPrint.h"

#include <cstdio>
#include <cstdlib>

namespace {

void PrepareSystem()
{
    printf("\n\nStarting MXR Application\n");
    InitGPIO();
    // TODO(system): SysInitEnet()
    InstallSigpipeHandler();
    CmdMutexInit();
    VerifyFileSystemPaths();
}

void InitBoard()
{
    printf("Initializing FPGA\n");
    DebugPrintf(kLogStartup, "Initializing FPGA\n");
    GetFPGA();
    DebugPrintf("*** Main Board Fab %d  Assy %d ***\n", GetBoardFab(), GetBoardAssy());
    // TODO(devices): the scalers, resetMainLPC2103(1), the video processors
}

void CreateManagers()
{
    // TODO(input): input manager, SDI chips, live settings, outputs, PIP manager
    GetFPGA()->SetMXRUnitType();
    GetFPGA()->SetSystemName();
    // TODO(system): GetRemoteControl()
}

void ApplyHdcpModes()
{
    // TODO(board): enable HDCP, apply the stored modes
}

void RegisterCommandTables()
{
    // TODO(system): engineering, system, input, output, PIP
}

void OpenControlChannels([[maybe_unused]] const std::vector<std::string>& menuOptions)
{
    // TODO(Menu): the menu manager's thread
    VThread("console", [] { CreateConsoleUI(GetCmdMgr()); }).Detach();
    VThread("debug", [] { CreateDebugUI(GetCmdMgr()); }).Detach();
    // TODO(Menu): wait for the menu's event socket
}

void StartServices()
{
    // TODO(board): cable equalisation
    // TODO(output): the logo store
    // TODO(board): the temperature monitor
    // TODO(system): the discovery responder
}

void ShowStoredSources()
{
    // The channels are open, and their queries read what is replaced here.
    const CommandLock lock;
    // TODO(input): setupInputBasedOnOutputDisplayMode()
}

void MarkInitializationComplete()
{
    GetCmdMgr()->SetInitializationComplete(true);
    // TODO(input): input manager, controller link, HDCP monitor, EDID channels
}

void UnlockFrontPanel()
{
    // TODO(Menu): the lockout event
}

} // namespace

void RunApplication(const std::vector<std::string>& menuOptions)
{
    try {
        PrepareSystem();
        InitBoard();
        CreateManagers();
        ApplyHdcpModes();
        RegisterCommandTables();
        OpenControlChannels(menuOptions);
        StartServices();
        ShowStoredSources();
        MarkInitializationComplete();
        UnlockFrontPanel();
    } catch (tag_eSysErrors status) {
        ErrorPrintf(kLogGeneral, "Start-up failed with status %d\n", status);
        ExitProcess(EXIT_FAILURE);
    } catch (const std::exception& error) {
        ErrorPrintf(kLogGeneral, "Start-up failed: %s\n", error.what());
        ExitProcess(EXIT_FAILURE);
    }

    for (;;)
        SleepRealTime(10000s);
}
