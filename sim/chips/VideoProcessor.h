#pragma once

#include "sim/chips/GspiMaster.h"
#include "sim/chips/VxpLoader.h"
#include "sim/chips/VxpPicture.h"

namespace sim {

/// A GF9450: its reset line, its modes and the mailbox through which the host talks to it. Commands run at once.
class VideoProcessor : public GspiChip, public RegisterBlock, public ProcessorPins {
public:
    /// The base addresses of the FPGAs to which the two processors are wired.
    static constexpr uint16_t kMainWindow = 0x0000;
    static constexpr uint16_t kMezzanineWindow = 0x1000;

    VideoProcessor(const Machine& machine, Board& board, bool mezzanine);

    /// Null unless the main code runs.
    const VxpPicture* Picture() const { return m_mode == Mode::Main ? &m_picture : nullptr; }

    /// The answer to `vxp`.
    Lines Report() const;

    void WriteWord(uint32_t address, uint16_t value) override;
    bool ReplyReady() const override { return m_replyReady; }
    void Write(uint16_t address, uint16_t value) override;
    tag_vidf OutputTiming() const override { return m_picture.OutputTiming(); }

private:
    enum class Mode { Reset, Isp, Main };

    void Boot(bool forceIsp = false);
    /// Under the `vxp` fault, and the preview board's under `vxp-mezz`, a processor answers nothing.
    bool Silent() const;
    void RunCommand();
    void Post(const VxpMessage& reply);
    VxpMessage ConfigStatus() const;

    const Faults& m_faults;
    const Board& m_board;
    const uint16_t m_window;
    VxpLoader m_loader;
    VxpPicture m_picture;
    Mode m_mode = Mode::Reset;
    bool m_replyReady = false;
};

} // namespace sim
