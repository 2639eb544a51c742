#pragma once

#include <string>
#include <vector>

namespace sim {

/// On the unit a power cut or a reboot ends every process. Here a power cut is SIGKILL, which the simulator cannot
/// notice, and a reboot replaces the process: the programs that the unit started, and whatever they started in turn,
/// would go on and write into the next start's files. So a keeper process watches this one. When it ends or replaces
/// itself, the keeper kills every process that carries this start's mark in its environment, empties the unit's /tmp,
/// which is in its memory, and only then lets the next start in the same root folder begin.
///
/// Call it before any thread exists and before the root folder is used. Throws std::runtime_error.
void StartProgramKeeper(const std::string& rootFolder);

/// The environment for the next start in this process, at a reboot: without the mark, which belongs to the programs of
/// this start alone. The kernel shows a process's first environment, and the keeper would take the next start, and
/// whatever that forks, for one of them.
std::vector<char*> EnvironmentForNextStart();

} // namespace sim
