/*
 * Answers I2C register accesses from one of two maps, as the map-select register says, and works
 * out the status at each read from the source that the path's input carries just then.
 */
#include "sim/chips/VideoDecoder.h"

namespace sim {

namespace {

constexpr uint8_t kAddress[] = {0x40, 0x42};

constexpr uint8_t kMapSelect = 0x0E;
constexpr uint8_t kSecondMap = 0x80;

constexpr uint8_t kStatus = 0x10;
constexpr uint8_t kInLock = 1 << 0;
constexpr uint8_t kSubcarrierLock = 1 << 2;
constexpr uint8_t kStandardPal = 4 << 4; ///< NTSC is 0

} // namespace

VideoDecoder::VideoDecoder(Board& board, int path) : m_board(board), m_path(path)
{
    board.AttachI2c(kAddress[path], *this);
}

bool VideoDecoder::InSecondMap(uint8_t reg) const
{
    // The select register belongs to the first map whatever is selected; otherwise the host could
    // not switch back.
    return reg != kMapSelect && m_registers[kMapSelect] == kSecondMap;
}

uint8_t VideoDecoder::Read(uint8_t reg)
{
    if (InSecondMap(reg))
        return m_secondMap[reg];
    return reg == kStatus ? Status() : m_registers[reg];
}

void VideoDecoder::Write(uint8_t reg, uint8_t value)
{
    (InSecondMap(reg) ? m_secondMap : m_registers)[reg] = value;
}

std::vector<std::string> VideoDecoder::Describe() const
{
    std::vector<std::string> lines = I2cChip::Describe();
    DescribeFile(m_secondMap, "2:", lines);
    return lines;
}

uint8_t VideoDecoder::Status() const
{
    const std::optional<Source> source = m_board.SourceOnInput(m_board.InputOnPath(m_path));
    if (!source || !IsDecodable(source->kind))
        return 0;
    // Component video has no colour subcarrier, so its lock bit stays clear. A PAL source with a
    // subcarrier gives 0x01 | 0x04 | 0x40 = 0x45.
    return kInLock | (source->kind == SignalKind::Ypbpr ? 0 : kSubcarrierLock) |
           (IsPal(*source->format) ? kStandardPal : 0);
}

} // namespace sim
