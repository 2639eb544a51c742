#pragma once

class Display;
class MenuSystem;

/// Sets all LEDs from the unit's state: program lit and preview flashing, the PIP windows, and freeze. A query that
/// fails costs only its own LEDs. `showPreview` is false when a source key goes straight to program.
///
/// Returns false when the program and preview sources could not be read.
bool UpdateLeds(Display& display, MenuSystem& system, bool showPreview);
