#pragma once

#include <string>

/// An element as a settings file has it.
inline std::string Tag(const std::string& name, const std::string& content)
{
    return "<" + name + ">" + content + "</" + name + ">";
}
