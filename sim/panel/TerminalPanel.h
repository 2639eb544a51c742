#pragma once

// --panel terminal: the terminal shows the panel and nothing else.

#include "sim/Machine.h"

namespace sim {

/// Hands the terminal to the menu's display, and sends all that the process and its children print to DIR/stdout.txt.
/// The terminal is restored when the process exits or is interrupted. Throws std::runtime_error unless standard input
/// is a terminal.
void TakeTerminal(Machine& machine);

/// Restores the terminal and the standard descriptors, if they were taken. Safe in a signal handler.
void ReleaseTerminal();

} // namespace sim
