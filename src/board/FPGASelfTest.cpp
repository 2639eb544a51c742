// Bus tests, the HDCP block's link test and the clock counters. A read that fails is never taken for an answer.

#include "board/FPGA.h"

#include "board/FPGAMap.h"
#include "output/OutputManager.h"
#include "util/SysPrint.h"

#include <cmath>

using namespace fpga;

namespace {

constexpr int kLinkTestControl = 0x031A;
constexpr int kLinkTestResult1 = 0x031C;
constexpr int kLinkTestResult2 = 0x032C;

// kLinkTestControl
constexpr uint16_t kStartLinkTest = 1;
constexpr uint16_t kClearLinkTest = 2;

// The clock counters
constexpr int kVideoMuxCounterA = 0x09B0;
constexpr int kVideoMuxCounterB = 0x0DB0;
constexpr int kMainOutputCounter = 0x09E8;
constexpr int kMezzanineCounter = 0x11B0;

// Offsets within a counter
constexpr int kCounterControl = 0x0;
constexpr int kCounterLow = 0x2;
constexpr int kCounterStatus = 0x4;

// kCounterStatus
constexpr int kCountComplete = 1 << 15;
constexpr int kMainCountHighBits = 0x0003;
constexpr int kMezzanineCountHighBits = 0x0FFF;

constexpr int kPolls = 101;
constexpr int kLinkTestPolls = 501;
constexpr unsigned kClockSamples = 5;
constexpr double kClockTolerance = 0.02;

/// Reads a register into `value` until that satisfies `done`, with a pause after every read.
template <typename Predicate>
bool Poll(FPGA& fpga, int address, int reads, Duration pause, uint16_t& value, Predicate done)
{
    for (int i = 0; i < reads; ++i) {
        const int status = fpga.Read(address, &value);
        Sleep(pause);
        if (status == eSUCCESS && done(value))
            return true;
    }
    return false;
}

bool RunCounter(FPGA& fpga, int counter, Duration pause)
{
    uint16_t status = 0;
    return fpga.Write(counter + kCounterControl, 1) == eSUCCESS &&
           fpga.Write(counter + kCounterControl, 0) == eSUCCESS &&
           Poll(fpga, counter + kCounterStatus, kPolls, pause, status,
                [](uint16_t word) { return (word & kCountComplete) != 0; });
}

std::optional<unsigned> ReadCounter(FPGA& fpga, int counter, unsigned highBits)
{
    uint16_t high = 0;
    uint16_t low = 0;
    if (fpga.Read(counter + kCounterStatus, &high) != eSUCCESS || fpga.Read(counter + kCounterLow, &low) != eSUCCESS)
        return std::nullopt;
    return (high & highBits) << 16 | low;
}

int CompareWithPixelClock(eOutputKey output, float countsPerMHz, unsigned measured)
{
    float megahertz = 0;
    if (GetOutputManager()->GetOutputPixelClock(output, &megahertz) != eSUCCESS)
        return eERR_FAILED;

    const double expected = std::trunc(megahertz * countsPerMHz);
    return std::abs(expected - measured) > kClockTolerance * expected ? eERR_FAILED : eSUCCESS;
}

} // namespace

int FPGA::TestScratchRegister(int address, const char* testName)
{
    uint16_t value = 0;
    const bool known = Read(address, &value) == eSUCCESS;
    const auto pattern = static_cast<uint16_t>(value + 1);
    if (known && Write(address, pattern) == eSUCCESS &&
        Poll(*this, address, kPolls, 10ms, value, [pattern](uint16_t word) { return word == pattern; }))
        return eSUCCESS;

    DebugPrintf("%s Timeout (%d)(0x%x)\n", testName, value, value);
    return eERR_FAILED;
}

int FPGA::TestSpartanS250SPI()
{
    return TestScratchRegister(kS250 + kScratch, __func__);
}

int FPGA::TestVirtexLX25SPI()
{
    return TestScratchRegister(kLX25 + kScratch, __func__);
}

int FPGA::TestSpartanS200SPI()
{
    return TestScratchRegister(kS200 + kScratch, __func__);
}

int FPGA::TestVirtexLX15SPI()
{
    return TestScratchRegister(kLX15 + kScratch, __func__);
}

int FPGA::TestHDCPSPI()
{
    return TestScratchRegister(kHdcpBlock + kScratch, __func__);
}

int FPGA::TestHDCP(uint16_t* word1, uint16_t* word2)
{
    *word1 = 0;
    *word2 = 0;

    // Without both writes, the words would be those of an earlier run.
    bool finished = false;
    if (Write(kLinkTestControl, kClearLinkTest) == eSUCCESS) {
        uint16_t cleared = 0;
        Poll(*this, kLinkTestResult1, kLinkTestPolls, 10ms, cleared, [](uint16_t word) { return word == 0; });
        if (Write(kLinkTestControl, kStartLinkTest) == eSUCCESS) {
            finished =
                Poll(*this, kLinkTestResult1, kLinkTestPolls, 10ms, *word1, [](uint16_t word) { return word != 0; });
            Read(kLinkTestResult2, word2);
        }
    }
    if (finished)
        return eSUCCESS;

    DebugPrintf("TestHDCP Timeout(%d)(%x)\n", *word1, *word1);
    return eERR_FAILED;
}

int FPGA::GetClockFreq(eDest_tag dest, eDiagClk clock, unsigned* kHz)
{
    *kHz = 0;
    int counter = kMainOutputCounter;
    if (clock == eDiagClk::VideoMux) {
        if (!IsMainDest(dest)) {
            printf("GetClockFreq invalid eDest parameter of %d\n", ToInt(dest));
            return eERR_OUT_OF_RANGE;
        }
        counter = dest == eDest_tag::A ? kVideoMuxCounterA : kVideoMuxCounterB;
    } else if (clock != eDiagClk::MainOutput) {
        printf("GetClockFreq invalid eDiagClk parameter of %d\n", ToInt(clock));
        return eERR_OUT_OF_RANGE;
    }

    if (!RunCounter(*this, counter, 1ms)) {
        printf("getClockFreq timed out waiting for measurement complete flag\n");
        return eERR_FAILED;
    }

    unsigned sum = 0;
    for (unsigned i = 0; i < kClockSamples; ++i) {
        const auto sample = ReadCounter(*this, counter, kMainCountHighBits);
        if (!sample)
            return eERR_FAILED;
        sum += *sample;
        Sleep(2ms);
    }
    *kHz = sum / kClockSamples;
    return eSUCCESS;
}

int FPGA::GetVMUXClockFreq(unsigned* kHz, eDest_tag dest)
{
    CheckDest(dest, __func__);
    return GetClockFreq(dest, eDiagClk::VideoMux, kHz);
}

int FPGA::GetVXPClockFreq(unsigned* kHz)
{
    return GetClockFreq(eDest_tag::A, eDiagClk::MainOutput, kHz);
}

int FPGA::GetMezzClockFreq(unsigned* hz)
{
    std::optional<unsigned> count;
    if (RunCounter(*this, kMezzanineCounter, 10ms))
        count = ReadCounter(*this, kMezzanineCounter, kMezzanineCountHighBits);
    *hz = count.value_or(0);
    return count ? eSUCCESS : eERR_FAILED;
}

int FPGA::TestClocks()
{
    unsigned kHz = 0;
    GetVXPClockFreq(&kHz);
    return CompareWithPixelClock(eOutputKey::Program, 1e3F, kHz);
}

int FPGA::TestMezzClocks()
{
    unsigned hz = 0;
    GetMezzVXPClockFreq(&hz);
    return CompareWithPixelClock(eOutputKey::Preview, 1e6F, hz);
}
