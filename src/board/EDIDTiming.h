#pragma once

// Between a video format and the 18 bytes of an EDID's detailed timing descriptor.

#include "video/VideoTiming.h"

#include <array>
#include <cstdint>
#include <string>

using DetailedTiming = std::array<uint8_t, 18>;

/// The bytes of a descriptor. The upper bits of two fields share a byte, the first field's in the high half.
namespace timing_byte {
enum : size_t {
    kClockLow,
    kClockHigh,
    kHActive,
    kHBlank,
    kHUpperBits,
    kVActive,
    kVBlank,
    kVUpperBits,
    kHFrontPorch,
    kHSync,
    kVFrontPorchAndSync,
    kSyncUpperBits,
    kFlags = 17,
};
} // namespace timing_byte

/// Lines are counted per field, as the standard has it.
DetailedTiming MakeDetailedTiming(const tag_vidf& format);

/// The first format of the table that gives this very descriptor or, failing that, has its size, scan and rate.
/// 0, eERR_NOT_FOUND, or eERR_FAILED for a descriptor without a raster.
int FindFormatOfTiming(const DetailedTiming& timing, std::string& name);
