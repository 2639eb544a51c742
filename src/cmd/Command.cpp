#include "cmd/Command.h"

#include "cmd/UserInterfaceTx.h"
#include "util/Files.h"
#include "util/Options.h"
#include "util/Text.h"

#include <cstdio>

namespace {

template <typename T>
bool GetNumber(const Command& cmd, char letter, T& value, std::ios_base& (*base)(std::ios_base&))
{
    std::string text;
    return cmd.GetString(letter, text) && from_string(value, text, base);
}

template <typename T>
bool OrFallback(bool valid, T& value, T fallback)
{
    if (!valid)
        value = fallback;
    return true;
}

} // namespace

Command::Command(int id, std::vector<std::string> arguments, UserInterfaceTx* channel)
    : m_id(id), m_arguments(std::move(arguments)), m_channel(channel)
{
}

bool Command::IsQuery() const
{
    return Options(m_arguments).HasLongOnly("?");
}

bool Command::IsHelpRequest() const
{
    return Options(m_arguments).HasLong("help");
}

bool Command::IsListRequest() const
{
    return Options(m_arguments).HasLong("list");
}

bool Command::OptionPresent(char letter) const
{
    return Options(m_arguments).Has(letter);
}

bool Command::GetString(char letter, std::string& value) const
{
    const std::optional<std::string_view> text = Options(m_arguments).Value(letter);
    if (text)
        value = *text;
    return text.has_value();
}

bool Command::GetInt(char letter, int& value) const
{
    return GetNumber(*this, letter, value, std::dec);
}

bool Command::GetHex(char letter, int& value) const
{
    return GetNumber(*this, letter, value, std::hex);
}

bool Command::GetFloat(char letter, float& value) const
{
    return GetNumber(*this, letter, value, std::dec);
}

bool Command::GetInt(char letter, int& value, int min, int max) const
{
    return GetInt(letter, value) && value >= min && value <= max;
}

bool Command::GetHex(char letter, int& value, int min, int max) const
{
    return GetHex(letter, value) && value >= min && value <= max;
}

bool Command::GetFloat(char letter, float& value, float min, float max) const
{
    return GetFloat(letter, value) && value >= min && value <= max;
}

bool Command::GetInt(char letter, int& value, int min, int max, int fallback) const
{
    return OrFallback(GetInt(letter, value, min, max), value, fallback);
}

bool Command::GetHex(char letter, int& value, int min, int max, int fallback) const
{
    return OrFallback(GetHex(letter, value, min, max), value, fallback);
}

bool Command::GetFloat(char letter, float& value, float min, float max, float fallback) const
{
    return OrFallback(GetFloat(letter, value, min, max), value, fallback);
}

bool Command::GetInt(uint8_t position, int* value) const
{
    std::string text;
    return GetString(position, &text) && from_string(*value, text, std::dec);
}

bool Command::GetUINT32(uint8_t position, unsigned* value) const
{
    std::string text;
    return GetString(position, &text) && from_string(*value, text, std::dec);
}

bool Command::GetFloat(uint8_t position, float* value) const
{
    std::string text;
    return GetString(position, &text) && sscanf(text.c_str(), "%f", value) == 1;
}

bool Command::GetDouble(uint8_t position, double* value) const
{
    std::string text;
    return GetString(position, &text) && sscanf(text.c_str(), "%lf", value) == 1;
}

bool Command::GetString(uint8_t position, std::string* value) const
{
    if (position + 1u >= m_arguments.size())
        return false;
    *value = m_arguments[position + 1];
    return true;
}

int Command::Reply(int status)
{
    SendGenericResponse(status);
    return status;
}

int Command::Reply(int status, const char* fieldsFormat, ...)
{
    SendCommandName();
    va_list arguments;
    va_start(arguments, fieldsFormat);
    SendString(StringVPrintf(fieldsFormat, arguments));
    va_end(arguments);
    SendErrorCode(status);
    return status;
}

int Command::SendBinary(const char* data, size_t length)
{
    return SendString({data, length});
}

int Command::SendString(std::string_view text)
{
    return m_channel->TxData(text);
}

int Command::SendFormatted(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const std::string text = StringVPrintf(format, arguments);
    va_end(arguments);
    return SendString(text);
}

int Command::SendCommandName()
{
    return SendString(GetCommandStr());
}

int Command::SendErrorCode(int status)
{
    return SendFormatted(" -e %d\n", status);
}

int Command::SendGenericResponse(int status)
{
    SendCommandName();
    return SendErrorCode(status);
}

int Command::SendListLine(int number, std::string_view text)
{
    return SendFormatted("%d:\"%.*s\"\n", number, static_cast<int>(text.size()), text.data());
}

int Command::SendFile(const std::string& path)
{
    const std::optional<std::string> text = ReadFile(path);
    if (!text) {
        SendFormatted("File not found (%s)\n", path.c_str());
        return eERR_FAILED;
    }
    for (const std::string& line : Split(*text, '\n'))
        SendString(line + '\n');
    return eSUCCESS;
}

int Command::SendNamedFile(const std::string& folder, const std::string& name, const char* suffix)
{
    // A NUL would cut the suffix off.
    if (name.find('/') != std::string::npos || name.find('\0') != std::string::npos)
        return eERR_FAILED;
    return SendFile(folder + name + suffix);
}

void Command::Flush()
{
    m_channel->Flush();
}
