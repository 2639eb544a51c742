#pragma once

#include <limits>

/// Drops the fraction, as a cast does, but is defined for every value: what does not fit gives the nearest limit of
/// the type, and NaN gives 0. For integers of up to 32 bits.
template <typename Integer>
constexpr Integer Truncate(double value)
{
    using Limits = std::numeric_limits<Integer>;
    if (value >= Limits::max())
        return Limits::max();
    if (value > Limits::min())
        return static_cast<Integer>(value);
    return value < 0 ? Limits::min() : 0;
}
