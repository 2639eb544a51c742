#include "output/pip.h"

#include <algorithm>
#include <cstdio>

namespace {

float ToPixels(float percent, int total)
{
    // An edited settings file can hold any finite percentage.
    return std::clamp(static_cast<float>(total) * percent / 100.0f, -PIP::kMaxPixels, PIP::kMaxPixels);
}

} // namespace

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
