/*
 * Prints one fixed message to standard error for each exception type shown.
 */
#include "Menu/sysif/MenuSystem.h"

#include <cstdio>

void SysInterfaceException::show() const
{
    fputs("SysInterface Unknown Exception\n", stderr);
}

void SysInterfaceConnectException::show() const
{
    fputs("SysInterface Connect Exception\n", stderr);
}
