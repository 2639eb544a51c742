#pragma once

// Running a command line inside the process, and reading its reply.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sysif {

/// The options of a reply. A value may be attached to its letter ("-p-3") or be the next word; of an option that occurs
/// twice the later one counts, and a number that is missing or malformed reads as 0.
class Reply {
public:
    /// One letter, or the name of a long option.
    struct Name {
        Name(char letter) : text(1, letter) {}
        Name(const char* longName) : text(longName) {}
        std::string text;
    };

    /// `flags` are the letters that take no value.
    explicit Reply(std::string_view text, std::string_view flags = {});

    bool Has(const Name& option) const { return Text(option).has_value(); }
    std::optional<std::string> Text(const Name& option) const;
    int Integer(const Name& option) const;
    double Decimal(const Name& option) const;

    int Status() const { return Integer('e'); }
    bool Failed() const { return Status() != 0; }
    bool HasLimits() const { return Has("min") && Has("max"); }

private:
    std::vector<std::pair<std::string, std::string>> m_options;
};

/// How much of a query's reply is read.
constexpr size_t kMaxReplyLength = 84;
constexpr size_t kMaxLimitsReplyLength = 79;

/// Runs one command line on the calling thread and returns the whole reply. Waits for the command lock.
std::string SendReceive(std::string_view line);

/// The status on a reply's last line. The lines before it report progress and may hold anything, such as a file name.
int FinalStatus(std::string_view reply);

} // namespace sysif
