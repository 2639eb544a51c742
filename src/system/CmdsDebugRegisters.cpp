// The engineering commands that read and write registers. All their numbers are hexadecimal.

#include "system/CmdsDebug.h"

#include "board/FPGA.h"
#include "board/I2C.h"
#include "cmd/CommandForms.h"
#include "devices/GS2961.h"
#include "devices/GS2962.h"
#include "util/SysPrint.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kMaxByte = 0xFF;
constexpr int kMaxWord = 0xFFFF;

constexpr int kLastFpgaAddress = 0x7FFE;
constexpr int kMaxFpgaCount = 0x3FFF;
constexpr int kFpgaRegisterSize = 2;
constexpr int kRegistersPerLine = 8;

enum SdiChip { kSdiReceiver = 1, kSdiTransmitter = 2 };

/// The last address of an FPGA dump; below `first` for a count of 0.
int LastFpgaAddress(const Command* cmd, int first)
{
    if (const std::optional<int> count = HexOption(cmd, 'c', 0, kMaxFpgaCount))
        return std::min(first + (*count - 1) * kFpgaRegisterSize, kLastFpgaAddress);
    return std::max(HexOption(cmd, 'e', 0, kLastFpgaAddress).value_or(first) & ~1, first);
}

struct RegisterRange {
    int first;
    int count;

    int End() const { return first + count; }
};

/// The registers of a chip that -r names, with -c or -e. Nothing without -r, or when the last lies before the first.
std::optional<RegisterRange> RangeOption(const Command* cmd, int max)
{
    const std::optional<int> first = HexOption(cmd, 'r', 0, max);
    if (!first)
        return std::nullopt;
    if (const std::optional<int> count = HexOption(cmd, 'c', 0, max))
        return RegisterRange{*first, *count};

    const int last = HexOption(cmd, 'e', 0, max).value_or(*first);
    if (last < *first)
        return std::nullopt;
    return RegisterRange{*first, last - *first + 1};
}

} // namespace

int CmdsDebug::DBDebugFRR(Command* cmd)
{
    const std::optional<int> first = HexOption(cmd, 'r', 0, kLastFpgaAddress);
    if (!first)
        return cmd->Reply(eERR_CMD_PARAM_ERROR);

    const int last = LastFpgaAddress(cmd, *first);
    for (int address = *first, index = 0; address <= last; address += kFpgaRegisterSize, ++index) {
        uint16_t value = 0;
        if (GetFPGA()->DebugRead(address, &value) < 0) {
            ErrorPrintf(kLogGeneral, "Failed FPGA Read of %X\n", address);
            return cmd->Reply(eERR_INVALID_RESPONSE);
        }
        if (index % kRegistersPerLine == 0)
            cmd->SendFormatted("%s%04X:  ", index == 0 ? "" : "\n", address);
        cmd->SendFormatted("%04X  ", value);
    }
    cmd->SendString("\n");
    return cmd->Reply(eSUCCESS);
}

int CmdsDebug::DBDebugFRW(Command* cmd)
{
    const std::optional<int> address = HexOption(cmd, 'r', 0, kLastFpgaAddress);
    const std::optional<int> value = HexOption(cmd, 'd', 0, kMaxWord);
    if (!address || !value)
        return cmd->Reply(eERR_CMD_PARAM_ERROR);

    // Nobody may lift the blanking of protected video by hand.
    const int status = FPGA::IsHdcpBlankingRegister(*address)
                           ? eERR_FAILED
                           : GetFPGA()->DebugWrite(*address, static_cast<uint16_t>(*value));
    if (status < 0)
        ErrorPrintf(kLogGeneral, "Failed FPGA Write at %X of %X\n", *address, *value);
    return cmd->Reply(status);
}

int CmdsDebug::DBDebugIR(Command* cmd)
{
    const std::optional<int> chip = HexOption(cmd, 'a', 0, kMaxByte);
    const std::optional<RegisterRange> range = RangeOption(cmd, kMaxByte);
    if (!chip || !range)
        return cmd->Reply(eERR_CMD_PARAM_ERROR);

    printf("IIC Addr 0x%02x\n", *chip);
    FirstFailure failure;
    for (int offset = range->first; offset < range->End(); ++offset) {
        uint8_t value = 0;
        if (failure.Note(GetI2C()->ReadRegister(*chip, static_cast<uint8_t>(offset), &value)) < 0)
            ErrorPrintf(kLogGeneral, "Failed IR Read of %X at %X\n", *chip, offset);
        else
            cmd->SendFormatted("Offset 0x%02X: 0x%02X\n", offset, value);
    }
    return cmd->Reply(failure.Status());
}

int CmdsDebug::DBDebugIW(Command* cmd)
{
    const std::optional<int> chip = HexOption(cmd, 'a', 0, kMaxByte);
    const std::optional<int> reg = HexOption(cmd, 'r', 0, kMaxByte);
    const std::optional<int> value = HexOption(cmd, 'd', 0, kMaxByte);
    if (!chip || !reg || !value)
        return cmd->Reply(eERR_CMD_PARAM_ERROR);

    const int status = GetI2C()->WriteRegister(*chip, static_cast<uint8_t>(*reg), static_cast<uint8_t>(*value));
    if (status < 0)
        ErrorPrintf(kLogGeneral, "Failed I2C Write of %X at %X\n", *value, *reg);
    return cmd->Reply(status);
}

int CmdsDebug::DBDebugSPIR(Command* cmd)
{
    const std::optional<int> chip = HexOption(cmd, 's', kSdiReceiver, kSdiTransmitter);
    const std::optional<RegisterRange> range = RangeOption(cmd, kMaxWord);
    if (!chip || !range)
        return cmd->Reply(eERR_CMD_PARAM_ERROR);

    printf("SPI%d\n", *chip);
    FirstFailure failure;
    for (int offset = range->first; offset < range->End(); ++offset) {
        const auto reg = static_cast<uint16_t>(offset);
        uint16_t value = 0;
        if (failure.Note(*chip == kSdiReceiver ? GetGS2961()->Read(reg, value) : GetGS2962()->Read(reg, value)) < 0)
            ErrorPrintf(kLogGeneral, "Failed SPIR Read of SPI%d at %X\n", *chip, reg);
        else
            cmd->SendFormatted("RegOffset 0x%04X: 0x%04X\n", reg, value);
    }
    return cmd->Reply(failure.Status());
}

int CmdsDebug::DBDebugSPIW(Command* cmd)
{
    const std::optional<int> chip = HexOption(cmd, 's', kSdiReceiver, kSdiTransmitter);
    const std::optional<uint16_t> reg = HexOption(cmd, 'r', 0, kMaxWord);
    const std::optional<uint16_t> value = HexOption(cmd, 'd', 0, kMaxWord);
    if (!chip || !reg || !value)
        return cmd->Reply(eERR_CMD_PARAM_ERROR);

    const int status = *chip == kSdiReceiver ? GetGS2961()->Write(*reg, *value) : GetGS2962()->Write(*reg, *value);
    if (status < 0)
        ErrorPrintf(kLogGeneral, "Failed SPI%d Write of %X at %X\n", *chip, *value, *reg);
    return cmd->Reply(status);
}

// The video processors have no registers to offer, so these two only show that they were called.

int CmdsDebug::DBDebugVXPR(Command*)
{
    printf("VXPR command handler\n");
    return eSUCCESS;
}

int CmdsDebug::DBDebugVXPW(Command*)
{
    printf("VXPW command handler\n");
    return eSUCCESS;
}
