#pragma once

// The forms of options and replies that many commands share.

#include "cmd/Command.h"

#include <optional>
#include <string_view>
#include <vector>

// An option's value. Nothing when it is missing, unreadable or outside min..max.
std::optional<int> IntOption(const Command* cmd, char letter, int min, int max);
std::optional<int> HexOption(const Command* cmd, char letter, int min, int max);

/// The option that carries a setting's value.
struct ValueOption {
    char letter;
    int min;
    int max;

    std::optional<int> Read(const Command* cmd) const { return IntOption(cmd, letter, min, max); }

    /// Answers a query: " -m 1 --min 0 --max 2".
    int Report(Command* cmd, int value) const;

    /// The same for the setting of one input or output: " -i 5 -m 1 --min 0 --max 2".
    int Report(Command* cmd, char targetLetter, int target, int value) const;
};

constexpr ValueOption kOnOffOption = {'m', 0, 1};

/// Answers --list with choices that are numbered from `first`. An empty text leaves its number out.
int ReplyWithList(Command* cmd, int first, const std::vector<std::string_view>& choices);

/// Serves a command that only reports and stores one value of `record`.
template <typename Record, typename Value>
int ServeSetting(Command* cmd, const ValueOption& option, Record* record, Value (Record::*get)() const,
                 void (Record::*set)(Value))
{
    if (cmd->IsQuery())
        return option.Report(cmd, static_cast<int>((record->*get)()));

    const std::optional<int> value = option.Read(cmd);
    if (!value)
        return cmd->Reply(eERR_CMD_PARAM_ERROR);
    (record->*set)(static_cast<Value>(*value));
    return cmd->Reply(eSUCCESS);
}
