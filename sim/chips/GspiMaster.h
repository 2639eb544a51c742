#pragma once

#include "sim/board/Board.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace sim {

/// A chip behind a GSPI master: 16-bit words at 12-bit or 20-bit addresses. As it stands, a register file.
class GspiChip {
public:
    virtual ~GspiChip() = default;
    virtual uint16_t ReadWord(uint32_t address) { return m_words[address]; }
    virtual void WriteWord(uint32_t address, uint16_t value) { m_words[address] = value; }

    /// The chip's interrupt line.
    virtual bool ReplyReady() const { return false; }

    /// The words that are not 0, as lines "ADDRESS VALUE" in hex.
    std::vector<std::string> Describe() const;

protected:
    std::map<uint32_t, uint16_t> m_words;
};

/// The FPGA's serial master for the Gennum chips. A transfer ends at once, so it is never busy.
class GspiMaster : public RegisterBlock {
public:
    /// By their chip selects; null where there is none.
    using Chips = std::array<GspiChip*, 3>;

    /// `window` is the base address of the FPGA.
    GspiMaster(Board& board, uint16_t window, const Chips& chips);

    uint16_t Read(uint16_t address, uint16_t stored) override;
    void Write(uint16_t address, uint16_t value) override;

private:
    void Transfer();

    const Board& m_board;
    const uint16_t m_window;
    const Chips m_chips;
    std::vector<uint16_t> m_toSend;
    std::deque<uint16_t> m_received;
};

} // namespace sim
