#pragma once

#include "sim/chips/Converter.h"

namespace sim {

/// The FPGA's colour averages, which follow the converter on a destination's path, and the levels that the bench gives
/// the sources for them (`level`). An RGB source shows black and full white, between which the read mode chooses. Any
/// other shows its flat levels, black at first; they stay over a power cut, like the source.
class ColorAverages : public RegisterBlock {
public:
    ColorAverages(Machine& machine, Board& board, const std::array<Converter, 2>& converters);

    uint16_t Read(uint16_t address, uint16_t stored) override;

private:
    using Levels = std::array<int, 3>;

    int Average(int destination, int channel) const;
    void SetLevels(BenchRequest& request);
    void Save() const;

    const Board& m_board;
    const std::array<Converter, 2>& m_converters;
    const std::string m_statePath;
    std::array<Levels, kLastDviInput> m_levels;
};

} // namespace sim
