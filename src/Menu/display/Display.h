#pragma once

#include "Menu/display/Keys.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

/// Thrown only by the constructors of displays.
class DisplayException {
public:
    explicit DisplayException(const char* reason = "Unknown") : m_reason(reason) {}
    virtual ~DisplayException() = default;

    /// Writes the reason to standard error.
    virtual void show() const;

protected:
    const char* m_reason;
};

/// The menu's drawing surface and source of keys. Drawing changes only the screen text and the LED word kept here;
/// Show() brings the device up to date.
///
/// The menu's lock covers drawing, Show() and the screen dump. Read() runs beside them on the menu's thread, and the
/// three queries, PushEvent() and RandomKeyTest() may come from any thread.
class Display {
public:
    /// Of a frame, and so of the largest screen dump.
    static constexpr size_t kFrameSize = 128;

    virtual ~Display() = default;

    /// Sends nothing when nothing has changed.
    virtual void Show() = 0;

    /// Fills the screen with blanks and takes the cursor home.
    void Clear();

    /// Characters are bytes of the panel's character set. Nothing wraps: what falls outside the screen is dropped.
    void Write(char c);

    /// Never leaves the last row, and drops all the rest once a row overflows.
    virtual void Write(std::string_view text);

    /// Write(char) for each character: a text of several lines comes out alike on every display.
    void WriteLines(std::string_view text);

    /// Ends the text in the last column. One that is wider than the screen starts at the cursor.
    void WriteRightAligned(std::string_view text);

    /// Waits for a key. Key::None or Key::Disconnected mean that no more can come.
    virtual Key Read() = 0;

    /// The screen dump: copies the display's image and returns the byte count, or -1 for an empty buffer.
    virtual int Read(std::span<uint8_t> buffer) = 0;

    /// Does nothing for an LED or a state that does not exist.
    void LED(Led led, eLedState state);
    virtual void LEDBlinkRate(uLedBlinkRate /*rate*/) {}

    // A position outside the screen leaves the cursor where it is.
    void MoveTo(int column, int row);
    void MoveTo(int column);

    struct Position {
        int row = 0;
        int column = 0;
    };
    Position GetCurPos() const { return m_cursor; }
    int GetWidth() const { return m_columns; }
    int GetHeight() const { return m_rows; }

    /// All columns of a row of the screen text. A newline leaves a zero where it was written.
    std::string_view Row(int row) const;

    void SetBrightness(int level) { m_brightness = level; }

    // The answers of a display that has no panel controller.
    virtual std::string GetVersionString() { return "1.0"; }
    virtual std::string GetTypeString() { return "0"; }
    virtual std::string GetFPDiagResult() { return {}; }

    // Only the front panel acts on these four.
    virtual void SaveDisplay() {}
    virtual void RestoreDisplay() {}
    void PushEvent(Key key) { m_pushedKey = key; }
    void RandomKeyTest(bool on) { m_randomKeyTest = on; }

protected:
    using Frame = std::array<uint8_t, kFrameSize>;

    Display(int rows, int columns);

    /// The LED word and the rows in their places, and zero elsewhere.
    Frame MakeFrame() const;
    static constexpr size_t kFrameTextOffset = 16;

    static int CopyImage(std::span<const uint8_t> image, std::span<uint8_t> buffer);
    static int CopyFrame(const std::optional<Frame>& frame, std::span<uint8_t> buffer);
    eLedState GetLED(Led led) const;

    std::string m_text;  ///< the rows, each with a zero behind it
    uint32_t m_leds = 0; ///< LED n in bits 2n and 2n + 1
    int m_brightness = 0;
    std::atomic<Key> m_pushedKey = Key::None;
    std::atomic<bool> m_randomKeyTest = false;

private:
    size_t Offset(Position position) const;

    const int m_rows;
    const int m_columns;
    Position m_cursor;
};
