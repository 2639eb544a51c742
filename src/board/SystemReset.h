#pragma once

/// Stops the video hardware and reboots the unit. The call may return before the process is ended.
void SystemReset();
