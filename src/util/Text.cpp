#include "util/Text.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

std::string StringPrintf(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::string text = StringVPrintf(format, arguments);
    va_end(arguments);
    return text;
}

std::string StringVPrintf(const char* format, va_list arguments)
{
    char buffer[256];
    va_list firstTry;
    va_copy(firstTry, arguments);
    const size_t length = std::max(vsnprintf(buffer, sizeof buffer, format, firstTry), 0);
    va_end(firstTry);
    if (length < sizeof buffer)
        return {buffer, length};

    std::string text(length, '\0');
    vsnprintf(text.data(), length + 1, format, arguments);
    return text;
}

namespace {

bool IsControlByte(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

} // namespace

std::string Printable(std::string text)
{
    std::ranges::replace_if(text, IsControlByte, '?');
    return text;
}

std::string EscapeControlBytes(std::string_view text)
{
    const size_t bodyStart = std::min(text.find_first_not_of("\r\n"), text.size());
    const size_t bodyEnd = std::max(text.find_last_not_of("\r\n") + 1, bodyStart);

    std::string escaped(text.substr(0, bodyStart));
    for (const char c : text.substr(bodyStart, bodyEnd - bodyStart)) {
        if (IsControlByte(c))
            escaped += StringPrintf("\\x%02X", static_cast<unsigned char>(c));
        else
            escaped += c;
    }
    return escaped.append(text.substr(bodyEnd));
}

std::vector<std::string> Split(std::string_view text, char separator)
{
    std::vector<std::string> pieces;
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find(separator, start), text.size());
        pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

template <typename T>
bool from_string(T& value, const std::string& text, std::ios_base& (*base)(std::ios_base&))
{
    std::istringstream stream(text);
    T number{};
    if (!(stream >> base >> number))
        return false;
    value = number;
    return true;
}

template <typename T>
std::string to_string(const T& value)
{
    std::ostringstream stream;
    stream << value;
    return stream.str();
}

template bool from_string(int&, const std::string&, std::ios_base& (*)(std::ios_base&));
template bool from_string(unsigned&, const std::string&, std::ios_base& (*)(std::ios_base&));
template bool from_string(float&, const std::string&, std::ios_base& (*)(std::ios_base&));
template std::string to_string(const int&);
template std::string to_string(const unsigned&);
template std::string to_string(const float&);
