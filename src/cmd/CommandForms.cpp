#include "cmd/CommandForms.h"

std::optional<int> IntOption(const Command* cmd, char letter, int min, int max)
{
    int value = 0;
    return cmd->GetInt(letter, value, min, max) ? std::optional(value) : std::nullopt;
}

std::optional<int> HexOption(const Command* cmd, char letter, int min, int max)
{
    int value = 0;
    return cmd->GetHex(letter, value, min, max) ? std::optional(value) : std::nullopt;
}

int ValueOption::Report(Command* cmd, int value) const
{
    return cmd->Reply(eSUCCESS, " -%c %d --min %d --max %d", letter, value, min, max);
}

int ValueOption::Report(Command* cmd, char targetLetter, int target, int value) const
{
    return cmd->Reply(eSUCCESS, " -%c %d -%c %d --min %d --max %d", targetLetter, target, letter, value, min, max);
}

int ReplyWithList(Command* cmd, int first, const std::vector<std::string_view>& choices)
{
    int number = first;
    for (const std::string_view choice : choices) {
        if (!choice.empty())
            cmd->SendListLine(number, choice);
        ++number;
    }
    return cmd->Reply(eSUCCESS);
}
