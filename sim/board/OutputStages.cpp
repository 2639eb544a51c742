/*
 * Turns bus writes to the output stages' registers into status bits, a gamma table and label text.
 * Registers::Write stores a value before it calls Write here, which picks the action by address
 * and puts status back with Store, so no block hears of it. The label's window, bank and shown
 * bank are plain registers, looked up when a character arrives or Label is called.
 */
#include "sim/board/OutputStages.h"

#include <algorithm>

namespace sim {

namespace {

constexpr uint16_t kProgramFade = 0x0A20;
constexpr uint16_t kPreviewFade = 0x1300;
constexpr uint16_t kFadeStatusOffset = 4;
constexpr uint16_t kFadeUp = 1 << 8;
constexpr uint16_t kFadedUp = 1 << 0;
constexpr uint16_t kFadedToBlack = 1 << 1;

constexpr uint16_t kGammaReset = 0x09E0;
constexpr uint16_t kGammaData = 0x09E4;
constexpr size_t kGammaEntries = 1024;

constexpr uint16_t kMixerControl = 0x0E00;
constexpr uint16_t kForceToOne = 1 << 0;
constexpr uint16_t kForceToZero = 1 << 4;
constexpr uint16_t kAppliesToWindows = 3 << 13; ///< then the force bits mean a window's rectangle, not the alpha mixer
constexpr uint16_t kMixerStatus = 0x0E18;
constexpr uint16_t kAlphaAtOne = 1 << 1;
constexpr uint16_t kAlphaAtZero = 1 << 2;

constexpr uint16_t kLabelAddress = 0x1240;
constexpr uint16_t kLabelSelect = 0x1242; ///< bit 0 the window, bit 4 the bank
constexpr uint16_t kLabelData = 0x1244;
constexpr uint16_t kLabelBankShown = 0x1250;

} // namespace

OutputStages::OutputStages(Registers& registers) : m_registers(registers)
{
    for (const uint16_t address :
         {kProgramFade, kPreviewFade, kGammaReset, kGammaData, kMixerControl, kLabelAddress, kLabelData})
        registers.Attach(address, address, *this);
    // Both stages start out faded up, before a first fade has been written.
    for (const uint16_t fade : {kProgramFade, kPreviewFade})
        registers.Store(fade + kFadeStatusOffset, kFadedUp);
}

void OutputStages::Write(uint16_t address, uint16_t value)
{
    switch (address) {
    case kProgramFade:
    case kPreviewFade:
        m_registers.Store(address + kFadeStatusOffset, value & kFadeUp ? kFadedUp : kFadedToBlack);
        break;
    case kGammaReset:
        m_gamma.clear();
        break;
    case kGammaData:
        // Entries past the 1024th are dropped until a write to kGammaReset empties the table.
        if (m_gamma.size() < kGammaEntries)
            m_gamma.push_back(value);
        break;
    case kMixerControl:
        ForceMixer(value);
        break;
    case kLabelAddress:
        m_labelAddress = value;
        break;
    case kLabelData:
        WriteLabelCharacter(static_cast<char>(value));
        break;
    }
}

void OutputStages::ForceMixer(uint16_t control)
{
    // With both force bits set, one wins over zero. With neither set, the status keeps its last
    // value.
    if (!(control & kAppliesToWindows) && (control & (kForceToOne | kForceToZero)))
        m_registers.Store(kMixerStatus, control & kForceToOne ? kAlphaAtOne : kAlphaAtZero);
}

void OutputStages::WriteLabelCharacter(char character)
{
    const uint16_t select = m_registers.Stored(kLabelSelect);
    auto& bank = m_labels[select & 1][select >> 4 & 1];
    // The address moves on with each character and wraps at the bank's 64: after 63 comes 0 again.
    bank[m_labelAddress++ % bank.size()] = character;
}

std::string OutputStages::Label(int pip) const
{
    // Windows count from 1, so window 2 uses index 1 and bit 1 of the shown-bank register; at()
    // throws for a number outside 1 and 2.
    const auto& bank = m_labels.at(pip - 1)[m_registers.Stored(kLabelBankShown) >> (pip - 1) & 1];
    return {bank.begin(), std::ranges::find(bank, '\0')};
}

} // namespace sim
