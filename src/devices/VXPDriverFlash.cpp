// The commands that boot the processor and load its firmware. In ISP mode the processor cannot reach its flash by
// itself: a driver is loaded into its SRAM first.

#include "devices/VXPDriver.h"

#include "common/SysErrors.h"
#include "devices/VXPCodes.h"
#include "util/SysPrint.h"

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vxp;

namespace {

constexpr uint16_t kISPProgram = 0x0100;
constexpr uint16_t kISPReadBack = 0x0200;
constexpr uint16_t kFirmwareType = 5;
constexpr uint16_t kAlternativeType = 7;

constexpr int kEraseTimeoutMs = 12'000;
constexpr int kReadSetupTimeoutMs = 50;
constexpr int kFlashWriteTimeoutMs = 2000;

/// What an erased flash reads, and what a write leaves as it is.
constexpr uint8_t kErasedByte = 0xFF;

/// The commands for the SRAM, and the reply to a read, begin with two words of address.
constexpr size_t kAddressWords = 2;
constexpr uint32_t kSRAMReadSize = 2 * (VXPFrame::kMaxDataWords - kAddressWords);

/// Bits 19-16 of an address, at the top of their word.
constexpr uint16_t SRAMPage(uint32_t address)
{
    return (address >> 4) & 0xF000;
}

uint16_t WordAt(std::span<const uint8_t> image, size_t address)
{
    return image[address] | image[address + 1] << 8;
}

void CopyWords(std::span<const uint8_t> image, size_t address, std::span<uint16_t> words)
{
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = WordAt(image, address + 2 * i);
}

/// Logs the first word that differs from the image.
bool SameAsImage(std::span<const uint16_t> words, std::span<const uint8_t> image, uint32_t address, const char* label)
{
    for (uint32_t i = 0; i < words.size(); ++i) {
        const uint16_t expected = WordAt(image, address + 2 * i);
        if (words[i] != expected) {
            DebugPrintf("%s: 0x%04X - value read: 0x%04X, from file: 0x%04X\r\n", label, address + i, words[i],
                        expected);
            return false;
        }
    }
    return true;
}

} // namespace

bool VXPDriver::IsLoadableFlashDriver(size_t size, uint32_t start)
{
    return size > start && size <= kSRAMSize && (size - start) % kSRAMBlockSize == 0;
}

bool VXPDriver::IsLoadableFirmware(size_t size)
{
    return size >= kFirmwareHeadSize && size % kFlashBlockSize == 0;
}

int VXPDriver::SoftResetRunBootCode()
{
    VXPFrame reply;
    return SendCmdGetResp({kSoftReset, {0xFFFF}}, reply);
}

int VXPDriver::HardReset()
{
    return SendCmd({kHardReset, {0}});
}

int VXPDriver::ReadConfigStatus(VXPFrame& reply)
{
    return SendCmdGetResp({kConfigStatusQuery, {0}}, reply);
}

int VXPDriver::LoadFlashDriverToSRAM(std::span<const uint8_t> image, uint32_t start)
{
    if (!IsLoadableFlashDriver(image.size(), start))
        return eERR_OUT_OF_RANGE;

    printf("VXP: Loading flash driver to SRAM...");
    int status = eSUCCESS;
    for (uint32_t address = start; address < image.size() && status >= 0; address += kSRAMBlockSize) {
        std::array<uint16_t, kAddressWords + kSRAMBlockSize / 2> parameters{SRAMPage(address), Low(address)};
        CopyWords(image, address, std::span(parameters).subspan(kAddressWords));
        status = SendCmdGetACK({kSRAMLoad, parameters});
        if (status < 0)
            DebugPrintf("Load ERROR!! Addr: 0x%04X - 0x%04X\r\n", address, address + kSRAMBlockSize);
    }
    printf("done. Status: %d\r\n", status);
    return status;
}

int VXPDriver::VerifyFlashDriverInSRAM(std::span<const uint8_t> image, uint32_t start)
{
    if (!IsLoadableFlashDriver(image.size(), start))
        return eERR_OUT_OF_RANGE;

    printf("VXP: Verify flash driver in SRAM...");
    const auto size = static_cast<uint32_t>(image.size());
    int result = eSUCCESS;
    for (uint32_t address = start; address < size; address += kSRAMReadSize) {
        const uint32_t count = std::min(kSRAMReadSize, size - address) / 2;
        VXPFrame reply;
        if (const int status = SendCmdGetResp({kSRAMRead, {SRAMPage(address), Low(address), count}}, reply);
            status < 0) {
            result = status;
            break;
        }
        if (reply.Code() != kPeekStatus) {
            DebugPrintf("VXP: Reply not = PEEK_STATUS!!\r\n");
            result = eERR_INVALID_RESPONSE;
        } else if (!SameAsImage({&reply.words[1 + kAddressWords], count}, image, address, "Mismatch addr")) {
            result = eERR_CHECKSUM_MISMATCH;
        }
    }
    printf("Finish verifying SRAM\r\n");
    return result;
}

int VXPDriver::ExecuteFlashDriver(uint32_t address, VXPFrame& reply)
{
    return SendCmdGetResp({kExecute, {address >> 4, 0, 0x3300, 0}}, reply);
}

int VXPDriver::SetISPMode(uint32_t start, uint32_t end, tag_eISPMode mode, uint16_t type)
{
    const bool program = mode == tag_eISPMode::Program;
    if ((!program && mode != tag_eISPMode::ReadBack) || (type != kFirmwareType && type != kAlternativeType))
        return eERR_OUT_OF_RANGE;
    const uint32_t length = end - start;
    return SendCmdGetACK(
        {kISPMode, {program ? kISPProgram : kISPReadBack, type, Low(start), High(start), Low(length), High(length)}},
        program ? kEraseTimeoutMs : kReadSetupTimeoutMs);
}

/// On a failure `address` stays at the block that failed.
int VXPDriver::WriteFlashBlocks(std::span<const uint8_t> image, uint32_t& address, uint32_t end)
{
    for (; address < end; address += kFlashBlockSize) {
        std::array<uint16_t, kFlashBlockSize / 2> block{};
        CopyWords(image, address, block);
        if (const int status = SendCmdGetACK({kFlashWrite, block}, kFlashWriteTimeoutMs); status < 0)
            return status;
    }
    return eSUCCESS;
}

int VXPDriver::LoadFirmwareToFlash(std::span<const uint8_t> image)
{
    if (!IsLoadableFirmware(image.size()))
        return eERR_OUT_OF_RANGE;
    const auto size = static_cast<uint32_t>(image.size());

    printf("VXP: Loading firmware...\r\n");
    // A load can begin while the flash holds the date of this very file (a processor found in ISP mode, or one that
    // did not answer), so the old date is erased before anything else: a cut in the image must not leave it there.
    int status =
        SetISPMode(kFirmwareDateBlock, kFirmwareDateBlock + kFlashBlockSize, tag_eISPMode::Program, kFirmwareType);
    uint32_t address = kFirmwareHeadSize;
    if (status >= 0)
        status = SetISPMode(address, size, tag_eISPMode::Program, kFirmwareType);
    if (status < 0) {
        DebugPrintf("Failed to init Flash Driver (set ISP Mode)\r\n");
        return status;
    }
    status = WriteFlashBlocks(image, address, size);
    if (status < 0) {
        DebugPrintf("VXP: Load ERROR!! Addr: 0x%04X - 0x%04X\r\n", address, address + kFlashBlockSize);
        return status;
    }

    // The first 64 KB hold the date, so they go last, and the block with the date goes last of all: an interrupted
    // load must not look valid. That block is left erased in the header's pass, and written on its own after it.
    std::vector<uint8_t> head(image.begin(), image.begin() + kFirmwareHeadSize);
    std::fill_n(head.begin() + kFirmwareDateBlock, kFlashBlockSize, kErasedByte);
    status = WriteHeadPart(head, 0, kFirmwareHeadSize);
    return status < 0 ? status : WriteHeadPart(image, kFirmwareDateBlock, kFirmwareDateBlock + kFlashBlockSize);
}

int VXPDriver::WriteHeadPart(std::span<const uint8_t> image, uint32_t address, uint32_t end)
{
    int status = SetISPMode(address, end, tag_eISPMode::Program, kFirmwareType);
    if (status < 0) {
        DebugPrintf("Init Flash Driver (set ISP Mode)\r\n");
        return status;
    }
    if (address == 0)
        printf("VXP: Loading firmware header...\r\n");
    status = WriteFlashBlocks(image, address, end);
    if (status < 0)
        DebugPrintf("Load header error! Addr: 0x%08X - 0x%08X\r\n", address, address + kFlashBlockSize);
    return status;
}

int VXPDriver::VerifyFirmwareInFlash(std::span<const uint8_t> image)
{
    if (!IsLoadableFirmware(image.size()))
        return eERR_OUT_OF_RANGE;
    const auto size = static_cast<uint32_t>(image.size());

    printf("VXP: Verifying firmware...\r\n");
    int result = SetISPMode(0, size, tag_eISPMode::ReadBack, kFirmwareType);
    if (result < 0) {
        DebugPrintf("Failed to set ISP to READ mode\r\n");
        return result;
    }
    for (uint32_t address = 0; address < size; address += kFlashBlockSize) {
        VXPFrame reply;
        if (const int status = SendCmdGetResp({kFlashRead, {0}}, reply); status < 0)
            return status;
        if (reply.Code() != kISPDataStatus) {
            DebugPrintf("VXP: Reply not ISP_DATA_STATUS!\r\n");
            result = eERR_INVALID_RESPONSE;
        } else if (!SameAsImage({&reply.words[1], reply.DataCount()}, image, address, "Mismatch at addr")) {
            result = eERR_CHECKSUM_MISMATCH;
        }
    }
    return result;
}
