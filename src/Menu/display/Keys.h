#pragma once

// The key codes that every display delivers, and the panel's keys with their LEDs.

#include "common/VideoTypes.h"

/// A remote display and the event socket send these numbers as bytes, so they never change.
enum class Key {
    Disconnected = -1, ///< this and None end the menu
    None = 0,
    Quit = 4,

    Source1 = '1', // up to Source7 without a gap
    Source2,
    Source3,
    Source4,
    Source5,
    Source6,
    Source7,
    Source8 = 118,
    Source9 = 125,
    Logo = 120, ///< source 10

    Home = 64,
    Select = 67,
    Escape = 68,

    // The knob: one step, then three higher speeds.
    Up = 65,
    UpA = 80,
    UpB = 82,
    UpC = 83,
    Down = 66,
    DownA = 96,
    DownB = 97,
    DownC = 98,

    LockoutChord = 69, ///< ESC and SEL
    LockoutChordReleased = 70,
    ExecutiveChord = 71, ///< ESC and source 1
    ExecutiveChordReleased = 72,

    Freeze = 121,
    Pip1 = 122,
    Pip2 = 123,
    Take = 124,
    ExecutiveTake = 126, ///< the take that executive mode lets through; no key of the panel gives it

    // A PIP key with a source key. These carry the source (see WithSource()).
    Pip1Source = 112,
    Pip1SourceReleased = 113,
    Pip2Source = 114,
    Pip2SourceReleased = 115,

    Pip1Freeze = 144,
    Pip1FreezeReleased = 145,
    Pip2Freeze = 146,
    Pip2FreezeReleased = 147,

    Timer = 128,
    Redraw = 137,
};

constexpr Key WithSource(Key chord, int source)
{
    return static_cast<Key>(source << 8 | ToInt(chord));
}

constexpr Key WithoutSource(Key key)
{
    return static_cast<Key>(ToInt(key) & 0xFF);
}

constexpr int ChordSource(Key key)
{
    return ToInt(key) >> 8;
}

/// The input that a source key selects; 0 for any other key.
constexpr int SourceOf(Key key)
{
    if (key >= Key::Source1 && key <= Key::Source7)
        return ToInt(key) - ToInt(Key::Source1) + kFirstInput;
    return key == Key::Source8 ? kLastDviInput : key == Key::Source9 ? kSdiInput : key == Key::Logo ? kLogoInput : 0;
}

constexpr int kKnobSpeeds = 4;
constexpr Key kUpKeys[kKnobSpeeds] = {Key::Up, Key::UpA, Key::UpB, Key::UpC};
constexpr Key kDownKeys[kKnobSpeeds] = {Key::Down, Key::DownA, Key::DownB, Key::DownC};

/// What a key code says of the knob. Tests false for the other keys.
struct KnobTurn {
    int direction = 0; ///< +1 up, -1 down
    int speed = 0;     ///< 0 for a single step

    constexpr explicit operator bool() const { return direction != 0; }
    constexpr bool IsUp() const { return direction > 0; }
};

constexpr KnobTurn TurnOf(Key key)
{
    for (int speed = 0; speed < kKnobSpeeds; ++speed) {
        if (key == kUpKeys[speed] || key == kDownKeys[speed])
            return {key == kUpKeys[speed] ? 1 : -1, speed};
    }
    return {};
}

/// How many steps one key of each of the knob's higher speeds stands for.
struct Acceleration {
    int a = 1;
    int b = 1;
    int c = 1;

    /// Negative for "down".
    constexpr int Steps(KnobTurn turn) const
    {
        const int steps[kKnobSpeeds] = {1, a, b, c};
        return turn.direction * steps[turn.speed];
    }
};

constexpr int kPanelKeyCount = 16;

/// An LED has the number of its key; those of sources 2 to 9 follow Source1.
enum class Led {
    All = -1,
    Source1 = 0,
    Select = 9,
    Escape = 10,
    Logo = 11,
    Freeze = 12,
    Pip1 = 13,
    Pip2 = 14,
    Take = 15
};

constexpr Led SourceLed(int source)
{
    return source == kLogoInput ? Led::Logo : static_cast<Led>(source - kFirstInput);
}

/// In rising order of urgency. The displays also pass on a fourth state, 3, which the menu does not use.
enum class eLedState { Off = 0, On = 1, Blinking = 2 };

enum class uLedBlinkRate { Slow = 0, Normal = 1, Fast = 2 };
