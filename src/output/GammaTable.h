#pragma once

#include <array>
#include <cstdint>

/// The 10-bit output code of each 10-bit input code.
using GammaTable = std::array<uint16_t, 1024>;

/// A power curve with a linear toe; the identity for a gamma of 1. The gamma must be above 0.
GammaTable MakeGammaTable(float gamma);
