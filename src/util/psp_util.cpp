#include "util/psp_util.h"

#include "platform/Platform.h"

void TimeDelay_us(uint16_t microseconds)
{
    GetPlatform().BusyWait(std::chrono::microseconds(microseconds));
}

void TimeDelay_ms(uint16_t milliseconds)
{
    GetPlatform().BusyWait(std::chrono::milliseconds(milliseconds));
}

void ResetCPU(tag_eCPUResetType)
{
}

uint32_t GetElapsedTime_ms()
{
    return 0;
}

uint32_t GetElapsedTime_us()
{
    return 0;
}
