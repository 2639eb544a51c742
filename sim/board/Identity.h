#pragma once

#include "sim/Machine.h"
#include "sim/board/Registers.h"

namespace sim {

/// Adds what tells the application which board it runs on: the strapping lines (with the reset line beside them), and
/// the FPGAs' versions, build times and option bits.
void AddIdentity(Machine& machine, Registers& registers);

} // namespace sim
