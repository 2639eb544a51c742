/*
 * Plays the boot code's part in loading the flash. The host first loads a driver into SRAM and
 * starts it, then sets up an access to a range of the flash, and after that writes or reads the
 * range block by block, with m_state holding the position. A step out of order is refused, and
 * Reset takes the host back to loading the driver. The flash itself is backed by a file and is not
 * touched by Reset.
 */
#include "sim/chips/VxpLoader.h"

#include "sim/chips/VxpFirmware.h"

#include <algorithm>
#include <filesystem>

namespace sim {

namespace {

enum Code : uint16_t {
    kFlashWrite = 0x501,
    kIspMode = 0x502,
    kSramLoad = 0x50D,
    kSramRead = 0x622,
    kFlashRead = 0x639,
    // This is not kFlashRead + 0x100, so ReadFlash cannot build its reply with Answer.
    kFlashData = 0x73A,
    kExecute = 0x802,
};

constexpr size_t kFlashSize = 0x40000;
constexpr uint8_t kErased = 0xFF;
// In bytes; as 16 words it is the most that one frame carries.
constexpr uint32_t kBlockSize = 32;

/// The block in which the `flash` fault shows.
constexpr uint32_t kWeakBlock = 0x100;

constexpr uint16_t kProgram = 0x0100;
constexpr uint16_t kReadBack = 0x0200;

constexpr uint32_t kDriverStart = 0x800;
constexpr size_t kAddressWords = 2;
constexpr size_t kSramLoadWords = 8;
// With the two address words in front, the reply then fills the 16 words of a frame.
constexpr size_t kMaxSramReadWords = 14;

/// In bytes. The first word has bits 19-16 at its top.
uint32_t SramAddress(const VxpMessage& command)
{
    // The words 0x1000 and 0x0800 give 0x10000 | 0x0800 = 0x10800. Both words must be there, which
    // Run checks by the count.
    return (command.words[0] & 0xF000U) << 4 | command.words[1];
}

/// Gives the file the factory firmware if the unit is new, or has never had this processor.
std::string PreparedFlashFile(const RootFolder& root, const std::string& name)
{
    const std::string path = root.StatePath(name);
    if (root.IsNew() || !std::filesystem::exists(path)) {
        std::string content = FactoryFirmware();
        // The image is shorter than the flash, and the rest looks erased.
        content.resize(kFlashSize, static_cast<char>(kErased));
        WriteHostFile(path, content);
    }
    return path;
}

} // namespace

VxpLoader::VxpLoader(const Machine& machine, const std::string& name)
    : m_faults(machine.faults), m_flash(PreparedFlashFile(machine.root, name), kFlashSize, kErased)
{
}

std::optional<VxpLoader::Date> VxpLoader::FirmwareDate() const
{
    const std::span<const uint8_t> bytes = m_flash.Bytes().subspan(kFirmwareDateOffset);
    const Date date{bytes[0], bytes[1], bytes[2], bytes[3], bytes[4]};
    // An erased flash gives month 255 and so has no date. A load from address 0 wipes the date at
    // its start, and it returns with the second block, bytes 32 to 63; if the load stops before
    // that, the next boot ends in ISP mode.
    const bool valid = date.month >= 1 && date.month <= 12 && date.day >= 1 && date.day <= 31 && date.hour < 24 &&
                       date.minute < 60 && date.second < 60;
    return valid ? std::optional(date) : std::nullopt;
}

VxpMessage VxpLoader::Run(const VxpMessage& command)
{
    // The handlers index the words without checking, so the count is compared first and a short
    // command never reaches them.
    const size_t count = command.words.size();
    switch (command.code) {
    case kSramLoad:
        return command.AckIf(count == kAddressWords + kSramLoadWords && LoadSram(command));
    case kSramRead:
        return count == kAddressWords + 1 ? ReadSram(command) : command.Nack();
    case kExecute:
        return command.AckIf(count == 4 && StartDriver(command));
    case kIspMode:
        return command.AckIf(count == 6 && SetUpAccess(command));
    case kFlashWrite:
        return command.AckIf(count == kBlockSize / 2 && WriteFlash(command));
    case kFlashRead:
        return count == 1 ? ReadFlash(command) : command.Nack();
    default:
        return command.Nack();
    }
}

bool VxpLoader::LoadSram(const VxpMessage& command)
{
    const uint32_t address = SramAddress(command);
    // Addresses are in bytes and the SRAM in words: the last block that fits starts at byte
    // 0x3FF0, word 0x1FF8.
    if (address / 2 + kSramLoadWords > m_state.sram.size())
        return false;
    std::copy(command.words.begin() + kAddressWords, command.words.end(), m_state.sram.begin() + address / 2);
    // A block at the driver's start marks it as loaded, whatever the data. Later blocks elsewhere
    // leave the mark in place.
    m_state.driverLoaded = m_state.driverLoaded || address == kDriverStart;
    return true;
}

VxpMessage VxpLoader::ReadSram(const VxpMessage& command) const
{
    const size_t first = SramAddress(command) / 2;
    const size_t count = command.words[kAddressWords];
    if (count > kMaxSramReadWords || first + count > m_state.sram.size())
        return command.Nack();
    std::vector<uint16_t> data{command.words[0], command.words[1]};
    std::copy_n(m_state.sram.begin() + first, count, std::back_inserter(data));
    return command.Answer(data);
}

bool VxpLoader::StartDriver(const VxpMessage& command)
{
    // The start address comes in units of 16 bytes, 0x80 for 0x800. A refused start also leaves
    // the driver stopped.
    m_state.driverRunning = m_state.driverLoaded && command.words[0] == kDriverStart >> 4;
    return m_state.driverRunning;
}

bool VxpLoader::SetUpAccess(const VxpMessage& command)
{
    const uint16_t mode = command.words[0];
    const uint32_t start = command.LongAt(2);
    const uint32_t length = command.LongAt(4);
    // The sum is taken in 64 bits; in 32, a start of 0xFFFFFFFF with a length of 1 would wrap to 0
    // and pass.
    if (!m_state.driverRunning || (mode != kProgram && mode != kReadBack) || uint64_t{start} + length > kFlashSize)
        return false;

    m_state.access = mode == kProgram ? Access::Program : Access::ReadBack;
    m_state.address = start;
    m_state.end = start + length;
    // The whole range is erased here, before the first block arrives, so parts that are not
    // written afterwards read as 0xFF.
    if (mode == kProgram)
        std::ranges::fill(m_flash.Bytes().subspan(start, length), kErased);
    return true;
}

/// Empty when that access was not set up, or has reached the end of its range.
std::span<uint8_t> VxpLoader::NextBlock(Access access)
{
    // A range is served in full blocks: of 80 bytes, two blocks are reached and the last 16 bytes
    // are not.
    if (m_state.access != access || m_state.address + kBlockSize > m_state.end)
        return {};
    const std::span<uint8_t> block = m_flash.Bytes().subspan(m_state.address, kBlockSize);
    m_state.address += kBlockSize;
    return block;
}

bool VxpLoader::WriteFlash(const VxpMessage& command)
{
    const std::span<uint8_t> block = NextBlock(Access::Program);
    // The low byte goes first: 0x1234 is stored as 0x34, 0x12. An empty block skips the loop and
    // the command is refused.
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<uint8_t>(command.words[i / 2] >> 8 * (i % 2));
    return !block.empty();
}

VxpMessage VxpLoader::ReadFlash(const VxpMessage& command)
{
    // This has to be read before NextBlock, which moves the address on.
    const bool weak = m_state.address == kWeakBlock && m_faults.IsOn(Fault::Flash);
    const std::span<const uint8_t> block = NextBlock(Access::ReadBack);
    if (block.empty())
        return command.Nack();

    VxpMessage reply{kFlashData, {}};
    for (size_t i = 0; i < block.size(); i += 2)
        reply.words.push_back(static_cast<uint16_t>(block[i] | block[i + 1] << 8));
    // The fault flips a bit in the reply and leaves the flash as it is, so the host sees a
    // mismatch when it compares.
    if (weak)
        reply.words[0] ^= 1;
    return reply;
}

} // namespace sim
