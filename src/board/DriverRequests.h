#pragma once

// What DeviceNode::Request() can ask of the kernel's GPIO and SPI drivers. The main board and the front panel use both.

namespace gpio_request {

constexpr unsigned kMakeInput = 1;
constexpr unsigned kMakeOutput = 2;
constexpr unsigned kClaimLine = 3;
constexpr unsigned kEnableLevelReads = 5;

} // namespace gpio_request

namespace spi_request {

constexpr unsigned kSetClock = 1; ///< in Hz
constexpr unsigned kSetMode = 4;
constexpr unsigned kSetOption = 7;

} // namespace spi_request
