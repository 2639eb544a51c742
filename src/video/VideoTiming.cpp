#include "video/VideoTiming.h"

#include "util/Truncate.h"

// The precision of each step is deliberate: line frequencies are truncated, stored and compared.

float CalcPClkFromHtotVtotVFreq(char scan, int totalPixels, int totalLines, float vertFreq)
{
    const float pixelsPerFrame = static_cast<float>(totalPixels) * static_cast<float>(totalLines);
    if (scan == kScanInterlaced || scan == kScanSegmented)
        return static_cast<float>(pixelsPerFrame * (vertFreq / 2.0) / 1e6);
    return pixelsPerFrame * vertFreq / 1e6f;
}

uint32_t CalcHorizontalFreq(int totalPixels, float clockMHz)
{
    if (totalPixels == 0)
        return 0;
    const float clockHz = clockMHz * 1e6f;
    return Truncate<uint32_t>(1.0 / totalPixels * clockHz);
}
