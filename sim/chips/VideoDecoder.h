#pragma once

#include "sim/board/Board.h"

namespace sim {

/// The ADV7188 of one analog path: two register maps, and a status that follows the path's input.
class VideoDecoder : public I2cChip {
public:
    VideoDecoder(Board& board, int path);

    uint8_t Read(uint8_t reg) override;
    void Write(uint8_t reg, uint8_t value) override;

    /// The second map's registers carry the prefix "2:".
    std::vector<std::string> Describe() const override;

private:
    bool InSecondMap(uint8_t reg) const;
    uint8_t Status() const;

    const Board& m_board;
    const int m_path;
    std::array<uint8_t, 256> m_secondMap{};
};

} // namespace sim
