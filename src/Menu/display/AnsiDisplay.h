#pragma once

#include "Menu/display/Display.h"
#include "platform/Terminal.h"

/// The menu on the process's terminal: the rows and the LEDs of sources 1 to 8, with letters and arrows for the keys.
class AnsiDisplay : public Display {
public:
    AnsiDisplay(int rows, int columns);
    ~AnsiDisplay() override;

    void Show() override;
    Key Read() override;

    /// The image is the screen text.
    int Read(std::span<uint8_t> buffer) override;

private:
    /// The rows up to their terminators, each with a newline.
    std::string VisibleRows() const;

    Terminal m_terminal;
    std::string m_shownRows;
    uint32_t m_shownLeds = 0;
};
