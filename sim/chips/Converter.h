#pragma once

#include "sim/board/Board.h"

namespace sim {

/// The AD9984 of one analog path. Each channel has a true offset and gain of its own, for the calibration to find.
class Converter : public I2cChip, public ConverterPins {
public:
    Converter(Board& board, int path);

    // What a channel puts out, without noise and before it is clamped to ten bits.
    int RgbBlack(int channel) const;
    int RgbWhite(int channel) const;
    int Component(int channel, int level) const;

    uint8_t Read(uint8_t reg) override;
    int PllDivider() const override;

private:
    int TenBits(int firstPair, int channel) const;
    int OffsetError(int channel) const;
    int Amplified(int swing, int trueGain, int channel) const;

    const Board& m_board;
    const int m_path;
};

} // namespace sim
