/*
 * Keeps the register values and passes bus accesses on to the attached blocks, after checking that
 * the address lies in a fitted window.
 */
#include "sim/board/Registers.h"

#include "util/Text.h"

namespace sim {

Registers::Registers(const Options& options) : m_fitted{true, true, options.HasMezzanine(), options.board3G}
{
}

bool Registers::IsFitted(uint16_t address) const
{
    // The size test comes first because it keeps the window index in range: 0x1840 / 0x800 is
    // window 3, while 0x2000 would be window 4, which does not exist.
    return address < m_values.size() && m_fitted[address / kWindowSize];
}

void Registers::Attach(uint16_t first, uint16_t last, RegisterBlock& block)
{
    // Only a pointer is kept and nothing detaches it, so the block must outlive its last bus
    // access.
    m_attachments.push_back({first, last, &block});
}

uint16_t Registers::Read(uint16_t address)
{
    if (!IsFitted(address))
        return 0;
    uint16_t value = m_values[address];
    // Where ranges overlap, a later block receives what the earlier one returned.
    for (const Attachment& attached : m_attachments) {
        if (address >= attached.first && address <= attached.last)
            value = attached.block->Read(address, value);
    }
    return value;
}

void Registers::Write(uint16_t address, uint16_t value)
{
    if (!IsFitted(address))
        return;
    // Storing comes first because blocks look up the new value with Stored while they handle the
    // write.
    m_values[address] = value;
    for (const Attachment& attached : m_attachments) {
        if (address >= attached.first && address <= attached.last)
            attached.block->Write(address, value);
    }
}

std::vector<std::string> Registers::Describe() const
{
    std::vector<std::string> lines;
    for (size_t address = 0; address < m_values.size(); ++address) {
        if (IsFitted(address) && m_values[address] != 0)
            lines.push_back(StringPrintf("%04zX %04X", address, m_values[address]));
    }
    return lines;
}

} // namespace sim
