#pragma once

#include <string>
#include <vector>

struct MenuContent;

/// The body of the menu manager's thread: menuMain() with the unit's own tree and system interface.
[[noreturn]] void runMenuMgr(const std::vector<std::string>& options);

/// Builds a menu, runs it until it ends or its display fails, and builds the next 2 s later.
///
///   -h HOST   "terminal", or the host of a remote display; without it, the front panel
///   -u        start unlocked
///   -q        no splash screens
///   -t        the front panel presses random keys
///   -m VALUE  ignored
///   -v        logs the version and ends the process, as an unknown option does
[[noreturn]] void menuMain(const std::vector<std::string>& options, const MenuContent& content);
