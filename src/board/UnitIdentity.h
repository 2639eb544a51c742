#pragma once

// Which model this is, for those who need nothing else of the board. Usable from any thread.

#include <string>

/// Such as "MXR-502 3G".
std::string GetSystemName();

/// The small family: no inputs 7 and 8, no preview output.
bool IsMXR_30X();

/// The last DVI-I input that this unit has.
int LastDviInput();
