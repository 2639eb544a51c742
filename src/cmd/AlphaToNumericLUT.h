#pragma once

// The vocabulary of the command language: five tables of names, and the two listings made from them.

#include <span>
#include <string_view>

class Command;

struct tag_sAlphaToNumeric {
    enum Flags : unsigned {
        Listed = 1 << 0, ///< HELP shows it
        Query = 1 << 1,  ///< has a query form, and with "-?" never acts: that may run while the unit starts
        Binary = 1 << 2, ///< reads binary data that the stream brings behind its line
    };

    const char* name;
    int id;
    unsigned flags;
    const char* description;
};

struct CommandTable {
    const char* title;
    std::span<const tag_sAlphaToNumeric> rows;
};

/// In the order of the listings: engineering, system, input, PIP, output.
std::span<const CommandTable> GetCommandTables();

/// The row of an upper-case name, or null.
const tag_sAlphaToNumeric* FindCommand(std::string_view name);

/// The same for a line that is about to run: a name that is unknown is reported on standard output.
bool CmdFoundInLUT(std::string_view name, int* id);

bool HasQueryForm(int id);
bool ReadsBinaryData(int id);

/// The listings of HELP (for users) and KXTHELP (every row). The caller adds the status.
void opHelpCmd(Command* cmd);
void opKXTHelpCmd(Command* cmd);
