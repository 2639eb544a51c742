/*
 * Simulates the two SDI chips as register files that start with their reset values. The receiver
 * works out three of its registers from the source on the SDI input at each read, so they follow a
 * change of signal at once, and ReadWord does not return what was written there.
 */
#include "sim/chips/SdiChips.h"

#include <cmath>

namespace sim {

namespace {

constexpr uint32_t kReceiverProcessing = 1;
constexpr uint16_t kReceiverProcessingAtReset = 1 << 8;
constexpr uint32_t kTransmitterProcessing = 0;
constexpr uint16_t kTransmitterProcessingAtReset = 1 << 9;

constexpr uint32_t kStandard = 6;
constexpr uint32_t kActiveWidth = 31;

constexpr uint32_t kRaster = 34;
constexpr uint16_t kInterlaced = 1 << 11;
constexpr uint16_t kFractionalRate = 1 << 13;
// The rate takes the top two bits, which stay 0 for a format that is neither SD nor high-rate HD.
constexpr uint16_t kRateSD = 1 << 14;
constexpr uint16_t kRate3G = 2 << 14;

enum StandardCode : uint16_t { kHDInterlaced = 10, kHDProgressive = 11, kNtsc = 22, kPal = 24 };

StandardCode StandardOf(const tag_vidf& format)
{
    if (IsNtsc(format))
        return kNtsc;
    if (IsPal(format))
        return kPal;
    return format.cInterlaced == kScanProgressive ? kHDProgressive : kHDInterlaced;
}

uint16_t RasterOf(const tag_vidf& format)
{
    const bool sd = format.eType == eFormatType::SDInterlaced || format.eType == eFormatType::SDProgressive;
    // 59.94 is 0.06 away from 60 and counts as fractional, while 50 does not.
    const bool fractional = std::abs(format.uliVertFreq - std::round(format.uliVertFreq)) > 0.01F;
    return (format.cInterlaced == kScanProgressive ? 0 : kInterlaced) | (fractional ? kFractionalRate : 0) |
           (sd ? kRateSD : 0) | (format.eType == eFormatType::HDHighRate ? kRate3G : 0);
}

} // namespace

SdiReceiver::SdiReceiver(const Board& board) : m_board(board)
{
    // A word that was never set reads as 0, so a register with another reset value has to be
    // filled in here.
    m_words[kReceiverProcessing] = kReceiverProcessingAtReset;
}

uint16_t SdiReceiver::ReadWord(uint32_t address)
{
    const std::optional<Source> source = m_board.SourceOnInput(kSdiInput);
    switch (address) {
    case kStandard:
        // The code sits in the high byte: PAL reads as 24 << 8 = 0x1800, and no signal as 0.
        return source ? StandardOf(*source->format) << 8 : 0;
    case kActiveWidth:
        return source ? source->format->usiHorActivePixels : 0;
    case kRaster:
        return source ? RasterOf(*source->format) : 0;
    default:
        return GspiChip::ReadWord(address);
    }
}

SdiTransmitter::SdiTransmitter()
{
    m_words[kTransmitterProcessing] = kTransmitterProcessingAtReset;
}

} // namespace sim
