#pragma once

// The words and options of a line, for commands and for their replies. Options follow the rules of GNU getopt, asked
// for one option at a time, but there is no global state: any thread may parse at any time.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Splits a line at blanks; double quotes hold a word together. Whatever follows word number `limit` is ignored.
std::vector<std::string> SplitArguments(std::string_view line, size_t limit);

/// A view of a line's words. Word 0 is the name; options may stand anywhere behind it, up to a word "--".
///
/// Every character of a word that begins with a dash counts as an option letter. That holds for "--list" too (l, i, s
/// and t), and clients rely on it.
class Options {
public:
    explicit Options(std::span<const std::string> words) : m_words(words) {}

    bool Has(char letter) const;

    /// The value of the letter's first occurrence: the rest of its word ("-i3"), else the next word ("-i -3").
    std::optional<std::string_view> Value(char letter) const;

    /// "--name", or any beginning of it.
    bool HasLong(std::string_view name) const;

    /// The same with one dash or two.
    bool HasLongOnly(std::string_view name) const;

private:
    /// The words behind the name in which options are looked for.
    std::span<const std::string> Scanned() const;

    std::span<const std::string> m_words;
};
