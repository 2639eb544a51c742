#pragma once

// How commands name and list the standard formats.

#include <cstdint>
#include <optional>
#include <string>

class Command;

/// The format whose row -n gives or, without a row number of the table, whose name -f gives. Never the placeholder.
std::optional<std::string> GetFormatOption(const Command& cmd);

/// The whole reply to --list: the rows that are in any of the lists of `mask`, each with the number that -n takes.
int ReplyFormatList(Command* cmd, uint16_t mask);
