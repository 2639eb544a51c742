#pragma once

#include "support/UnitTest.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

/// The rows with "|" between them and without the blanks at their ends. A "~" stands for the gap in front of a text
/// that ends in the last column.
std::string Condense(const std::vector<std::string>& rows);

/// An operator at the modelled panel of a running unit. Whatever cannot be found on the screen throws.
class FrontPanel {
public:
    /// The labels of rows, from the top level down.
    using Path = std::initializer_list<std::string_view>;

    explicit FrontPanel(Unit& unit) : m_unit(unit) {}

    /// The menu, once the progress of a command that is drawn over it has gone. The menu draws the progress of a
    /// command that a key started only once the command has ended, and that of another command too when a redraw was
    /// waiting for it; the progress's end brings back what it covered, and keys act on the menu meanwhile.
    std::vector<std::string> Rows();

    /// Condensed, as are the screens that the operations below return.
    std::string Screen() { return Condense(Rows()); }

    /// Waits for a screen that holds the text.
    testing::AssertionResult Shows(const std::string& text);

    /// The cursor's row without its marker, and with a "~" in front of its value: "Contrast~100.0%". Empty without a
    /// cursor.
    std::string Row();
    bool IsEditing();

    /// The keys that are lit, and with a "*" those that flash: "1 3*".
    std::string Leds();

    /// Keys as the bench names them, with blanks between them.
    std::string Press(const std::string& keys);

    // Down moves down a level; up raises a value and moves towards the end of a list. Both return the cursor's row.
    std::string Down(int steps = 1);
    std::string Up(int steps = 1) { return Down(-steps); }

    /// Back to the status screen, saving nothing on the way.
    void Home();

    /// Puts the cursor on a row of this level, and returns the row.
    std::string MoveTo(std::string_view label);

    /// From the status screen: enters all rows of the path but the last, and moves to that.
    std::string GoTo(Path path);

    /// Goes to the row and presses SEL.
    std::string Open(Path path);

    /// Edits the list under the cursor until it shows the choice, and presses SEL.
    std::string Choose(std::string_view choice);

    /// Every row of this level on which the cursor can rest, without the values. Leaves the cursor on the last.
    std::vector<std::string> Labels();

    /// One step of the knob; false when that changed nothing.
    bool Step(int direction);

private:
    void TurnToEnd(int direction);

    Unit& m_unit;
};
