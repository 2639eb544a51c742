/*
 * Drives the SDI transmitter through register reads and writes over GSPI. Construction only opens
 * the channel, and the methods then go to the chip directly, without looking at how that opening
 * went.
 */
#include "devices/GS2962.h"

#include "board/FPGA.h"
#include "common/SysErrors.h"

#include <cstdio>

namespace {

constexpr uint16_t kProcessingRegister = 0;
constexpr uint16_t kNoLevelConversion = 1 << 9;

constexpr uint16_t kStandardRegister = 4;
constexpr unsigned kStandardShift = 5;
constexpr uint16_t kStandardMask = 0x1F;

constexpr uint16_t kPayloadLowRegister = 10;
constexpr uint16_t kPayloadHighRegister = 11;

} // namespace

GS2962* GetGS2962()
{
    static auto* const instance = new GS2962(*GetFPGA());
    return instance;
}

GS2962::GS2962(FPGA& fpga) : m_gspi(GSPI::Device::GS2962, false, fpga, m_openStatus, false)
{
}

int GS2962::Read(uint16_t reg, uint16_t& value)
{
    const int status = m_gspi.ReadWord(reg, value);
    if (status >= 0)
        printf("GS9262::Read reg 0x%X  data 0x%X\n", reg, value);
    return status;
}

// Clears bit 9 and keeps the other bits; a failed read stops the write, which would otherwise send
// a word not taken from the chip.
int GS2962::EnableLevelA_BConversion()
{
    uint16_t word = 0;
    const int status = Read(kProcessingRegister, word);
    return status < 0 ? status : Write(kProcessingRegister, word & ~kNoLevelConversion);
}

int GS2962::GetDetectedVideoStandard(uint16_t& standard)
{
    uint16_t word = 0;
    const int status = Read(kStandardRegister, word);
    if (status >= 0)
        standard = (word >> kStandardShift) & kStandardMask;
    return status;
}

// Writes both halves even if the first fails: 0x12345678 puts 0x5678 in register 10 and 0x1234 in
// register 11.
int GS2962::SetEmbeddedPacket(uint32_t packet)
{
    printf("VPID DataPacket 0x%X\n", packet);
    FirstFailure result;
    result.Note(Write(kPayloadLowRegister, packet & 0xFFFF));
    result.Note(Write(kPayloadHighRegister, packet >> 16));
    return result.Status();
}
