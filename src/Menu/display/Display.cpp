#include "Menu/display/Display.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kLedBits = 2;
constexpr uint32_t kLedMask = (1u << kLedBits) - 1;
constexpr size_t kFrameLedOffset = 2;

} // namespace

void DisplayException::show() const
{
    fprintf(stderr, "Display Exception, reason: %s\n", m_reason);
}

Display::Display(int rows, int columns) : m_text(rows * (columns + 1), '\0'), m_rows(rows), m_columns(columns)
{
}

void Display::Clear()
{
    for (int row = 0; row < m_rows; ++row)
        m_text.replace(Offset({row, 0}), m_columns, m_columns, ' ');
    m_cursor = {};
}

void Display::Write(char c)
{
    if (c == '\n') {
        if (m_cursor.row < m_rows) {
            m_text[Offset(m_cursor)] = '\0';
            ++m_cursor.row;
        }
        m_cursor.column = 0;
    } else if (m_cursor.row < m_rows && m_cursor.column < m_columns) {
        m_text[Offset(m_cursor)] = c;
        ++m_cursor.column;
    }
}

void Display::Write(std::string_view text)
{
    for (const char c : text) {
        if (c != '\n' && m_cursor.column >= m_columns)
            return;
        const bool onLastRow = m_cursor.row == m_rows - 1;
        Write(c);
        if (onLastRow)
            m_cursor.row = m_rows - 1;
    }
}

void Display::WriteLines(std::string_view text)
{
    for (const char c : text)
        Write(c);
}

void Display::WriteRightAligned(std::string_view text)
{
    MoveTo(m_columns - static_cast<int>(text.size()));
    Write(text);
}

void Display::LED(Led led, eLedState state)
{
    const auto bits = static_cast<uint32_t>(state);
    if (bits > kLedMask)
        return;
    for (int index = 0; index < kPanelKeyCount; ++index) {
        const int shift = index * kLedBits;
        if (led == Led::All || index == ToInt(led))
            m_leds = (m_leds & ~(kLedMask << shift)) | bits << shift;
    }
}

void Display::MoveTo(int column, int row)
{
    if (column >= 0 && column < m_columns && row >= 0 && row < m_rows)
        m_cursor = {row, column};
}

void Display::MoveTo(int column)
{
    if (column >= 0 && column < m_columns)
        m_cursor.column = column;
}

std::string_view Display::Row(int row) const
{
    return std::string_view(m_text).substr(Offset({row, 0}), m_columns);
}

Display::Frame Display::MakeFrame() const
{
    Frame frame{};
    for (size_t byte = 0; byte < sizeof m_leds; ++byte)
        frame[kFrameLedOffset + byte] = static_cast<uint8_t>(m_leds >> 8 * byte);

    size_t next = kFrameTextOffset;
    for (int row = 0; row < m_rows; ++row) {
        for (const char c : Row(row))
            frame.at(next++) = static_cast<uint8_t>(c);
    }
    return frame;
}

int Display::CopyImage(std::span<const uint8_t> image, std::span<uint8_t> buffer)
{
    if (buffer.empty())
        return -1;
    const size_t count = std::min(image.size(), buffer.size());
    std::copy_n(image.begin(), count, buffer.begin());
    return static_cast<int>(count);
}

int Display::CopyFrame(const std::optional<Frame>& frame, std::span<uint8_t> buffer)
{
    return CopyImage(frame ? std::span<const uint8_t>(*frame) : std::span<const uint8_t>(), buffer);
}

eLedState Display::GetLED(Led led) const
{
    return static_cast<eLedState>(m_leds >> ToInt(led) * kLedBits & kLedMask);
}

size_t Display::Offset(Position position) const
{
    return position.row * (m_columns + 1) + position.column;
}
