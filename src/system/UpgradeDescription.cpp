#include "system/UpgradeDescription.h"

#include "util/SysPrint.h"
#include "util/Text.h"

#include <algorithm>
#include <charconv>
#include <strings.h>

namespace {

constexpr size_t kMaxLinkLength = 200;

bool IsPlainUrl(const std::string& link)
{
    const auto isPlain = [](char c) { return c > ' ' && c <= '~' && c != '\'' && c != '\\'; };
    const auto hasScheme = [&link](std::string_view scheme) {
        return link.size() > scheme.size() && strncasecmp(link.c_str(), scheme.data(), scheme.size()) == 0;
    };
    return std::ranges::all_of(link, isPlain) && (hasScheme("http://") || hasScheme("https://") || hasScheme("ftp://"));
}

} // namespace

FirmwareVersion FirmwareVersion::Parse(std::string_view text)
{
    const char* position = text.data() + std::min(text.find_first_of("0123456789"), text.size());
    const char* const end = text.data() + text.size();

    FirmwareVersion version;
    for (int* number : {&version.majorNumber, &version.minorNumber, &version.patchNumber}) {
        const std::from_chars_result read = std::from_chars(position, end, *number);
        if (read.ec != std::errc() || read.ptr == end || *read.ptr != '.')
            break;
        position = read.ptr + 1;
    }
    return version;
}

std::string FirmwareVersion::Text() const
{
    return StringPrintf("%d.%d.%d", majorNumber, minorNumber, patchNumber);
}

UpgradeDescription::UpgradeDescription(std::string_view content)
    : m_text(content.substr(0, std::min(content.find('\0'), kExaminedSize)))
{
}

std::optional<std::string_view> UpgradeDescription::From(const char* key) const
{
    const size_t position = m_text.find(key);
    if (position == std::string::npos) {
        ErrorPrintf(kLogGeneral, "Did not find text %s\r\n", key);
        return std::nullopt;
    }
    return std::string_view(m_text).substr(position);
}

std::optional<FirmwareVersion> UpgradeDescription::AvailableVersion() const
{
    const std::optional<std::string_view> text = From("available_version");
    if (!text)
        return std::nullopt;
    return FirmwareVersion::Parse(*text);
}

std::optional<std::string> UpgradeDescription::Link() const
{
    const std::optional<std::string_view> text = From("link");
    const size_t openingQuote = text ? text->find('"', std::string_view("link\":").size()) : std::string_view::npos;
    if (openingQuote == std::string_view::npos)
        return std::nullopt;

    const std::string_view value = text->substr(openingQuote + 1);
    const std::string link(value.substr(0, std::min(value.find('"'), kMaxLinkLength)));
    if (!IsPlainUrl(link))
        return std::nullopt;
    return link;
}
