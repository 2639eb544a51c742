#pragma once

// Which model this is, for those who need nothing else of the board. Usable from any thread.

#include "common/VideoTypes.h"

#include <string>

/// Such as "MXR-502 3G".
std::string GetSystemName();

/// The small family: no inputs 7 and 8, no preview output.
bool IsMXR_30X();

constexpr int kLastDviInputOfSmallUnit = 6;

/// The last DVI-I input that this unit has.
int LastDviInput();

/// Whether a unit of the large family or of the small one has input `input`: the small family lacks inputs 7 and 8.
constexpr bool UnitFamilyHasInput(int input, bool large)
{
    return IsInputNumber(input) && (large || input <= kLastDviInputOfSmallUnit || input > kLastDviInput);
}

/// Whether this unit has input `input` (1-10).
bool UnitHasInput(int input);
