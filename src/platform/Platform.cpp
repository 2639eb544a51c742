#include "platform/Platform.h"

#include <cassert>

namespace {
Platform* s_platform = nullptr;
}

void InstallPlatform(Platform& platform)
{
    s_platform = &platform;
}

Platform& GetPlatform()
{
    assert(s_platform && "InstallPlatform() comes first");
    return *s_platform;
}
