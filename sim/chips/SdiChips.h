#pragma once

#include "sim/chips/GspiMaster.h"

namespace sim {

/// The GS2961: a register file that also describes the signal on the SDI input.
class SdiReceiver : public GspiChip {
public:
    explicit SdiReceiver(const Board& board);

    uint16_t ReadWord(uint32_t address) override;

private:
    const Board& m_board;
};

/// The GS2962: a register file.
class SdiTransmitter : public GspiChip {
public:
    SdiTransmitter();
};

} // namespace sim
