/*
 * Turns the help files of a started unit into records of options and examples. For each row of the
 * command tables one file is read through the sandbox and cut into sections by its headings, and
 * every option line is split into words and numbers. An absent section throws, so no half-filled
 * record gets out.
 */
#include "support/CommandHelp.h"

#include "cmd/AlphaToNumericLUT.h"
#include "util/Text.h"

#include <cctype>
#include <charconv>
#include <stdexcept>

namespace {

/// The indented lines below a heading, without their first two blanks.
std::vector<std::string> Section(const std::string& name, const std::string& text, const std::string& heading)
{
    std::vector<std::string> lines;
    // The heading must fill a line of its own behind a line break. The 3 skips that break, the
    // colon and the break after it.
    if (const size_t start = text.find('\n' + heading + ":\n"); start != std::string::npos) {
        for (const std::string& line : Split(text.substr(start + heading.size() + 3), '\n')) {
            if (!line.starts_with("  "))
                break;
            lines.push_back(line.substr(2));
        }
    }
    // An empty section counts as absent, which also keeps front() in Parse valid.
    if (lines.empty())
        throw std::runtime_error("the help for " + name + " lacks the section " + heading);
    return lines;
}

/// From a line such as "-i INPUT   1-9".
CommandHelp::Option ParseOption(const std::string& line)
{
    const std::vector<std::string> words = Split(line, ' ');
    return {.name = words.at(0), .placeholder = words.at(1), .numbers = NumbersIn(line)};
}

CommandHelp Parse(const std::string& name, const std::string& text)
{
    CommandHelp help = {.name = name, .example = Section(name, text, "Example").front()};
    for (const std::string& line : Section(name, text, "Options")) {
        // Lines that do not begin with a dash are passed over, and so are the numbers in them.
        if (line.starts_with('-'))
            help.options.push_back(ParseOption(line));
    }
    return help;
}

} // namespace

std::vector<CommandHelp> ReadCommandHelp(const Sandbox& unit)
{
    std::vector<CommandHelp> commands;
    for (const CommandTable& table : GetCommandTables()) {
        for (const tag_sAlphaToNumeric& row : table.rows)
            commands.push_back(Parse(row.name, unit.FileText(StringPrintf("/var/mxr/help/%s.help", row.name))));
    }
    return commands;
}

std::vector<double> NumbersIn(const std::string& text)
{
    std::vector<double> numbers;
    const char* const end = text.data() + text.size();
    for (const char* next = text.data(); next != end;) {
        double number = 0;
        // A dash is a sign only behind a blank: "1-9" gives 1 and 9, " -5" gives -5. Fixed format
        // takes no exponent, so "2e3" gives 2 and 3.
        const bool starts =
            isdigit(static_cast<unsigned char>(*next)) || (*next == '-' && next != text.data() && next[-1] == ' ');
        const auto parsed = std::from_chars(next, end, number, std::chars_format::fixed);
        if (starts && parsed.ec == std::errc()) {
            numbers.push_back(number);
            next = parsed.ptr;
        } else {
            ++next;
        }
    }
    return numbers;
}
