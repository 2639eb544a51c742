// The two blocks that time the signal on a destination and average its colour.

#include "board/FPGA.h"

#include "board/FPGAMap.h"
#include "video/VideoTiming.h"

using fpga::CheckDest;

namespace {

// Turns the raw counts of a destination's measurement block into pixels, frame lines and
// frequencies. SetMeasurementSource first tells the block what kind of signal to expect. Vertical
// counts come in half lines or field lines, so the scan, found from the parity of the field's half
// lines, is needed to convert them. The MeasureTiming overloads build on one another and stop at
// the first failed read, leaving the later results unwritten.
constexpr int kBlockA = 0x099C;
constexpr int kBlockB = 0x0D9C;

// Offsets within a block
constexpr int kMode = 0x00;
constexpr int kHPeriod = 0x04;
constexpr int kVPeriod = 0x06; ///< half lines in a field
constexpr int kHTotal = 0x08;
constexpr int kFirstPixel = 0x0A;
constexpr int kLastPixel = 0x0C;
constexpr int kDviWidth = 0x0E;
constexpr int kDviHeight = 0x10; ///< half lines
constexpr int kDviHFrontPorch = 0x1A;
constexpr int kDviVFrontPorch = 0x1C;   ///< half lines
// Shares its address with the first colour average: a write selects the mode, a read returns
// channel 0.
constexpr int kColorAverageMode = 0x1E; ///< when written
constexpr std::array kColorAverage{0x1E, 0x20, 0x22};
constexpr int kBlackReference = 0x2A;
constexpr int kFirstLine = 0x2C; ///< of a field
constexpr int kLastLine = 0x2E;
constexpr int kThreshold = 0x30;

// kMode
constexpr uint16_t kModeEmbeddedSync = 0;
constexpr uint16_t kModeDviOrYuv = 2;
constexpr uint16_t kModeAnalogRgb = 3;

constexpr int kRgb = 0;
constexpr int kYuv = 1;

constexpr unsigned kPeriodCounterHz = 864'000'000;
constexpr int kFullScale = 1024;

// What the block's pipeline takes off a count
constexpr int kPixelLatency = 2;
constexpr int kHFrontPorchLatency = 20;
constexpr int kVFrontPorchLatency = 1;

// Any destination other than A gets block B, after CheckDest has reported one the board lacks.
int Block(eDest_tag dest, const char* operation)
{
    return fpga::ForDest(dest, operation, kBlockA, kBlockB);
}

/// A field of an interlaced signal has as many half lines as the frame has lines.
uint16_t HalfLinesToFrameLines(uint16_t halfLines, char scan)
{
    // A progressive count of 2250 half lines is 1125 lines; an interlaced field of 1125 half lines
    // belongs to a frame of 1125 lines.
    return scan == kScanProgressive ? halfLines / 2 : halfLines;
}

// For counts in whole lines of a field: 540 lines stay 540 when progressive and become 1080 when
// interlaced.
int FieldLinesToFrameLines(int lines, char scan)
{
    return scan == kScanProgressive ? lines : 2 * lines;
}

// Analogue RGB inputs that carry YUV are measured like DVI. Types not listed are taken to have
// embedded sync.
uint16_t MeasurementMode(eInputTypes type, int colorSpace)
{
    switch (type) {
    case eInputTypes::RGB:
        return colorSpace == kYuv ? kModeDviOrYuv : kModeAnalogRgb;
    case eInputTypes::DVI:
    case eInputTypes::Logo:
        return kModeDviOrYuv;
    default:
        return kModeEmbeddedSync;
    }
}

// If the second read fails, the first result has already been stored.
int ReadPair(FPGA& fpga, int firstAddress, uint16_t* first, int secondAddress, uint16_t* second)
{
    const int status = fpga.Read(firstAddress, first);
    return status == eSUCCESS ? fpga.Read(secondAddress, second) : status;
}

int ReadScan(FPGA& fpga, eDest_tag dest, char* scan)
{
    uint16_t vTotal = 0;
    return fpga.GetInterlaceAndVTotal(dest, scan, &vTotal);
}

} // namespace

// A colour space that is neither of the two is reported but still used, and then counts as RGB.
// The settling time is waited even if the write failed; zero skips it.
int FPGA::SetMeasurementSource(eDest_tag dest, eInputTypes type, int colorSpace, Duration settle)
{
    const int block = Block(dest, __func__);
    if (colorSpace != kRgb && colorSpace != kYuv)
        printf("assert in SetMeasurementSource iCsp=%d\n", colorSpace);

    const int status = Write(block + kMode, MeasurementMode(type, colorSpace));
    if (status != eSUCCESS)
        printf("assert in SetMeasurmentSource\n");
    if (settle > Duration::zero())
        Sleep(settle);
    return status;
}

int FPGA::GetHPeriodMeasurement(eDest_tag dest, uint16_t* count)
{
    return Read(Block(dest, __func__) + kHPeriod, count);
}

int FPGA::GetVPeriodMeasurement(eDest_tag dest, uint16_t* halfLines)
{
    return Read(Block(dest, __func__) + kVPeriod, halfLines);
}

int FPGA::GetHTotal(eDest_tag dest, uint16_t* total)
{
    return Read(Block(dest, __func__) + kHTotal, total);
}

// A count of 12,800 gives 67,500 Hz. A count of 0, for which there is no period to divide by,
// gives 0 Hz.
int FPGA::GetHFrequency(eDest_tag dest, unsigned* hz)
{
    CheckDest(dest, __func__);
    uint16_t count = 0;
    const int status = GetHPeriodMeasurement(dest, &count);
    if (status == eSUCCESS)
        *hz = count == 0 ? 0 : kPeriodCounterHz / count;
    return status;
}

// An odd count such as 1125 means interlaced with 1125 lines, an even one such as 2250 progressive
// with 1125. A count of 0 comes out as progressive with 0 lines, so the scan alone does not show
// that there is a signal.
int FPGA::GetInterlaceAndVTotal(eDest_tag dest, char* scan, uint16_t* vTotal)
{
    CheckDest(dest, __func__);
    uint16_t halfLines = 0;
    const int status = GetVPeriodMeasurement(dest, &halfLines);
    if (status == eSUCCESS) {
        // Only an interlaced field ends in the middle of a line.
        *scan = halfLines % 2 != 0 ? kScanInterlaced : kScanProgressive;
        *vTotal = HalfLinesToFrameLines(halfLines, *scan);
    }
    return status;
}

// The caller supplies the scan, normally from GetInterlaceAndVTotal, because the height is in half
// lines. It is read raw into vActive and converted in place.
int FPGA::MeasureDVIActives(eDest_tag dest, uint16_t* hActive, uint16_t* vActive, char scan)
{
    const int block = Block(dest, __func__);
    const int status = ReadPair(*this, block + kDviWidth, hActive, block + kDviHeight, vActive);
    if (status == eSUCCESS)
        *vActive = HalfLinesToFrameLines(*vActive, scan);
    return status;
}

// The register holds the porch less the latency. A porch of 16 pixels reads as 65532, and adding
// 20 in 16 bits gives 16 again.
int FPGA::MeasureDVIFrontPorches(eDest_tag dest, uint16_t* hPorch, uint16_t* vPorch, char scan)
{
    const int block = Block(dest, __func__);
    uint16_t pixels = 0;
    uint16_t halfLines = 0;
    const int status = ReadPair(*this, block + kDviHFrontPorch, &pixels, block + kDviVFrontPorch, &halfLines);
    if (status == eSUCCESS) {
        // A porch that is shorter than the latency has wrapped around, and wraps back here.
        *hPorch = static_cast<uint16_t>(pixels + kHFrontPorchLatency);
        *vPorch = static_cast<uint16_t>(HalfLinesToFrameLines(halfLines, scan) + kVFrontPorchLatency);
    }
    return status;
}

// The counters need time to settle after a change of source; this overload and the next do not
// wait for them.
int FPGA::MeasureTiming(eDest_tag dest, uint16_t* hTotal, uint16_t* vTotal, unsigned* hFreq, char* scan)
{
    CheckDest(dest, "MeasureTiming");
    int status = GetInterlaceAndVTotal(dest, scan, vTotal);
    if (status == eSUCCESS)
        status = GetHFrequency(dest, hFreq);
    if (status == eSUCCESS)
        status = GetHTotal(dest, hTotal);
    return status;
}

int FPGA::MeasureTiming(eDest_tag dest, uint16_t* hTotal, uint16_t* vTotal, unsigned* hFreq, char* scan,
                        uint16_t* hActive, uint16_t* vActive)
{
    CheckDest(dest, "MeasureTiming 1");
    const int status = MeasureTiming(dest, hTotal, vTotal, hFreq, scan);
    // Uses the scan that the call above has just measured, so it must not run if that call failed.
    return status == eSUCCESS ? MeasureDVIActives(dest, hActive, vActive, *scan) : status;
}

// The position is what the front porch and the picture leave of the total, that is sync and back
// porch. With a total of 1650, 1280 active pixels and a porch of 110 it is 260; with 750, 720 and
// 5 lines it is 25.
int FPGA::MeasureTiming(eDest_tag dest, uint16_t* hTotal, uint16_t* vTotal, unsigned* hFreq, char* scan,
                        uint16_t* hActive, uint16_t* vActive, uint16_t* hPos, uint16_t* vPos)
{
    CheckDest(dest, "MeasureTiming 2");
    Sleep(40ms); // for the counters to see a whole frame

    uint16_t hPorch = 0;
    uint16_t vPorch = 0;
    int status = MeasureTiming(dest, hTotal, vTotal, hFreq, scan, hActive, vActive);
    if (status == eSUCCESS)
        status = MeasureDVIFrontPorches(dest, &hPorch, &vPorch, *scan);
    if (status == eSUCCESS) {
        *hPos = static_cast<uint16_t>(*hTotal - *hActive - hPorch);
        *vPos = static_cast<uint16_t>(*vTotal - *vActive - vPorch);
    }
    return status;
}

// Clamps the percentage first, so the register gets 0 to 1024; 50 percent is 512. Fractions are
// cut off.
int FPGA::SetAutoCfgThreshold(eDest_tag dest, float percent)
{
    const float level = std::clamp(percent, 0.0F, 100.0F) / 100 * kFullScale;
    return Write(Block(dest, __func__) + kThreshold, static_cast<uint16_t>(level));
}

// Adds back the two pixels the pipeline took off the count.
int FPGA::GetMeasuredHPosition(eDest_tag dest, int* position)
{
    uint16_t first = 0;
    const int status = Read(Block(dest, __func__) + kFirstPixel, &first);
    if (status == eSUCCESS)
        *position = first + kPixelLatency;
    return status;
}

int FPGA::GetMeasuredVPosition(eDest_tag dest, int* position)
{
    const int block = Block(dest, __func__);
    char scan = kScanProgressive;
    uint16_t first = 0;
    int status = ReadScan(*this, dest, &scan);
    if (status == eSUCCESS)
        status = Read(block + kFirstLine, &first);
    if (status == eSUCCESS)
        *position = FieldLinesToFrameLines(first, scan);
    return status;
}

// Both ends belong to the picture, hence the 1: pixels 258 to 1537 make 1280. The latency is the
// same at both ends and cancels out.
int FPGA::GetMeasuredHActive(eDest_tag dest, int* active)
{
    const int block = Block(dest, __func__);
    uint16_t first = 0;
    uint16_t last = 0;
    const int status = ReadPair(*this, block + kFirstPixel, &first, block + kLastPixel, &last);
    if (status == eSUCCESS)
        *active = last - first + 1;
    return status;
}

int FPGA::GetMeasuredVActive(eDest_tag dest, int* active)
{
    const int block = Block(dest, __func__);
    char scan = kScanProgressive;
    uint16_t first = 0;
    uint16_t last = 0;
    int status = ReadScan(*this, dest, &scan);
    if (status == eSUCCESS)
        status = ReadPair(*this, block + kFirstLine, &first, block + kLastLine, &last);
    if (status == eSUCCESS)
        *active = FieldLinesToFrameLines(last - first + 1, scan);
    return status;
}

// Refuses any other mode before touching the register.
int FPGA::SetColorAverageReadMode(eDest_tag dest, eColorAverageMode mode)
{
    const int block = Block(dest, __func__);
    if (mode != eColorAverageMode::Gain && mode != eColorAverageMode::BlackOffset)
        return eERR_OUT_OF_RANGE;
    return Write(block + kColorAverageMode, static_cast<uint16_t>(mode));
}

int FPGA::GetColorAverage(eDest_tag dest, uint16_t* value, int channel)
{
    const int block = Block(dest, __func__);
    if (channel < 0 || channel >= std::ssize(kColorAverage))
        return eERR_OUT_OF_RANGE;

    const int status = Read(block + kColorAverage[channel], value);
    // Keeps the low ten bits, so an average lies between 0 and 1023.
    if (status == eSUCCESS)
        *value &= kFullScale - 1;
    return status;
}

// Points at the end of the clamp pulse, in the block's own count, so the latency is taken off here
// where GetMeasuredHPosition adds it. A clamp at 10 with a width of 20 gives 28.
int FPGA::SetBlackReferencePosition(eDest_tag dest, int clampPosition, int clampWidth)
{
    return Write(Block(dest, __func__) + kBlackReference,
                 static_cast<uint16_t>(clampPosition + clampWidth - kPixelLatency));
}
