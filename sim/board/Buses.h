#pragma once

#include "sim/Machine.h"
#include "sim/board/FrameStore.h"

#include <map>

namespace sim {

/// The chips on the I2C bus, by their 8-bit addresses.
using I2cChips = std::map<uint8_t, I2cChip*>;

/// Adds /dev/spi0, the bus to the FPGAs.
void AddFpgaBus(Machine& machine, VMutex& boardMutex, Registers& registers, FrameStore& frameStore);

/// Adds /dev/i2c0.
void AddI2cBus(Machine& machine, VMutex& boardMutex, const I2cChips& chips);

} // namespace sim
