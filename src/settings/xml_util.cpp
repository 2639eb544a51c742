#include "settings/xml_util.h"

#include "util/Text.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace {

/// Reads a number as `Stored` and narrows it to the caller's type.
template <typename Stored, typename T>
void GetNumber(const ticpp::Node& parent, const std::string& name, T& value)
{
    Stored number;
    if (!from_string(number, GetElement(parent, name).GetText(), std::dec))
        throw ticpp::Exception("Convert from string failed\n");
    value = static_cast<T>(number);
}

template <typename Stored, typename T>
void GetNumber(const ticpp::Node& parent, const std::string& name, T& value, T fallback)
{
    Stored number = fallback;
    try {
        from_string(number, GetElement(parent, name).GetText(), std::dec);
    } catch (const ticpp::Exception&) {
        if constexpr (std::is_floating_point_v<T>)
            printf("%s missing, returning %f\n", name.c_str(), fallback);
        else
            printf("%s missing, returning %d\n", name.c_str(), static_cast<int>(fallback));
    }
    value = static_cast<T>(number);
}

} // namespace

ticpp::Element AddElement(const ticpp::Node& parent, const std::string& name)
{
    return parent.AppendElement(name);
}

ticpp::Element AddElement(const ticpp::Node& parent, const std::string& name, const std::string& text)
{
    const ticpp::Element element = parent.AppendElement(name);
    element.AppendText(text);
    return element;
}

ticpp::Element AddStringElement(const ticpp::Node& parent, const std::string& name, const std::string& text)
{
    return AddElement(parent, name, text);
}

ticpp::Element AddIntElement(const ticpp::Node& parent, const std::string& name, int value)
{
    return AddElement(parent, name, to_string(value));
}

ticpp::Element AddUnsignedElement(const ticpp::Node& parent, const std::string& name, unsigned value)
{
    return AddElement(parent, name, to_string(value));
}

ticpp::Element AddFloatElement(const ticpp::Node& parent, const std::string& name, float value)
{
    return AddElement(parent, name, FloatText(value));
}

std::string FloatText(float value)
{
    std::array<char, 32> text{};
    const std::to_chars_result end = std::to_chars(text.data(), text.data() + text.size(), value);
    return {text.data(), end.ptr};
}

ticpp::Element GetElement(const ticpp::Node& parent, const std::string& name)
{
    return parent.FirstChildElement(name);
}

void GetStringElement(const ticpp::Node& parent, const std::string& name, std::string& value)
{
    value = GetElement(parent, name).GetText();
}

void GetStringElement(const ticpp::Node& parent, const std::string& name, std::string& value,
                      const std::string& fallback)
{
    try {
        GetStringElement(parent, name, value);
    } catch (const ticpp::Exception&) {
        printf("%s missing, returning %s\n", name.c_str(), fallback.c_str());
        value = fallback;
    }
}

void GetIntElement(const ticpp::Node& parent, const std::string& name, int& value)
{
    GetNumber<int>(parent, name, value);
}

void GetIntElement(const ticpp::Node& parent, const std::string& name, int& value, int fallback)
{
    GetNumber<int>(parent, name, value, fallback);
}

void GetUnsignedElement(const ticpp::Node& parent, const std::string& name, unsigned& value)
{
    GetNumber<unsigned>(parent, name, value);
}

void GetUnsignedElement(const ticpp::Node& parent, const std::string& name, unsigned& value, unsigned fallback)
{
    GetNumber<unsigned>(parent, name, value, fallback);
}

void GetFloatElement(const ticpp::Node& parent, const std::string& name, float& value)
{
    GetNumber<float>(parent, name, value);
}

void GetFloatElement(const ticpp::Node& parent, const std::string& name, float& value, float fallback)
{
    GetNumber<float>(parent, name, value, fallback);
}

void GetINT32Element(const ticpp::Node& parent, const std::string& name, int32_t& value)
{
    GetNumber<int>(parent, name, value);
}

void GetINT32Element(const ticpp::Node& parent, const std::string& name, int32_t& value, int32_t fallback)
{
    GetNumber<int>(parent, name, value, fallback);
}

void GetINT16Element(const ticpp::Node& parent, const std::string& name, int16_t& value)
{
    GetNumber<int>(parent, name, value);
}

void GetINT16Element(const ticpp::Node& parent, const std::string& name, int16_t& value, int16_t fallback)
{
    GetNumber<int>(parent, name, value, fallback);
}

void GetINT8Element(const ticpp::Node& parent, const std::string& name, int8_t& value)
{
    GetNumber<int>(parent, name, value);
}

void GetINT8Element(const ticpp::Node& parent, const std::string& name, int8_t& value, int8_t fallback)
{
    GetNumber<int>(parent, name, value, fallback);
}

void GetUINT32Element(const ticpp::Node& parent, const std::string& name, uint32_t& value)
{
    GetNumber<unsigned>(parent, name, value);
}

void GetUINT32Element(const ticpp::Node& parent, const std::string& name, uint32_t& value, uint32_t fallback)
{
    GetNumber<unsigned>(parent, name, value, fallback);
}

void GetUINT16Element(const ticpp::Node& parent, const std::string& name, uint16_t& value)
{
    GetNumber<unsigned>(parent, name, value);
}

void GetUINT16Element(const ticpp::Node& parent, const std::string& name, uint16_t& value, uint16_t fallback)
{
    GetNumber<unsigned>(parent, name, value, fallback);
}

void GetUINT8Element(const ticpp::Node& parent, const std::string& name, uint8_t& value)
{
    GetNumber<unsigned>(parent, name, value);
}

void GetUINT8Element(const ticpp::Node& parent, const std::string& name, uint8_t& value, uint8_t fallback)
{
    GetNumber<unsigned>(parent, name, value, fallback);
}
