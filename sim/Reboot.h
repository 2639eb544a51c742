#pragma once

#include "sim/Machine.h"

namespace sim {

/// Adds the program `reboot`. It returns, as the real one does; a moment later the process replaces itself with a new
/// start of `commandLine`, which closes every connection, ends every program that the unit started (ProgramKeeper.h)
/// and resets every model.
void AddReboot(Machine& machine, std::vector<std::string> commandLine);

} // namespace sim
