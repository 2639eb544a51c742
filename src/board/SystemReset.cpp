#include "board/SystemReset.h"

#include "board/FPGA.h"
#include "board/Gpio.h"
#include "platform/Process.h"

void SystemReset()
{
    GetFPGA()->SetHDCPEnable(false);
    resetMainLPC2103(0);
    GetFPGA()->PutFPGAsIntoReset();
    RunProgram({{"reboot"}});
}
