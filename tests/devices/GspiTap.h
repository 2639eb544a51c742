#pragma once

#include "sim/SimulatedUnit.h"

#include <functional>
#include <utility>
#include <vector>

using Words = std::vector<uint16_t>;
using Frames = std::vector<Words>;

/// Listens on the main board's GSPI master, and can falsify what is read from it.
class GspiTap : public sim::RegisterBlock {
public:
    static constexpr uint16_t kStatus = 0x0112;
    static constexpr uint16_t kReadPort = 0x011A;

    explicit GspiTap(sim::Board& board) { board.Attach(kCommand, kReadPort, *this); }

    /// The frames sent since the last call.
    Frames TakeFrames() { return std::exchange(m_frames, {}); }

    /// Of those, the video processor's commands, without their checksums.
    Frames TakeCommands()
    {
        Frames commands;
        for (const Words& frame : TakeFrames()) {
            if (frame[0] == 0x3E00)
                commands.emplace_back(frame.begin() + 2, frame.end() - 1);
        }
        return commands;
    }

    /// Gets a register's address and true value, and returns what is read instead.
    std::function<uint16_t(uint16_t, uint16_t)> falsify;

    uint16_t Read(uint16_t address, uint16_t value) override { return falsify ? falsify(address, value) : value; }

    void Write(uint16_t address, uint16_t value) override
    {
        if (address == kWritePort)
            m_frame.push_back(value);
        if (address == kCommand && value == kStart)
            m_frames.push_back(std::exchange(m_frame, {}));
    }

private:
    static constexpr uint16_t kCommand = 0x0110;
    static constexpr uint16_t kStart = 1;
    static constexpr uint16_t kWritePort = 0x0118;

    Words m_frame;
    Frames m_frames;
};
