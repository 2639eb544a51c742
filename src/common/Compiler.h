#pragma once

/// Has the compiler check a printf-style function's arguments. Positions count from 1, `this` included.
#define PRINTF_FORMAT(formatPosition, firstArgument) __attribute__((format(printf, formatPosition, firstArgument)))
