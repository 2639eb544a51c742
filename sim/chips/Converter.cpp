/*
 * Models an analog converter whose output is right only when its gain and offset registers match
 * fixed true values for the path and channel. The level functions combine the source's level with
 * the errors that the programmed registers leave, which is what a calibration loop measures. Sync
 * detection is not stored but follows the source that the multiplexer puts on this path.
 */
#include "sim/chips/Converter.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

constexpr uint8_t kAddress[] = {0x98, 0x9A};

constexpr uint8_t kPllHigh = 0x01;
constexpr uint8_t kPllLow = 0x02;
constexpr uint8_t kGainPairs = 0x05;
constexpr uint8_t kOffsetPairs = 0x0B;

constexpr uint8_t kSyncDetect = 0x24;
constexpr uint8_t kHSync = 1 << 7;
constexpr uint8_t kVSync = 1 << 5;
constexpr uint8_t kSyncOnGreen = 1 << 3;

// By path and channel
constexpr int kTrueOffset[2][3] = {{250, 262, 271}, {268, 244, 257}};
constexpr int kTrueRgbGain[2][3] = {{296, 304, 312}, {309, 293, 317}};
constexpr int kTrueComponentGain[2][3] = {{254, 258, 251}, {260, 253, 257}};

constexpr int kFullScale = 1023;
constexpr int kMidScale = 512;

} // namespace

Converter::Converter(Board& board, int path) : m_board(board), m_path(path)
{
    board.AttachI2c(kAddress[path], *this);
    board.AttachConverter(path, *this);
}

uint8_t Converter::Read(uint8_t reg)
{
    if (reg != kSyncDetect)
        return I2cChip::Read(reg);
    const std::optional<Source> source = m_board.SourceOnInput(m_board.InputOnPath(m_path));
    if (!source || !IsAnalog(source->kind))
        return 0;
    return source->kind == SignalKind::Rgb ? kHSync | kVSync : kSyncOnGreen;
}

int Converter::PllDivider() const
{
    // Twelve bits, of which the low register holds the last four in its upper half: 0x35 and 0xA0
    // give 0x35A, or 858.
    return m_registers[kPllHigh] << 4 | m_registers[kPllLow] >> 4;
}

int Converter::TenBits(int firstPair, int channel) const
{
    // A channel takes two registers, so channel 1's gain is at 0x07 and 0x08. Bytes 0x80 and 0x40
    // there give 513.
    const int pair = firstPair + 2 * channel;
    return m_registers[pair] << 2 | m_registers[pair + 1] >> 6;
}

int Converter::OffsetError(int channel) const
{
    // Positive while the register is below the true offset: 240 against 250 lifts the output by
    // 10.
    return kTrueOffset[m_path][channel] - TenBits(kOffsetPairs, channel);
}

/// The gain register sets the input range, so the swing shrinks as it rises.
int Converter::Amplified(int swing, int trueGain, int channel) const
{
    // The minimum of 1 avoids a division by zero when the gain registers are still 0.
    const int gain = std::max(TenBits(kGainPairs, channel), 1);
    // Floor matters for levels below mid-scale: -448 * 254 / 256 is -444.5 and becomes -445, where
    // a plain cast would give -444.
    return static_cast<int>(std::floor(static_cast<double>(swing * trueGain) / gain));
}

int Converter::RgbBlack(int channel) const
{
    return OffsetError(channel);
}

int Converter::RgbWhite(int channel) const
{
    return Amplified(kFullScale, kTrueRgbGain[m_path][channel], channel) + OffsetError(channel);
}

int Converter::Component(int channel, int level) const
{
    // The gain acts on the distance from mid-scale, so a level of 512 shows the offset error
    // alone.
    return kMidScale + Amplified(level - kMidScale, kTrueComponentGain[m_path][channel], channel) +
           OffsetError(channel);
}

} // namespace sim
