#include "app/Application.h"
#include "platform/LinuxPlatform.h"

#include <cstdio>

int main()
{
    setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    LinuxPlatform platform;
    InstallPlatform(platform);
    RunApplication();
}
