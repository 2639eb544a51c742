#pragma once

// The log's printers, usable from any thread and under any lock. They stamp the line with the time of day, add no line
// end, and echo the text on standard output. A control byte inside the text, which a quoted peer's text may bring, is
// kept as "\xNN": only the line breaks at its ends stay as they are.

#include "common/Compiler.h"

// Categories, passed on to the system's log.
constexpr unsigned kLogGeneral = 0x1;
constexpr unsigned kLogStartup = 0x2;
constexpr unsigned kLogTiming = 0x1000; ///< EDIDs and the video processor's output timing
constexpr unsigned kLogCalibration = 0x8000;
constexpr unsigned kLogAutoConfig = 0x10000000;
constexpr unsigned kLogSwitching = 0x80000000; ///< source selection, TAKE and acquisition

void DebugPrintf(unsigned mask, const char* format, ...) PRINTF_FORMAT(2, 3);
void WarningPrintf(unsigned mask, const char* format, ...) PRINTF_FORMAT(2, 3);
void ErrorPrintf(unsigned mask, const char* format, ...) PRINTF_FORMAT(2, 3);

/// Traces the controller link. Echoes only in controller-message mode.
void OMsgPrintf(unsigned mask, const char* format, ...) PRINTF_FORMAT(2, 3);

// The same in the category kLogGeneral.
void DebugPrintf(const char* format, ...) PRINTF_FORMAT(1, 2);
void ErrorPrintf(const char* format, ...) PRINTF_FORMAT(1, 2);
