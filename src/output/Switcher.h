#pragma once

// What the outputs and the PIP manager both ask of the switcher as a whole.

/// Recomputes the HDCP blanking for the stored preview and program inputs.
void UpdateOutputBlanking();

/// Whether the preview output is set to repeat the program instead of showing the preview input.
bool PreviewShowsProgram();
