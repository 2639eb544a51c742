#pragma once

// Made-up firmware for the video processors. It is the simulator's own: a real unit gets the chip maker's.

#include <string>

namespace sim {

/// Where an image holds the month, day, hour, minute and second of its build.
constexpr size_t kFirmwareDateOffset = 42;

/// The content of Device5.bin.
std::string FactoryFirmware();

/// Puts the image and the flash driver into a folder of the host.
void WriteFirmwareFiles(const std::string& hostFolder);

} // namespace sim
