#pragma once

// Processor support: waits for chip drivers that must not give up the processor in the middle of a register sequence.

#include <cstdint>

void TimeDelay_us(uint16_t microseconds);
void TimeDelay_ms(uint16_t milliseconds);

// This board has no processor reset of its own (see SystemReset()) and keeps no tick count (see UnitTime()).
enum class tag_eCPUResetType { Soft, Hard };
void ResetCPU(tag_eCPUResetType type);
uint32_t GetElapsedTime_ms();
uint32_t GetElapsedTime_us();
