#pragma once

// The fades of the display modes and their takes.

#include "common/VideoTypes.h"

#include <cstdint>

/// The main video processor's layer of one window or of both.
int LayerOf(ePipSelect pip);

// These fade kProgramOutput, kPreviewOutput or kBothOutputs, and wait.
int FadeOutputsDown(int outputs, uint16_t frames);

/// Also ends a black program. The stored black mode stays, for the next full-screen TAKE.
int FadeOutputsUp(int outputs, uint16_t frames);
