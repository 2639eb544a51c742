#pragma once

// The fades of the display modes and their takes.

#include "common/VideoTypes.h"

#include <cstdint>
#include <optional>

/// The main video processor's layer of one window or of both.
int LayerOf(ePipSelect pip);

// These fade kProgramOutput, kPreviewOutput or kBothOutputs, and wait.
int FadeOutputsDown(int outputs, uint16_t frames);

/// Leaves a black program black: only BLACK, a TAKE that carries black mode or ISEL -b ends it.
int FadeOutputsUp(int outputs, uint16_t frames);

/// The black that a take carries to the program output: the black mode, where the program shows another.
std::optional<bool> BlackOfATake();
