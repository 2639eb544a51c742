/*
 * Drives the panel through bench requests and reads the result back from the screen's text. Rows
 * fetches the screen once no progress bar covers it; Screen, Row and Step build on that, and the
 * moves through the menu build on Row and Step. No position is remembered between calls: each
 * search finds the cursor by its marker and starts by turning to the top of the level.
 */
#include "support/FrontPanel.h"

#include "util/Text.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr int kUp = -1;
constexpr int kDown = 1;
constexpr int kMostEscapes = 16;

bool HasCursor(const std::string& row)
{
    return row.starts_with('>') || row.starts_with('#');
}

/// The title, a blank row, the bar and the percentage in the middle of the last row.
bool IsProgressBar(const std::vector<std::string>& rows)
{
    constexpr size_t kPercentColumn = 10;
    if (rows.size() != 4 || rows[1].find_first_not_of(' ') != std::string::npos ||
        rows[2].find_first_not_of("\xDB ") != std::string::npos)
        return false;
    const std::string_view last = rows[3];
    // The index behind the number. Ten blanks and "45%" give 12, where the percent sign must
    // stand; a result of 10 would mean no digits at all.
    const size_t digits = last.find_first_not_of("0123456789", kPercentColumn);
    return last.find_first_not_of(' ') == kPercentColumn && digits != std::string::npos && digits > kPercentColumn &&
           last[digits] == '%' && last.find_first_not_of(' ', digits + 1) == std::string::npos;
}

} // namespace

std::string Condense(const std::vector<std::string>& rows)
{
    std::string screen;
    for (std::string row : rows) {
        const size_t gap = row.rfind("   ");
        // A row that ends in a blank has no text in the last column. With "Contrast", six blanks
        // and "100.0%", the last three blanks start at 11 and the gap at 8, so six characters
        // become one "~". If only blanks precede the text, npos + 1 puts the "~" at 0.
        if (row.back() != ' ' && gap != std::string::npos) {
            const size_t first = row.find_last_not_of(' ', gap) + 1;
            row.replace(first, gap + 3 - first, "~");
        }
        screen += row.substr(0, row.find_last_not_of(' ') + 1) + '|';
    }
    return screen.substr(0, screen.size() - 1);
}

std::vector<std::string> FrontPanel::Rows()
{
    std::vector<std::string> rows;
    // The result is not checked: rows of a bar that outlasts the wait are returned as they are.
    Eventually([&] {
        rows = m_unit.Bench("screen");
        return !IsProgressBar(rows);
    });
    return rows;
}

testing::AssertionResult FrontPanel::Shows(const std::string& text)
{
    if (Eventually([&] { return Screen().find(text) != std::string::npos; }))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the screen is \"" << Screen() << '"';
}

std::string FrontPanel::Row()
{
    const std::vector<std::string> rows = Rows();
    const auto found = std::ranges::find_if(rows, HasCursor);
    if (found == rows.end())
        return "";

    // The longest values reach into the blank behind the marker.
    std::string row = found->substr(found->at(1) == ' ' ? 2 : 1);
    // Without a value at the right edge there is no gap to mark, only blanks to trim.
    if (row.back() == ' ')
        return row.substr(0, row.find_last_not_of(' ') + 1);

    // Values hold single blanks too, so a wider gap is the better sign of where one begins.
    size_t gap = row.find("  ");
    // A row that starts with "[" is all value and gets its "~" in front, which Labels relies on.
    // Otherwise the last blank separates: "Input PAL" becomes "Input~PAL".
    if (gap == std::string::npos)
        gap = row.starts_with('[') ? 0 : row.rfind(' ');
    return row.replace(gap, row.find_first_not_of(' ', gap) - gap, "~");
}

bool FrontPanel::IsEditing()
{
    return std::ranges::any_of(Rows(), [](const std::string& row) { return row.starts_with('#'); });
}

std::string FrontPanel::Leds()
{
    std::string keys;
    for (const std::string& line : m_unit.Bench("leds")) {
        // The state follows the key's name: "1 1", "2 0" and "3 2" become "1 3*".
        if (!line.ends_with(" 0"))
            keys += (keys.empty() ? "" : " ") + line.substr(0, line.find(' ')) + (line.ends_with(" 2") ? "*" : "");
    }
    return keys;
}

std::string FrontPanel::Press(const std::string& keys)
{
    for (const std::string& key : Split(keys, ' '))
        m_unit.Bench("press " + key);
    return Screen();
}

std::string FrontPanel::Down(int steps)
{
    m_unit.Bench("turn " + std::to_string(steps));
    return Row();
}

bool FrontPanel::Step(int direction)
{
    const std::vector<std::string> before = Rows();
    m_unit.Bench("turn " + std::to_string(direction));
    // Compares whole screens, so a changed value counts as well as a moved cursor.
    return Rows() != before;
}

void FrontPanel::TurnToEnd(int direction)
{
    // Needs a level that stops at its ends; one that wraps around would keep changing.
    while (Step(direction)) {
    }
}

void FrontPanel::Home()
{
    for (int escapes = 0; escapes < kMostEscapes; ++escapes) {
        // Looks before each key, so nothing is pressed on a status screen. The limit ends the loop
        // on a screen that ESC does not leave.
        const std::string screen = Screen();
        if (screen.starts_with("PROGRAM:") || screen.starts_with("PIP1:"))
            return;
        Press("ESC");
    }
    throw std::runtime_error("ESC does not lead out of " + Screen());
}

std::string FrontPanel::MoveTo(std::string_view label)
{
    TurnToEnd(kUp);
    // The first row from the top that begins with the label wins, so a label must be long enough
    // to tell its row from those above.
    while (!Row().starts_with(label)) {
        if (!Step(kDown))
            throw std::runtime_error("no row \"" + std::string(label) + "\" in the level of " + Screen());
    }
    return Row();
}

std::string FrontPanel::GoTo(Path path)
{
    Home();
    for (const std::string_view label : path) {
        // The first SEL opens the menu, and each later one enters the row found before it. The
        // last row is therefore reached but not entered.
        Press("SEL");
        MoveTo(label);
    }
    return Row();
}

std::string FrontPanel::Open(Path path)
{
    GoTo(path);
    return Press("SEL");
}

std::string FrontPanel::Choose(std::string_view choice)
{
    Press("SEL");
    for (const int direction : {kUp, kDown}) {
        std::vector<std::string> seen; // a list may wrap around
        // A repeated row means that the list has stopped at its end or come round. The second pass
        // starts where the first ended and so crosses the whole list.
        for (std::string row = Row(); std::ranges::find(seen, row) == seen.end(); row = Down(direction)) {
            if (row.ends_with(choice))
                return Press("SEL");
            seen.push_back(row);
        }
    }
    throw std::runtime_error("no choice \"" + std::string(choice) + "\" in " + Screen());
}

std::vector<std::string> FrontPanel::Labels()
{
    TurnToEnd(kUp);
    std::vector<std::string> labels;
    // The row at the top is recorded before the first step, so a level with a single row yields
    // its label too.
    do {
        const std::string row = Row();
        labels.push_back(row.starts_with('~') ? row.substr(1) : row.substr(0, row.find('~')));
    } while (Step(kDown));
    return labels;
}
