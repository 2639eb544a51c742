#include "Menu/engine/MenuExit.h"

#include "platform/Process.h"

void ExitAfterLogging(int status)
{
    Sleep(10s);
    ExitProcess(status);
}
