#pragma once

// The main board's strapping lines, and the reset line of its microcontroller.

/// What the three getters answer when a line cannot be read.
constexpr int kUnreadableStraps = 255;

/// Makes the fabrication and assembly lines inputs.
void InitGPIO();

/// 0 holds the LPC2103 in reset, anything else lets it run.
void resetMainLPC2103(int level);

int GetBoardFab();
int GetBoardAssy();
int GetBoardType();
