#include "util/SysPrint.h"

#include "platform/Clock.h"
#include "util/Log.h"
#include "util/Text.h"

#include <cstdio>

namespace {

constexpr size_t kLongestLine = 255;

struct Printer {
    Log::Ring ring;
    char letter;
    const char* echoPrefix;
};

constexpr Printer kDebug{Log::Debug, 'D', "DebugPrintf"};
constexpr Printer kWarning{Log::Warning, 'W', "WarningPrintf"};
constexpr Printer kError{Log::Error, 'E', "ErrorPrintf"};
constexpr Printer kOMsg{Log::OMsg, 'M', "OMsgPrintf"};

/// A line that is cut still ends, or the next one would be glued to it.
std::string CutToFit(std::string line)
{
    if (line.size() > kLongestLine) {
        line.resize(kLongestLine);
        line.back() = '\n';
    }
    return line;
}

PRINTF_FORMAT(3, 0) void Print(const Printer& printer, unsigned mask, const char* format, va_list arguments)
{
    const TimeOfDay now = GetTimeOfDay();
    // Here every line of the log passes, whatever text from outside it quotes: LDMP sends the rings as they are.
    const std::string text = CutToFit(EscapeControlBytes(StringVPrintf(format, arguments)));
    GetLog()->AddToLog(printer.ring, mask,
                       CutToFit(StringPrintf("[%c:%02d:%02d:%02d.%03d]%s", printer.letter, now.hour, now.minute,
                                             now.second, now.millisecond, text.c_str())));
    if (printer.ring != Log::OMsg || GetLog()->GetOMsgEcho())
        printf("%s:%s", printer.echoPrefix, text.c_str());
}

} // namespace

// va_start works only in the variadic function itself.
#define PRINT(printer, mask)                                                                                           \
    va_list arguments;                                                                                                 \
    va_start(arguments, format);                                                                                       \
    Print(printer, mask, format, arguments);                                                                           \
    va_end(arguments)

void DebugPrintf(unsigned mask, const char* format, ...)
{
    PRINT(kDebug, mask);
}

void WarningPrintf(unsigned mask, const char* format, ...)
{
    PRINT(kWarning, mask);
}

void ErrorPrintf(unsigned mask, const char* format, ...)
{
    PRINT(kError, mask);
}

void OMsgPrintf(unsigned mask, const char* format, ...)
{
    PRINT(kOMsg, mask);
}

void DebugPrintf(const char* format, ...)
{
    PRINT(kDebug, kLogGeneral);
}

void ErrorPrintf(const char* format, ...)
{
    PRINT(kError, kLogGeneral);
}
