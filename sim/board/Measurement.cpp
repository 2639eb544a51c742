/*
 * Turns the format of a routed signal into the readings that timing hardware would give.
 * Measurement blocks calculate at each read, so they follow the routing at once, while the clock
 * counters hold the value latched by their last 1-then-0 sequence. Both take their signals from
 * Routing and keep no copy of them.
 */
#include "sim/board/Measurement.h"

#include <cmath>
#include <utility>

namespace sim {

namespace {

constexpr uint16_t kBlockBase[] = {0x099C, 0x0D9C};

enum Offset {
    kLinePeriod = 0x04,
    kFramePeriod = 0x06,
    kHorizontalTotal = 0x08,
    kFirstPixel = 0x0A,
    kLastPixel = 0x0C,
    kActiveWidth = 0x0E,
    kActiveHeight = 0x10,
    kHorizontalPorch = 0x1A,
    kVerticalPorch = 0x1C,
    kFirstLine = 0x2C,
    kLastLine = 0x2E,
};

constexpr double kPeriodClockHz = 864e6;

// What the FPGA's own pipeline takes off its readings.
constexpr int kFirstPixelLead = 2;
constexpr int kHorizontalPorchLead = 20;
constexpr int kVerticalPorchLead = 1;

constexpr uint16_t kVideoMuxCounter[] = {0x09B0, 0x0DB0};
constexpr uint16_t kMainOutputCounter = 0x09E8;
constexpr uint16_t kMezzanineOutputCounter = 0x11B0;
constexpr uint16_t kCountLowOffset = 2;
constexpr uint16_t kCountStatusOffset = 4;
constexpr uint16_t kCountComplete = 1 << 15;

/// Nothing for a register that holds no measurement.
std::optional<int> Measure(const Routing::Signal& signal, int offset)
{
    const tag_vidf& f = signal.format;
    const bool progressive = f.cInterlaced == kScanProgressive;
    // Scales pixels of the format to samples of this signal's line. The test for zero prevents a
    // division by zero for a format without a line length.
    const auto samples = [&](int pixels) {
        return f.usiHorTotalPixels ? std::lround(1.0 * pixels * signal.samplesPerLine / f.usiHorTotalPixels) : 0;
    };
    // An interlaced frame of 525 lines has 525 half-lines in each field, while 750 progressive
    // lines make 1500.
    const auto halfLines = [&](int lines) { return progressive ? 2 * lines : lines; };
    const auto fieldLines = [&](int lines) { return progressive ? lines : lines / 2; };

    // What remains of the line after picture, front porch and sync is the back porch. For 1650
    // total, 1280 active, 110 front porch and 40 sync, with 1650 samples per line, that is 220,
    // less the lead 218; the last pixel is then 218 + 1280 - 1 = 1497.
    const int firstPixel =
        samples(f.usiHorTotalPixels - f.usiHorActivePixels - f.usiHorFrPorchPixels - f.usiHorSyncPixels) -
        kFirstPixelLead;
    const int firstLine =
        fieldLines(f.usiVertTotalLines - f.usiVertActiveLines - f.usiVertFrPorchLines - f.usiVertSyncLines);

    switch (offset) {
    case kLinePeriod:
        // The period in ticks of the 864 MHz clock: a line rate of 45000 Hz gives 19200.
        return f.uliHorFreq ? std::lround(kPeriodClockHz / f.uliHorFreq) : 0;
    case kFramePeriod:
        return halfLines(f.usiVertTotalLines);
    case kHorizontalTotal:
        return signal.samplesPerLine;
    case kFirstPixel:
        return firstPixel;
    case kLastPixel:
        return firstPixel + samples(f.usiHorActivePixels) - 1;
    case kActiveWidth:
        return samples(f.usiHorActivePixels);
    case kActiveHeight:
        return halfLines(f.usiVertActiveLines);
    case kHorizontalPorch:
        return samples(f.usiHorFrPorchPixels) - kHorizontalPorchLead;
    case kVerticalPorch:
        return halfLines(f.usiVertFrPorchLines - kVerticalPorchLead);
    case kFirstLine:
        return firstLine;
    case kLastLine:
        return firstLine + fieldLines(f.usiVertActiveLines) - 1;
    default:
        return std::nullopt;
    }
}

uint32_t PixelClock(const tag_vidf& format, double perMegahertz)
{
    // Rounds, because a product such as 74.176 * 1000 may fall just below the whole number and
    // would be cut to one less.
    return static_cast<uint32_t>(std::llround(format.fPixelClock * perMegahertz));
}

uint32_t InputKilohertz(const Routing& routing, int destination)
{
    const std::optional<Routing::Signal> signal = routing.SignalOnDestination(destination);
    return signal ? PixelClock(signal->format, 1e3) : 0;
}

} // namespace

MeasurementBlock::MeasurementBlock(Registers& registers, const Routing& routing, int destination)
    : m_routing(routing), m_destination(destination)
{
    registers.Attach(kBlockBase[destination] + kLinePeriod, kBlockBase[destination] + kLastLine, *this);
}

uint16_t MeasurementBlock::Read(uint16_t address, uint16_t stored)
{
    const std::optional<Routing::Signal> signal = m_routing.SignalOnDestination(m_destination);
    // Measured even without a signal, on an empty one, to learn whether the offset is a
    // measurement. Other addresses return the stored word, which is how the results of the
    // counters at 0x09B0 and 0x0DB0, inside these ranges, can be read.
    const std::optional<int> value = Measure(signal.value_or(Routing::Signal{}), address - kBlockBase[m_destination]);
    if (!value)
        return stored;
    return signal ? static_cast<uint16_t>(*value) : 0;
}

ClockCounter::ClockCounter(Registers& registers, uint16_t control, std::function<uint32_t()> count)
    : m_registers(registers), m_count(std::move(count))
{
    registers.Attach(control, control, *this);
}

void ClockCounter::Write(uint16_t address, uint16_t value)
{
    // The exchange records every write, so 0 latches only directly after 1; the sequence 1, 3, 0
    // does nothing.
    if (std::exchange(m_armed, value == 1) && value == 0) {
        const uint32_t count = m_count();
        m_registers.Store(address + kCountLowOffset, static_cast<uint16_t>(count));
        // A count of 148500 (0x24414) gives the low word 0x4414 and the status 0x8002. Counts must
        // stay below 2^31 to keep clear of the completion bit.
        m_registers.Store(address + kCountStatusOffset, static_cast<uint16_t>(kCountComplete | count >> 16));
    }
}

// Blocks and counters register their own addresses, so they must not be moved. The blocks are
// declared first and attach first; two counter controls lie within their ranges, so the order of
// the members matters. The mezzanine counter counts in hertz, the other three in kilohertz.
Measurement::Measurement(Registers& registers, const Routing& routing)
    : m_blocks{{{registers, routing, 0}, {registers, routing, 1}}},
      m_counters{{
          {registers, kVideoMuxCounter[0], [&routing] { return InputKilohertz(routing, 0); }},
          {registers, kVideoMuxCounter[1], [&routing] { return InputKilohertz(routing, 1); }},
          {registers, kMainOutputCounter, [&routing] { return PixelClock(routing.ProcessorOutput(0), 1e3); }},
          {registers, kMezzanineOutputCounter, [&routing] { return PixelClock(routing.ProcessorOutput(1), 1e6); }},
      }}
{
}

} // namespace sim
