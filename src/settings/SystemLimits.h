#pragma once

// The ranges of the system settings that are plain numbers, both ends included. The commands, the menu and the loading
// of the file all go by these: a value that a command took and the file refused would be lost at the next start.

template <typename T>
struct SettingLimits {
    T min;
    T max;
};

constexpr SettingLimits<int> kDisplayBrightnessLimits = {1, 8};
constexpr SettingLimits<float> kTransitionTimeLimits = {0, 12}; ///< seconds
constexpr SettingLimits<int> kBackgroundColorLimits = {0, 255}; ///< each of red, green and blue
constexpr SettingLimits<int> kCableEqLimits = {0, 15};
constexpr SettingLimits<int> kUnitIdLimits = {1, 32};

// The serial port's settings are the numbers of choices.
constexpr SettingLimits<int> kBaudLimits = {0, 3};
constexpr SettingLimits<int> kParityLimits = {0, 4};
constexpr SettingLimits<int> kHandShakingLimits = {0, 1};
