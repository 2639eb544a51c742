#pragma once

#include "sim/chips/VideoProcessor.h"

namespace sim {

/// Works out what an output shows (`output`), following the picture from the crosspoint through the processor's layers
/// and the logo mixer to the fade, the pattern generator and the blanking. The caller holds the board's lock.
class OutputView {
public:
    OutputView(const Options& options, const Board& board, const VideoProcessor& main, const VideoProcessor& mezzanine)
        : m_options(options), m_board(board), m_main(main), m_mezzanine(mezzanine)
    {
    }

    /// A summary, then a line for each layer.
    Lines Describe(bool preview) const;

private:
    const VideoProcessor& Processor(bool preview) const { return preview ? m_mezzanine : m_main; }
    std::string AfterStage(bool preview) const;
    std::string Composition(bool preview) const;
    std::string Content(bool preview, int layer) const;
    std::string LayerLine(bool preview, int layer) const;
    std::string SourceName(int input) const;
    int Destination(bool preview, int layer) const;
    bool LogoSurroundsWindows() const;

    const Options& m_options;
    const Board& m_board;
    const VideoProcessor& m_main;
    const VideoProcessor& m_mezzanine;
};

} // namespace sim
