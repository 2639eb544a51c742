#include "board/SystemReset.h"

#include "board/FPGA.h"
#include "board/Gpio.h"
#include "board/hdcp.h"
#include "platform/Process.h"
#include "util/Restart.h"
#include "util/SysPrint.h"

void SystemReset()
{
    PromiseRestart();
    GetHDCP()->Stop();
    GetFPGA()->SetHDCPEnable(false);
    resetMainLPC2103(0);
    GetFPGA()->PutFPGAsIntoReset();
    // Nothing may change the files or the hardware any more, so a unit that fails to reboot waits for a power cycle.
    if (RunProgram({{"reboot"}}) != 0)
        ErrorPrintf(kLogGeneral, "The reboot failed: the unit refuses every command until it is switched off\n");
}
