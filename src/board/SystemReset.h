#pragma once

/// Promises the restart (util/Restart.h), stops the video hardware and reboots the unit. The call may return before the
/// process is ended. The caller holds the command lock.
void SystemReset();
