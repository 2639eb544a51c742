#pragma once

#include "common/SysErrors.h"

/// Prints a failure with its name on standard output, if `print` is set. Returns 0, or a positive `code` that it was
/// asked to print.
int ProcessSystemError(tag_eSysErrors code, bool print);
