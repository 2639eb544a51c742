#pragma once

#include "support/Sandbox.h"

#include <string>
#include <vector>

/// What a command's help file says about its use.
struct CommandHelp {
    struct Option {
        std::string name;            ///< such as "-i" or "--list"
        std::string placeholder;     ///< such as "INPUT"; empty for an option without a value
        std::vector<double> numbers; ///< those that its description mentions
    };

    std::string name;
    std::vector<Option> options;
    std::string example;
};

/// For every command of the tables, from the files of a unit that has been started. Throws for a file that is missing
/// or lacks a section.
std::vector<CommandHelp> ReadCommandHelp(const Sandbox& unit);

/// The decimal numbers in a text. The dash in "1-9" is no sign.
std::vector<double> NumbersIn(const std::string& text);
