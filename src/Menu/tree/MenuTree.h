#pragma once

#include <memory>

class MenuNode;
class MenuSystem;

/// Builds the whole menu for the hardware that `system` reports, and returns its root: the first line of the status
/// screen, whose level below is the top level. The root owns every node.
std::unique_ptr<MenuNode> MenuBuildTree(const MenuSystem& system);
