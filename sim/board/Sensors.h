#pragma once

#include "sim/Machine.h"
#include "sim/board/Registers.h"

namespace sim {

/// Adds the three temperature sensors and the request `temp`.
void AddSensors(Machine& machine, Registers& registers, VMutex& boardMutex);

} // namespace sim
