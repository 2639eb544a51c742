#include "platform/DebugDaemon.h"

#include "platform/Platform.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace {
std::atomic<const char*> s_programName = "";
}

void DebugRegister(const char* name)
{
    s_programName = name;
}

void DebugPrint(unsigned mask, int level, const char* format, ...)
{
    char line[300];
    const int prefix = snprintf(line, sizeof line, "%08x ", mask);
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(line + prefix, sizeof line - prefix, format, arguments);
    va_end(arguments);
    GetPlatform().SystemLog(s_programName.load(), static_cast<LogLevel>(level), line);
}
