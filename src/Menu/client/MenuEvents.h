#pragma once

// The messages on the menu's event socket: four bytes (kEventMark, event, value, 0). For the two events that carry a
// text, the value is its length and the text follows without a terminator.

#include <cstddef>
#include <cstdint>

constexpr const char* kMenuSocketPath = "/tmp/MenuManagerSkt";
constexpr char kEventMark = 0x1B;
constexpr size_t kEventSize = 4;

enum MenuEvent : uint8_t {
    FRONT_PANEL_KEY_EVENT = 75,             ///< value: a key code
    FRONT_PANEL_RANDOM_KEY_EVENT = 100,     ///< value: 0 off, else on
    FRONT_PANEL_SCREEN_DUMP_EVENT = 129,    ///< reply: the display's image, raw
    FRONT_PANEL_LOCKOUT_EVENT = 130,        ///< value: a PanelMode
    FRONT_PANEL_PROGRESS_EVENT = 131,       ///< value: percent; above 100 the progress screen ends
    FRONT_PANEL_MM_VERSION_EVENT = 132,     ///< reply: a line
    FRONT_PANEL_SYSTEM_MESSAGE_EVENT = 133, ///< with a text; an empty one removes the message
    FRONT_PANEL_BRIGHTNESS_EVENT = 134,     ///< value: the level
    FRONT_PANEL_OVERHEAT_EVENT = 135,
    FRONT_PANEL_DIAG_EVENT = 136, ///< reply: a line
    FRONT_PANEL_REFRESH_EVENT = 137,
    FRONT_PANEL_WALK_EVENT = 138,           ///< prints the tree on standard output
    FRONT_PANEL_FP_VERSION_EVENT = 139,     ///< reply: a line
    FRONT_PANEL_PROGRESS_TITLE_EVENT = 140, ///< with a text
    FRONT_PANEL_FP_TYPE_EVENT = 141,        ///< reply: a line
};

/// Which keys work. The numbers are those of the LOCKOUT command and of the settings file.
enum class PanelMode { Normal = 0, Lockout = 1, Executive = 2 };

/// The progress value that brings the menu back.
constexpr int kProgressDone = 101;
