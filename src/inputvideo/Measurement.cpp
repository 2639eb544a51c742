/*
 * Takes one FPGA measurement through local variables and overwrites the caller's whole structure
 * with it, even when the status reports failure.
 */
#include "inputvideo/Measurement.h"

#include "board/FPGA.h"

int MeasureDest(eDest_tag dest, MeasuredTiming& timing)
{
    uint16_t hTotal = 0;
    uint16_t vTotal = 0;
    unsigned hFreq = 0;
    char scan = kScanProgressive;
    const int status = GetFPGA()->MeasureTiming(dest, &hTotal, &vTotal, &hFreq, &scan);
    timing = {.hTotal = hTotal, .vTotal = vTotal, .hFreq = hFreq, .scan = scan};
    return status;
}
