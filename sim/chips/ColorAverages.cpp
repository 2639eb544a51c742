/*
 * Computes the colour averages that software reads while it calibrates the converters. A read is
 * turned into a destination and a channel, the crosspoint gives the converter on that path, and
 * the converter's model gives the value from the source's level. The levels come from the bench
 * request `level` and are written to a state file, which the constructor reads back.
 */
#include "sim/chips/ColorAverages.h"

#include "util/Text.h"

#include <algorithm>

namespace sim {

namespace {

/// By destination: channel 0's average, with the other two behind it. What is written there is the read mode.
constexpr uint16_t kAverages[] = {0x09BA, 0x0DBA};
constexpr int kRegisterStride = 2;
constexpr uint16_t kReadBlackLevel = 1;

constexpr int kMaxLevel = 1023;

} // namespace

ColorAverages::ColorAverages(Machine& machine, Board& board, const std::array<Converter, 2>& converters)
    : m_board(board), m_converters(converters), m_statePath(machine.root.StatePath("levels"))
{
    m_levels.fill({512, 64, 512});
    // Each destination has three registers two addresses apart, such as 0x09BA, 0x09BC and 0x09BE.
    for (const uint16_t first : kAverages)
        board.Attach(first, first + 2 * kRegisterStride, *this);

    machine.bench.Add("level", [this, &board](BenchRequest& request) {
        const VLock lock(board.Mutex());
        SetLevels(request);
        Save();
        return Lines{};
    });
    // Saved lines go through the same parser as the request, so Save must keep writing what
    // SetLevels accepts.
    for (const std::string& line : Split(ReadHostFile(m_statePath), '\n')) {
        BenchRequest request(line);
        SetLevels(request);
    }
}

void ColorAverages::SetLevels(BenchRequest& request)
{
    const int input = request.Integer(kFirstInput, kLastDviInput);
    // The levels are collected aside and stored after End, so a request that throws halfway leaves
    // the old ones whole.
    Levels levels{};
    for (int& level : levels)
        level = request.Integer(0, kMaxLevel);
    request.End();
    m_levels[input - 1] = levels;
}

void ColorAverages::Save() const
{
    std::string text;
    int input = kFirstInput;
    for (const Levels& levels : m_levels)
        text += StringPrintf("%d %d %d %d\n", input++, levels[0], levels[1], levels[2]);
    WriteHostFile(m_statePath, text);
}

uint16_t ColorAverages::Read(uint16_t address, uint16_t /*stored*/)
{
    // Address 0x0DBE belongs to destination 1, and (0x0DBE - 0x0DBA) / 2 makes it channel 2.
    const int destination = address < kAverages[1] ? 0 : 1;
    const int channel = (address - kAverages[destination]) / kRegisterStride;
    // An uncalibrated converter can land outside ten bits, for example below 0 when its offset
    // register is set too high.
    return static_cast<uint16_t>(std::clamp(Average(destination, channel), 0, kMaxLevel));
}

int ColorAverages::Average(int destination, int channel) const
{
    const auto route = static_cast<eSource_tag>(m_board.Crosspoint(destination));
    // Only a signal that comes through an ADC has an average; the decoders and digital inputs read
    // 0.
    if ((route != eSource_tag::AdcA && route != eSource_tag::AdcB) || !m_board.HasSignal(destination))
        return 0;

    const Converter& converter = m_converters[route == eSource_tag::AdcA ? 0 : 1];
    const int input = m_board.InputOnDestination(destination);
    // The dereference relies on the signal check above.
    if (m_board.SourceOnInput(input)->kind != SignalKind::Rgb)
        return converter.Component(channel, m_levels[input - 1][channel]);
    // The mode is the value last written to the destination's first register, and it holds for all
    // three channels. Any value but 1 selects white.
    return m_board.Stored(kAverages[destination]) == kReadBlackLevel ? converter.RgbBlack(channel)
                                                                     : converter.RgbWhite(channel);
}

} // namespace sim
