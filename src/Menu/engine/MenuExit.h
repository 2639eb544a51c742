#pragma once

/// Ends the process, 10 s from now so that the log has been written out by then.
[[noreturn]] void ExitAfterLogging(int status);
