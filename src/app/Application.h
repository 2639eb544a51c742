#pragma once

#include <string>
#include <vector>

/// Brings the unit up on the installed platform; from then on its threads do the work. `menuOptions` go to the menu
/// manager (none on the unit). Ends the process when the unit cannot run.
[[noreturn]] void RunApplication(const std::vector<std::string>& menuOptions = {});
