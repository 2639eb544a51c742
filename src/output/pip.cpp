#include "output/pip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

/// Relative to the value: a percentage that a file keeps in six digits is off by less.
constexpr double kRoundingNoise = 1e-5;

float ToPixels(float percent, int total)
{
    // An edited settings file can hold any finite percentage.
    return std::clamp(PercentToPixels(percent, total), -PIP::kMaxPixels, PIP::kMaxPixels);
}

} // namespace

float WholePixelIfClose(double pixels)
{
    const double whole = std::round(pixels);
    return static_cast<float>(std::abs(pixels - whole) <= kRoundingNoise * std::max(1.0, std::abs(whole)) ? whole
                                                                                                          : pixels);
}

float PercentToPixels(float percent, int total)
{
    return WholePixelIfClose(static_cast<double>(percent) / 100.0 * total);
}

PIP::PIP(ePipSelect number)
    : m_number(number), m_scalerPath(number == ePipSelect::Pip1 ? ePath_tag::A : ePath_tag::B),
      m_dest(number == ePipSelect::Pip1 ? eDest_tag::A : eDest_tag::B)
{
}

PipGeometry PipGeometry::inPixels(int width, int height) const
{
    return {.hSize = ToPixels(hSize, width),
            .vSize = ToPixels(vSize, height),
            .hPos = ToPixels(hPos, width),
            .vPos = ToPixels(vPos, height)};
}

void PIP::calculatePipInPixels(int width, int height)
{
    m_pixels = m_percent.inPixels(width, height);
}

void PIP::print() const
{
    printf("Pip%d  src %d   dest%d  scaler%d pended source %d\n", ToInt(m_number), m_activeSource, ToInt(m_dest),
           ToInt(m_scalerPath), m_pendedSource);
}
