#include "Menu/sysif/KernelDate.h"

#include <cstring>
#include <ctime>

namespace sysif {
namespace {

constexpr size_t kMaxLineLength = 127;

/// `text` begins like "Tue Mar 21 10:15:00 PDT 2017".
bool ParseDate(const char* text, tm& date)
{
    const char* zone = strptime(text, "%a %b %d %H:%M:%S", &date);
    if (!zone)
        return false;
    zone += strspn(zone, " ");
    return strptime(zone + strcspn(zone, " "), " %Y", &date) != nullptr;
}

} // namespace

std::string KernelBuildDate(const std::string& version)
{
    std::string line = version.substr(0, kMaxLineLength);
    if (const size_t end = line.find('\n'); end != std::string::npos)
        line = line.substr(0, end) + ' ';

    for (const char* day : {" Mon ", " Tue ", " Wed ", " Thu ", " Fri ", " Sat ", " Sun "}) {
        const size_t place = line.find(day);
        if (place == std::string::npos)
            continue;

        tm date{};
        char text[kMaxLineLength + 1];
        if (ParseDate(&line[place + 1], date) && strftime(text, sizeof text, "%b %d %Y", &date) > 0)
            return text;
        return line;
    }
    return "Unknown";
}

} // namespace sysif
