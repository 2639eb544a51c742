#include "Menu/display/AnsiDisplay.h"

#include <cctype>

namespace {

constexpr char kEscape = '\33';
constexpr char kControlD = '\4';
constexpr int kShownLeds = 8;

const char* Attribute(eLedState state)
{
    switch (state) {
    case eLedState::Off:
        return "\33[0m";
    case eLedState::On:
        return "\33[43;37;1m";
    case eLedState::Blinking:
        return "\33[43;31;5m";
    default:
        return "";
    }
}

Key PlainKey(char byte)
{
    if (byte >= '1' && byte <= '7')
        return static_cast<Key>(byte);

    switch (std::toupper(static_cast<unsigned char>(byte))) {
    case 'L':
        return Key::Logo;
    case 'F':
        return Key::Freeze;
    case 'B':
        return Key::Pip1;
    case 'K':
        return Key::Pip2;
    case 'T':
        return Key::Take;
    default:
        return Key::None;
    }
}

Key ArrowKey(char byte)
{
    switch (byte) {
    case 'A':
        return Key::Up;
    case 'B':
        return Key::Down;
    case 'C':
        return Key::Select;
    case 'D':
        return Key::Escape;
    default:
        return Key::None;
    }
}

} // namespace

AnsiDisplay::AnsiDisplay(int rows, int columns) : Display(rows, columns), m_shownRows(VisibleRows())
{
    m_terminal.Write("\33[2J");
}

AnsiDisplay::~AnsiDisplay()
{
    m_terminal.Write("\33[2J\33[0m");
}

void AnsiDisplay::Show()
{
    std::string rows = VisibleRows();
    if (rows == m_shownRows && m_leds == m_shownLeds)
        return;
    m_shownRows = std::move(rows);
    m_shownLeds = m_leds;

    // Two passes: blanks first, since a row ends at its terminator.
    const std::string rule(GetWidth(), '-');
    std::string picture = "\33[1;1H\33[6A\33[0m" + rule + "\33[36;40m\n";
    for (int row = 0; row < GetHeight(); ++row)
        picture.append(GetWidth(), ' ').append("\n");
    picture += "\33[1;1H\33[5A\33[0m" + rule + "\33[36;40m\n" + m_shownRows + "\33[0m" + rule + "\n\33[0m  ";

    for (int source = kFirstInput; source <= kShownLeds; ++source)
        picture.append(Attribute(GetLED(SourceLed(source)))).append(std::to_string(source)).append("\33[0m  ");
    m_terminal.Write(picture + "\33[0m\33[8;1H\n");
}

Key AnsiDisplay::Read()
{
    enum class State { Plain, AfterEscape, AfterBracket, AfterOther };

    for (State state = State::Plain;;) {
        const std::optional<char> byte = m_terminal.ReadByte();
        if (!byte)
            return Key::Disconnected;
        if (*byte == kControlD)
            return Key::Quit;

        Key key = Key::None;
        if (*byte == kEscape) {
            state = State::AfterEscape;
        } else if (state == State::Plain) {
            key = PlainKey(*byte);
        } else if (state == State::AfterEscape) {
            key = *byte == 'm' ? Key::LockoutChord : *byte == 'M' ? Key::LockoutChordReleased : Key::None;
            state = *byte == '[' ? State::AfterBracket : State::AfterOther;
        } else {
            key = state == State::AfterBracket ? ArrowKey(*byte) : Key::None;
            state = State::Plain;
        }
        if (key != Key::None)
            return key;
    }
}

int AnsiDisplay::Read(std::span<uint8_t> buffer)
{
    return CopyImage({reinterpret_cast<const uint8_t*>(m_text.data()), m_text.size()}, buffer);
}

std::string AnsiDisplay::VisibleRows() const
{
    std::string rows;
    for (int row = 0; row < GetHeight(); ++row)
        rows.append(Row(row).substr(0, Row(row).find('\0'))).append("\n");
    return rows;
}
