// Brings the unit up. The order matters throughout: most objects are made on first use, and their constructors drive
// the hardware.

#include "app/Application.h"

#include "Menu/MenuMgr.h"
#include "Menu/client/MenuManagerIF.h"
#include "board/EDID.h"
#include "board/FPGA.h"
#include "board/Gpio.h"
#include "board/TempMonitor.h"
#include "board/hdcp.h"
#include "cmd/CmdMgr.h"
#include "cmd/InterProcessUI.h"
#include "devices/GS2961.h"
#include "devices/GS2962.h"
#include "devices/Scaler.h"
#include "input/InputManager.h"
#include "inputvideo/InputSettingsIF.h"
#include "output/OutputManager.h"
#include "output/PipManager.h"
#include "output/logo.h"
#include "platform/Process.h"
#include "platform/VThread.h"
#include "settings/SystemSetting.h"
#include "system/CmdsDebug.h"
#include "system/CmdsSystem.h"
#include "system/FWUpdate_util.h"
#include "system/RemoteCtrl.h"
#include "system/UDPDiscMonitor.h"
#include "system/enet_util.h"
#include "util/Paths.h"
#include "util/SysPrint.h"
#include "video/VideoMisc.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>

namespace {

// How many seconds the menu gets to open its event socket, and to take the unlock event.
constexpr int kMenuSocketSeconds = 12;
constexpr int kMenuUnlockSeconds = 5;

/// What start-up itself owns, until the process ends.
struct Services {
    std::optional<CmdsDebug> debugCommands;
    std::optional<CmdsSystem> systemCommands;
    std::optional<TempMonitor> temperatureMonitor;
    std::optional<UDPDiscMonitor> discoveryResponder;
};

/// Repeats a request to the menu's thread until it succeeds or the time is up.
bool TryMenuFor(int seconds, const std::function<int()>& request)
{
    const RealClock::time_point deadline = RealClock::now() + std::chrono::seconds(seconds);
    while (request() != eSUCCESS) {
        if (RealClock::now() >= deadline)
            return false;
        Sleep(1s);
    }
    return true;
}

/// Runs a first use or a constructor. False, after a line in the log, when that throws.
bool Create(const char* name, const std::function<void()>& create)
{
    try {
        create();
        return true;
    } catch (tag_eSysErrors status) {
        ErrorPrintf(kLogGeneral, "Status %d\n", status);
    } catch (const std::exception& error) {
        ErrorPrintf(kLogGeneral, "%s\n", error.what());
    }
    ErrorPrintf(kLogGeneral, "%s init failed\n", name);
    return false;
}

/// The same for an object that the later steps cannot do without.
void Require(const char* name, const std::function<void()>& create)
{
    if (!Create(name, create))
        ExitProcess(EXIT_FAILURE);
}

void PrepareSystem()
{
    printf("\n\nStarting MXR Application\n");
    InitGPIO();
    SysInitEnet(); // the first use of the system settings, which brings the FPGAs up
    // A power cycle ends lockout and executive mode, whatever the file holds: the panel starts unlocked (below), and
    // so must the unit. The file keeps its value until the next SAVE.
    GetSystemSettings()->SetLockoutMode(eLockoutMode::Unlocked);
    InstallSigpipeHandler();
    CmdMutexInit();
    VerifyFileSystemPaths();
    // What power cuts left of writes. No load reads it, and no other thread saves yet.
    RemoveInterruptedWrites();
    DeleteInterruptedDescription();
}

void InitBoard()
{
    printf("Initializing FPGA\n");
    DebugPrintf(kLogStartup, "Initializing FPGA\n");
    const bool mezzanine = GetFPGA()->PreviewMezzInstalled();
    DebugPrintf(kLogGeneral, "*** Main Board Fab %d  Assy %d ***\n", GetBoardFab(), GetBoardAssy());

    DebugPrintf(kLogStartup, "Initializing main board scaler\n");
    if (!GetScaler(kMainVXP))
        ErrorPrintf(kLogStartup, "Failed to initialize main board scaler\n");
    if (mezzanine) {
        DebugPrintf(kLogStartup, "Initializing mezzanine scaler\n");
        if (!GetScaler(kMezzVXP))
            ErrorPrintf(kLogStartup, "Failed to initialize mezzanine scaler\n");
    }

    resetMainLPC2103(1);
    if (!GetGF9450(kMainVXP))
        ErrorPrintf(kLogGeneral, "GF9450 driver Main board init failed\n");
    if (mezzanine && !GetGF9450(kMezzVXP))
        ErrorPrintf(kLogGeneral, "GF9450 driver VXP Mezzanine init failed\n");
}

void CreateManagers(Services& services)
{
    // A program saved black shows no picture from the moment its output is set up: the start's TAKE carries the black.
    // A fade that the bus refuses is taken up by that TAKE's.
    if (GetSystemSettings()->GetBlackMode())
        GetFPGA()->FadeToBlackOnOutput(kProgramOutput, true, kCut, false);
    services.debugCommands.emplace();
    Require("InputManager driver", GetInputManager);
    GetGS2961();
    GetGS2962();
    Require("InputSettingsIF driver", GetInputSettingsIF);
    Require("OutputManager driver", GetOutputManager);
    for (const int number : {kProgramOutput, kPreviewOutput}) {
        if (Output* output = GetOutputManager()->GetOutput(number))
            output->InitOutput();
    }
    Require("PipManager driver", getPipManager);

    GetFPGA()->SetMXRUnitType();
    GetFPGA()->SetSystemName();
    Require("RemoteControl", GetRemoteControl);
}

void ApplyHdcpModes()
{
    FPGA* fpga = GetFPGA();
    const SystemSetting* settings = GetSystemSettings();
    fpga->SetHDCPEnable(true);
    for (int input = kFirstDviInput; input <= kLastDviInput; ++input)
        fpga->SetHDCPInputMode(input, settings->GetHDCPInputMode(input));
    for (const int output : {kProgramOutput, kPreviewOutput})
        fpga->SetHDCPOutputMode(output, settings->GetHDCPOutputMode(output));
}

void RegisterTable(CmdLUTBase* table, const char* name)
{
    if (GetCmdMgr()->RegisterLUT(table, table->GetStartNum(), table->GetEndNum()) < 0)
        ErrorPrintf(kLogGeneral, "Unable to register %s commands\r\n", name);
}

void RegisterCommandTables(Services& services)
{
    RegisterTable(&*services.debugCommands, "debug");
    RegisterTable(&services.systemCommands.emplace(GetInputManager(), GetOutputManager()), "system");
    RegisterTable(GetInputManager(), "input");
    RegisterTable(GetOutputManager(), "output");
    RegisterTable(getPipManager(), "PIP");
}

void OpenControlChannels(const std::vector<std::string>& menuOptions)
{
    VThread("menu", [menuOptions] { runMenuMgr(menuOptions); }).Detach();
    VThread("console", [] { CreateConsoleUI(GetCmdMgr()); }).Detach();
    VThread("debug", [] { CreateDebugUI(GetCmdMgr()); }).Detach();

    DebugPrintf(kLogGeneral, "Waiting for MenuManager Socket creation\n");
    if (!TryMenuFor(kMenuSocketSeconds, [] { return GetMenuManagerIF()->CheckSocket(); }))
        ErrorPrintf(kLogGeneral, "MenuManger Socket not created during Startup after %d tries\n", kMenuSocketSeconds);
}

void StartServices(Services& services)
{
    for (int input = kFirstDviInput; input <= kLastDviInput; ++input)
        GetFPGA()->SetDviInputEqualization(input, GetSystemSettings()->GetCblEq(input));

    // Without the command lock, which the menu needs to show the progress of the load.
    GetLOGO();

    // A show can go on without these two.
    Create("TempMonitor", [&] { services.temperatureMonitor.emplace(); });
    Create("UDPDiscMonitor", [&] { services.discoveryResponder.emplace(); });
}

void ShowStoredSources()
{
    // The channels are open, and their queries read what is replaced here.
    const CommandLock lock;

    // The logo behind the program may have been deleted since the settings were saved.
    GetInputManager()->ValidateBackgroundLogo(GetSystemSettings()->GetSelectedLogo());
    // The pictures come on air here, so the blanking must follow them from the first.
    GetHDCP()->SetInitializationComplete(true);
    GetInputManager()->setupInputBasedOnOutputDisplayMode();
}

void MarkInitializationComplete()
{
    // Held so that no command finds only some of these set.
    const CommandLock lock;
    GetCmdMgr()->SetInitializationComplete(true);
    GetInputManager()->SetInitializationComplete(true);
    GetRemoteControl()->SetInitializationComplete(true);
    for (int channel = 1; channel <= kEdidChannelCount; ++channel) {
        EDID* edid = GetEDIDPtr(channel);
        edid->SetInitializationComplete(true);
        // A source may read the memory from now on: a factory reset that it refused comes first, and the first use
        // of the channel after the flag writes it.
        if (edid->OwesFactoryImage())
            GetEDIDPtr(channel);
    }
}

/// Whatever lockout was saved: a power cycle is the way out of one.
void UnlockFrontPanel()
{
    if (!TryMenuFor(kMenuUnlockSeconds, [] { return GetMenuManagerIF()->SendLockoutEvent(PanelMode::Normal); }))
        ErrorPrintf(kLogGeneral, "During Startup, failed to unlock menu manager after %d tries\n", kMenuUnlockSeconds);
}

} // namespace

void RunApplication(const std::vector<std::string>& menuOptions)
{
    Services services;
    try {
        PrepareSystem();
        InitBoard();
        CreateManagers(services);
        ApplyHdcpModes();
        RegisterCommandTables(services);
        OpenControlChannels(menuOptions);
        StartServices(services);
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
