#pragma once

#include "sim/board/Registers.h"

#include <string>

namespace sim {

/// What the two output stages do beyond storing: fades and mixer transitions, which end at once, and the ports of the
/// gamma table and the labels.
class OutputStages : public RegisterBlock {
public:
    explicit OutputStages(Registers& registers);

    /// The entries written since the table's last reset.
    const std::vector<uint16_t>& GammaTable() const { return m_gamma; }

    /// The text in the bank that is shown for PIP window 1 or 2.
    std::string Label(int pip) const;

    void Write(uint16_t address, uint16_t value) override;

private:
    void ForceMixer(uint16_t control);
    void WriteLabelCharacter(char character);

    Registers& m_registers;
    std::vector<uint16_t> m_gamma;
    std::array<std::array<std::array<char, 64>, 2>, 2> m_labels{}; ///< by window and bank
    size_t m_labelAddress = 0;
};

} // namespace sim
