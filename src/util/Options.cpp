#include "util/Options.h"

#include <algorithm>

namespace {

/// The letters of an option word; empty for any other word.
std::string_view Letters(std::string_view word)
{
    return word.starts_with('-') ? word.substr(1) : std::string_view();
}

bool Abbreviates(std::string_view word, std::string_view dashes, std::string_view name)
{
    return word.size() > dashes.size() && word.starts_with(dashes) && name.starts_with(word.substr(dashes.size()));
}

} // namespace

std::vector<std::string> SplitArguments(std::string_view line, size_t limit)
{
    std::vector<std::string> words;
    const auto take = [&](size_t from, size_t to) {
        if (words.size() < limit)
            words.emplace_back(line.substr(from, to - from));
    };

    for (size_t start = 0; start < line.size() && words.size() < limit;) {
        const size_t stop = std::min(line.find_first_of(" \"", start), line.size());
        const bool quoted = stop < line.size() && line[stop] == '"';
        const size_t end = quoted ? std::min(line.find('"', stop + 1), line.size()) : stop;

        // A quote in mid-word opens a word of its own, and the word around it runs on to the closing quote as well.
        if (stop > start)
            take(start, end);
        if (quoted)
            take(stop + 1, end);
        start = end + 1;
    }
    return words;
}

std::span<const std::string> Options::Scanned() const
{
    if (m_words.empty())
        return {};
    return {m_words.begin() + 1, std::find(m_words.begin() + 1, m_words.end(), "--")};
}

bool Options::Has(char letter) const
{
    return std::ranges::any_of(
        Scanned(), [letter](const std::string& word) { return Letters(word).find(letter) != std::string_view::npos; });
}

std::optional<std::string_view> Options::Value(char letter) const
{
    for (const std::string& word : Scanned()) {
        const std::string_view letters = Letters(word);
        const size_t position = letters.find(letter);
        if (position == std::string_view::npos)
            continue;
        if (position + 1 < letters.size())
            return letters.substr(position + 1);
        if (&word == &m_words.back())
            break;
        return *(&word + 1);
    }
    return std::nullopt;
}

bool Options::HasLong(std::string_view name) const
{
    return std::ranges::any_of(Scanned(), [name](const std::string& word) { return Abbreviates(word, "--", name); });
}

bool Options::HasLongOnly(std::string_view name) const
{
    return HasLong(name) ||
           std::ranges::any_of(Scanned(), [name](const std::string& word) { return Abbreviates(word, "-", name); });
}
