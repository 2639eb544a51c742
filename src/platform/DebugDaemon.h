#pragma once

// The way into the system's log (syslog on the unit). Neither call ever blocks.

#include "common/Compiler.h"

/// Names the program, with a literal, in the lines that follow.
void DebugRegister(const char* name);

/// `mask` is the line's category, `level` a LogLevel.
void DebugPrint(unsigned mask, int level, const char* format, ...) PRINTF_FORMAT(3, 4);
