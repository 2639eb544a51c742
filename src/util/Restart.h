#pragma once

// Once a command has answered, or is about to answer, that the unit restarts, the files are as the next start must find
// them and the hardware is being stopped. From then on nothing may change either: command lines are refused, and the
// threads that act by themselves (the input monitor, HDCP, the fan, the USB watcher) stand still until the end.

/// Irrevocable: the process ends with the restart.
void PromiseRestart();

/// From any thread.
bool RestartPromised();
