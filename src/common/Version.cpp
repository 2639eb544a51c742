/*
 * Gives the time at which this source file itself was last compiled.
 */
#include "common/Version.h"

const char* GetBuildTime()
{
    return __DATE__ " " __TIME__;
}
