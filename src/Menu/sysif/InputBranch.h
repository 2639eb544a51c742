#pragma once

// What the tables of the Input branch share.

#include "Menu/sysif/ItemRule.h"

namespace sysif {

bool IsAnalogRgb(const InputMirror& input);
bool IsNativeFill(const InputMirror& input);

/// For replies that name their input.
bool NamesAnInput(const Reply& reply);

/// A setting of the adjusted input: "COMMAND -i INPUT -?" and "COMMAND -i INPUT -LETTER VALUE".
ItemRule InputSetting(ItemRule row, const std::string& command, char letter, Needs needs = Needs::Nothing);

/// One that the unit reports with its limits.
ItemRule InputAdjustment(ItemRule row, const std::string& command, char letter, const std::string& settingSuffix = {});

/// A reading that gives the cell, after storing there a reported value that is in range. Another value is ignored or,
/// if `what` names it, makes the reading fail.
Hook ReadIntoCell(Range range, const char* what = nullptr);

/// Reads the fill mode again, which resets and recalls change.
void UpdateInputFillMode(UnitMirror& unit);

} // namespace sysif
