#pragma once

#include "sim/chips/ColorAverages.h"
#include "sim/chips/OutputView.h"
#include "sim/chips/SdiChips.h"
#include "sim/chips/VideoDecoder.h"

namespace sim {

/// The video chips, wired to the board, with the bench requests `vxp` and `output`.
class Chips {
public:
    Chips(Machine& machine, Board& board);

private:
    SdiReceiver m_sdiReceiver;
    SdiTransmitter m_sdiTransmitter;
    VideoProcessor m_mainProcessor;
    VideoProcessor m_mezzanineProcessor; ///< out of the bus's reach where there is no mezzanine
    GspiMaster m_mainMaster;
    GspiMaster m_mezzanineMaster;
    std::array<Converter, 2> m_converters;
    ColorAverages m_averages;
    std::array<VideoDecoder, 2> m_decoders;
    OutputView m_view;
};

} // namespace sim
