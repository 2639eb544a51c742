/*
 * Works out which input, signal and format reach a destination, from the routing registers and the
 * sources that are plugged in. Crosspoint gives the chip or input that feeds a destination; for an
 * analog path, the multiplexer then gives the input and the route field the chip that receives it.
 * Nothing is cached, so a changed register or source shows at the next call. Read builds the
 * detector registers from the same lookups.
 */
#include "sim/board/Routing.h"

namespace sim {

namespace {

// Each of these two holds a 3-bit field for path A and, four bits up, one for path B.
constexpr uint16_t kAnalogMultiplexer = 0x0190;
constexpr uint16_t kAnalogRoute = 0x0192;

constexpr uint16_t kSyncDetect = 0x019A;
constexpr uint16_t kAnalogStandard[] = {0x01A0, 0x01A2};
constexpr uint16_t kDecoderType = 0x01A4;
constexpr uint16_t kCrosspoint[] = {0x0990, 0x0992};
constexpr uint16_t kMezzanineSource = 0x099A;

constexpr uint16_t kDviSync[] = {1 << 0, 1 << 1, 1 << 6, 1 << 7};
constexpr uint16_t kHorizontalSync[] = {1 << 2, 1 << 3};
constexpr uint16_t kSyncOnGreen[] = {1 << 4, 1 << 5};

enum AnalogStandardCode : uint16_t { kNeither = 0, kNtsc = 1, kPal = 2 };
enum DecoderTypeCode : uint16_t { kComponent = 0, kComposite = 1, kLumaChroma = 2, kNoDecoderSignal = 3 };

constexpr int kMezzanine = ToInt(eDest_tag::Mezz);
constexpr int kNotRouted = -1;

Routing::Signal AsItComes(const tag_vidf& format)
{
    return {format, format.usiHorTotalPixels};
}

} // namespace

Routing::Routing(Registers& registers, const Connectors& connectors) : m_registers(registers), m_connectors(connectors)
{
    // The range also takes in addresses between the detectors that Read does not compute; for
    // those it hands back the stored value.
    registers.Attach(kSyncDetect, kDecoderType, *this);
}

int Routing::PathField(uint16_t address, int path) const
{
    // Path 1's field is four bits up: a register of 0x0031 gives 1 for path 0 and 3 for path 1.
    return m_registers.Stored(address) >> 4 * path & 7;
}

int Routing::InputOnPath(int path) const
{
    // The field counts from 0 and inputs from 1, so a field of 3 means input 4.
    return PathField(kAnalogMultiplexer, path) + 1;
}

int Routing::Crosspoint(int destination) const
{
    // The mezzanine gets a copy of what goes to one of the main processor's ports, or else that processor's output.
    if (destination == kMezzanine)
        destination = m_registers.Stored(kMezzanineSource);
    // The test keeps the index inside kCrosspoint. A mezzanine source that is not one of the main
    // ports ends here as kNotRouted.
    return destination < kMezzanine ? m_registers.Stored(kCrosspoint[destination]) : kNotRouted;
}

int Routing::InputOnDestination(int destination) const
{
    // The ADC and the decoder of a path share one multiplexer, so both lead to the same input,
    // whichever of them the path really feeds.
    switch (static_cast<eSource_tag>(Crosspoint(destination))) {
    case eSource_tag::AdcA:
    case eSource_tag::DecoderA:
        return InputOnPath(0);
    case eSource_tag::AdcB:
    case eSource_tag::DecoderB:
        return InputOnPath(1);
    case eSource_tag::Dvi5:
        return 5;
    case eSource_tag::Dvi6:
        return 6;
    case eSource_tag::Dvi7:
        return 7;
    case eSource_tag::Dvi8:
        return 8;
    case eSource_tag::Sdi:
        return kSdiInput;
    case eSource_tag::Logo:
        return kLogoInput;
    }
    // Inputs count from 1, so 0 stands for no input.
    return 0;
}

std::optional<Routing::Signal> Routing::SignalOnPath(int path, eRoute_tag route) const
{
    const std::optional<Source> source = m_connectors.SourceOnInput(InputOnPath(path));
    // The path has to be switched to the chip that is asked for. A crosspoint set to the ADC while
    // the path feeds the decoder gets nothing.
    if (!source || PathField(kAnalogRoute, path) != ToInt(route))
        return std::nullopt;

    if (route == eRoute_tag::Decoder && IsDecodable(source->kind))
        return AsItComes(*source->format);
    // The ADC's PLL sets the samples in a line, so a wrongly programmed divider shows up here even
    // though the format is right. Without an attached converter the count is 0.
    if (route == eRoute_tag::ADC && IsAnalog(source->kind))
        return Signal{*source->format, m_converters[path] ? m_converters[path]->PllDivider() : 0};
    return std::nullopt;
}

std::optional<Routing::Signal> Routing::SignalOnDestination(int destination) const
{
    switch (static_cast<eSource_tag>(Crosspoint(destination))) {
    case eSource_tag::AdcA:
        return SignalOnPath(0, eRoute_tag::ADC);
    case eSource_tag::AdcB:
        return SignalOnPath(1, eRoute_tag::ADC);
    case eSource_tag::DecoderA:
        return SignalOnPath(0, eRoute_tag::Decoder);
    case eSource_tag::DecoderB:
        return SignalOnPath(1, eRoute_tag::Decoder);
    // This source carries the timing of processor 0's own output, so no connector is consulted.
    case eSource_tag::Logo:
        return AsItComes(ProcessorOutput(0));
    default:
        // What is left are sources that do not pass through an analog path. An analog source on
        // such an input gives no signal, as no ADC or decoder stands in between.
        const std::optional<Source> source = m_connectors.SourceOnInput(InputOnDestination(destination));
        if (!source || IsAnalog(source->kind))
            return std::nullopt;
        return AsItComes(*source->format);
    }
}

tag_vidf Routing::ProcessorOutput(int processor) const
{
    // A processor that was never attached counts as one with an empty timing.
    return m_processors[processor] ? m_processors[processor]->OutputTiming() : tag_vidf{};
}

uint16_t Routing::Read(uint16_t address, uint16_t stored)
{
    switch (address) {
    case kSyncDetect:
        return SyncBits();
    case kAnalogStandard[0]:
        return AnalogStandard(0);
    case kAnalogStandard[1]:
        return AnalogStandard(1);
    case kDecoderType:
        // Codes run from 0 to 3 and take two bits per destination: composite on 0 and no signal on
        // 1 read as 1 | 3 << 2 = 0x0D.
        return DecoderType(0) | DecoderType(1) << 2;
    default:
        return stored;
    }
}

uint16_t Routing::SyncBits() const
{
    uint16_t bits = 0;
    for (int input = kFirstDviInput; input <= kLastDviInput; ++input) {
        const std::optional<Source> source = m_connectors.SourceOnInput(input);
        // The sync bits of the DVI inputs are not adjacent, hence the table in input order.
        if (source && IsDvi(source->kind))
            bits |= kDviSync[input - kFirstDviInput];
    }
    for (const int path : {0, 1}) {
        const std::optional<Source> source = m_connectors.SourceOnInput(InputOnPath(path));
        // RGB reports horizontal sync and other analog kinds sync on green, so a path never sets
        // both. The route field plays no part: sync is seen even while the path feeds the other
        // chip.
        if (source && IsAnalog(source->kind))
            bits |= source->kind == SignalKind::Rgb ? kHorizontalSync[path] : kSyncOnGreen[path];
    }
    return bits;
}

uint16_t Routing::AnalogStandard(int path) const
{
    const std::optional<Source> source = m_connectors.SourceOnInput(InputOnPath(path));
    // A missing or digital source reads the same as an analog one in a format that is neither NTSC
    // nor PAL.
    if (!source || !IsAnalog(source->kind))
        return kNeither;
    if (IsNtsc(*source->format))
        return kNtsc;
    return IsPal(*source->format) ? kPal : kNeither;
}

/// Goes by the connector, whichever chip the crosspoint takes it from: detection asks before it changes the route.
uint16_t Routing::DecoderType(int destination) const
{
    const std::optional<Source> source = m_connectors.SourceOnInput(InputOnDestination(destination));
    if (!source || !IsDecodable(source->kind))
        return kNoDecoderSignal;
    if (source->kind == SignalKind::Cvbs)
        return kComposite;
    // Decodable kinds other than composite and Y/C count as component, whose code is 0; that is
    // why a missing signal needs a code of its own.
    return source->kind == SignalKind::Yc ? kLumaChroma : kComponent;
}

} // namespace sim
