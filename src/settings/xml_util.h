#pragma once

// One value in one child element, as decimal text.

#include "settings/ticpp.h"

#include <cstdint>
#include <string>

// Each appends a last child to `parent`.
ticpp::Element AddElement(const ticpp::Node& parent, const std::string& name);
ticpp::Element AddElement(const ticpp::Node& parent, const std::string& name, const std::string& text);
ticpp::Element AddStringElement(const ticpp::Node& parent, const std::string& name, const std::string& text);
ticpp::Element AddIntElement(const ticpp::Node& parent, const std::string& name, int value);
ticpp::Element AddUnsignedElement(const ticpp::Node& parent, const std::string& name, unsigned value);
ticpp::Element AddFloatElement(const ticpp::Node& parent, const std::string& name, float value);

/// The shortest decimal text that reads back as the same float: a value that was computed, such as a percentage of
/// whole pixels, comes back from the file exactly. Values of a few digits keep the text that they always had.
std::string FloatText(float value);

/// The first child of that name. Throws ticpp::Exception when there is none.
ticpp::Element GetElement(const ticpp::Node& parent, const std::string& name);

// These throw ticpp::Exception, leaving `value` as it was, when the element is missing, empty or not a number.
// The narrow forms keep the number's low bits.
void GetStringElement(const ticpp::Node& parent, const std::string& name, std::string& value);
void GetIntElement(const ticpp::Node& parent, const std::string& name, int& value);
void GetUnsignedElement(const ticpp::Node& parent, const std::string& name, unsigned& value);
void GetFloatElement(const ticpp::Node& parent, const std::string& name, float& value);
void GetINT32Element(const ticpp::Node& parent, const std::string& name, int32_t& value);
void GetINT16Element(const ticpp::Node& parent, const std::string& name, int16_t& value);
void GetINT8Element(const ticpp::Node& parent, const std::string& name, int8_t& value);
void GetUINT32Element(const ticpp::Node& parent, const std::string& name, uint32_t& value);
void GetUINT16Element(const ticpp::Node& parent, const std::string& name, uint16_t& value);
void GetUINT8Element(const ticpp::Node& parent, const std::string& name, uint8_t& value);

// These give the fallback instead, with a note on standard output when the element is missing or empty.
void GetStringElement(const ticpp::Node& parent, const std::string& name, std::string& value,
                      const std::string& fallback);
void GetIntElement(const ticpp::Node& parent, const std::string& name, int& value, int fallback);
void GetUnsignedElement(const ticpp::Node& parent, const std::string& name, unsigned& value, unsigned fallback);
void GetFloatElement(const ticpp::Node& parent, const std::string& name, float& value, float fallback);
void GetINT32Element(const ticpp::Node& parent, const std::string& name, int32_t& value, int32_t fallback);
void GetINT16Element(const ticpp::Node& parent, const std::string& name, int16_t& value, int16_t fallback);
void GetINT8Element(const ticpp::Node& parent, const std::string& name, int8_t& value, int8_t fallback);
void GetUINT32Element(const ticpp::Node& parent, const std::string& name, uint32_t& value, uint32_t fallback);
void GetUINT16Element(const ticpp::Node& parent, const std::string& name, uint16_t& value, uint16_t fallback);
void GetUINT8Element(const ticpp::Node& parent, const std::string& name, uint8_t& value, uint8_t fallback);
