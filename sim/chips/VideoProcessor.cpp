/*
 * Runs a processor's life from reset to boot and its mailbox. The host writes a frame into the
 * command buffer and then 1 to the command status, which runs the command within that write; the
 * reply goes into the reply buffer and raises the interrupt line until the host writes 0 to the
 * release word. Boot and status commands are handled here, the others by the loader in ISP mode
 * and by the picture in main mode. Both buffers live in the register file inherited from GspiChip.
 */
#include "sim/chips/VideoProcessor.h"

#include "util/Text.h"

namespace sim {

namespace {

// In the FPGA
constexpr uint16_t kResetLine = 0x0100; ///< active low
constexpr uint16_t kBootStatus = 0x0104;
constexpr uint16_t kBootIntoIsp = 1;

// In the processor. A frame is a word with its length and code, its data, and a checksum that brings the sum to 0.
constexpr uint32_t kCommandBuffer = 0xEFE00;
constexpr uint32_t kCommandStatus = 0xEFE24;
constexpr uint32_t kReplyBuffer = 0xEFF00;
constexpr uint32_t kReplyRelease = 0xEFF24;
// The top four bits hold the number of data words less one, so a frame carries 1 to 16. Code 0x62F
// with a single 0 is sent as 0x062F, 0x0000, 0xF9D1.
constexpr unsigned kCountShift = 12;
constexpr uint16_t kCodeMask = 0x0FFF;

// The commands of both modes
constexpr uint16_t kHardReset = 0x503;
constexpr uint16_t kRunBootCode = 0x504;
constexpr uint16_t kReadConfigStatus = 0x62F;

constexpr uint16_t kDeviceCode = 0x9450;
constexpr int kFirmwareYear = 2011; ///< an image holds none
constexpr uint16_t kAllMemoriesDetected = 0x7F;

/// Two numbers of two decimal digits each.
uint16_t Bcd(int high, int low)
{
    // Bcd(20, 11) gives 0x2011.
    return static_cast<uint16_t>(high / 10 << 12 | high % 10 << 8 | low / 10 << 4 | low % 10);
}

} // namespace

VideoProcessor::VideoProcessor(const Machine& machine, Board& board, bool mezzanine)
    : m_faults(machine.faults), m_board(board), m_window(mezzanine ? kMezzanineWindow : kMainWindow),
      m_loader(machine, mezzanine ? "vxp-mezz.flash" : "vxp-main.flash"), m_picture([&board, mezzanine](int port) {
          // The mezzanine's processor gets the same destination for each of its ports.
          return board.InputOnDestination(mezzanine ? ToInt(eDest_tag::Mezz) : port);
      })
{
    board.Attach(m_window + kResetLine, m_window + kResetLine, *this);
    board.AttachProcessor(mezzanine ? 1 : 0, *this);
}

void VideoProcessor::Write(uint16_t /*address*/, uint16_t value)
{
    if (value == 0) {
        m_mode = Mode::Reset;
        m_replyReady = false;
    } else if (m_mode == Mode::Reset) {
        // Booting happens just on the way out of reset; another nonzero write to a running
        // processor changes nothing.
        Boot();
    }
}

void VideoProcessor::Boot(bool forceIsp)
{
    // Without valid firmware there is no main code to start, so the boot code takes over and the
    // host can still load the flash.
    const bool isp = forceIsp || m_board.Stored(m_window + kBootStatus) == kBootIntoIsp || !m_loader.FirmwareDate();
    m_mode = isp ? Mode::Isp : Mode::Main;
    m_loader.Reset();
    m_picture.Reset();
    // The mode has to be set before this, because the status reports it. After a reset the host
    // gets this frame without asking.
    if (!Silent())
        Post(ConfigStatus());
}

void VideoProcessor::WriteWord(uint32_t address, uint16_t value)
{
    // Storing comes first, as RunCommand reads the frame back from m_words. The host therefore has
    // to write the status word last.
    GspiChip::WriteWord(address, value);
    if (address == kReplyRelease && value == 0)
        m_replyReady = false;
    if (address == kCommandStatus && value == 1 && m_mode != Mode::Reset && !Silent())
        RunCommand();
}

bool VideoProcessor::Silent() const
{
    return m_faults.IsOn(Fault::Vxp) || (m_window == kMezzanineWindow && m_faults.IsOn(Fault::VxpMezz));
}

void VideoProcessor::RunCommand()
{
    uint32_t address = kCommandBuffer;
    const uint16_t head = m_words[address++];
    VxpMessage command{static_cast<uint16_t>(head & kCodeMask), std::vector<uint16_t>((head >> kCountShift) + 1)};
    uint16_t sum = head;
    for (uint16_t& word : command.words) {
        word = m_words[address++];
        sum += word;
    }
    // The sum wraps at 16 bits, so an intact frame ends at 0.
    sum += m_words[address];

    // Commands handled here take exactly one data word; with another count they go on to the
    // loader or the picture. Boot posts the status itself, in place of an acknowledgement.
    const auto is = [&command](uint16_t code) { return command.code == code && command.words.size() == 1; };
    if (sum != 0)
        Post(command.Nack());
    else if (is(kHardReset) || is(kRunBootCode))
        Boot(is(kRunBootCode));
    else if (is(kReadConfigStatus))
        Post(ConfigStatus());
    else
        Post(m_mode == Mode::Isp ? m_loader.Run(command) : m_picture.Run(command));
}

/// There is one slot, so a reply replaces one that was not read.
void VideoProcessor::Post(const VxpMessage& reply)
{
    uint32_t address = kReplyBuffer;
    // The head also starts the checksum. The 14 words of the status make it 13 << 12 | 0x72F =
    // 0xD72F. A reply needs 1 to 16 words, or the count would not fit.
    auto sum = static_cast<uint16_t>((reply.words.size() - 1) << kCountShift | reply.code);
    m_words[address++] = sum;
    for (const uint16_t word : reply.words) {
        m_words[address++] = word;
        sum += word;
    }
    m_words[address] = static_cast<uint16_t>(-sum);
    m_replyReady = true;
}

VxpMessage VideoProcessor::ConfigStatus() const
{
    // With no valid firmware the date words are 0.
    const VxpLoader::Date date = m_loader.FirmwareDate().value_or(VxpLoader::Date{});
    return VxpMessage{kReadConfigStatus, {}}.Answer({m_mode == Mode::Main, kDeviceCode, 0, 0,
                                                     Bcd(kFirmwareYear / 100, kFirmwareYear % 100),
                                                     Bcd(date.month, date.day), Bcd(date.hour, date.minute),
                                                     Bcd(date.second, 0), 0, 0, 0, 0, 0, kAllMemoriesDetected});
}

Lines VideoProcessor::Report() const
{
    // Indexed by Mode, so the names must keep the order of that enum.
    constexpr const char* kModeNames[] = {"reset", "isp", "main"};

    Lines lines{StringPrintf("mode %s", kModeNames[ToInt(m_mode)]), "date none"};
    if (const auto date = m_loader.FirmwareDate())
        lines.back() = StringPrintf("date %d-%02d-%02d %02d:%02d:%02d", kFirmwareYear, date->month, date->day,
                                    date->hour, date->minute, date->second);
    for (const std::string& setting : m_picture.Settings())
        lines.push_back(setting);
    return lines;
}

} // namespace sim
