#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

/// The number in up to four bytes, of which the first is the least significant.
constexpr uint32_t LittleEndian(std::span<const uint8_t> bytes)
{
    uint32_t value = 0;
    for (size_t i = 0; i < bytes.size(); ++i)
        value |= uint32_t{bytes[i]} << (8 * i);
    return value;
}
