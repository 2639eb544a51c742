#include "board/EDID.h"

#include "board/EDIDTiming.h"
#include "board/FPGA.h"
#include "platform/File.h"
#include "settings/ProductSettings.h"
#include "util/Files.h"
#include "util/Paths.h"
#include "util/SysPrint.h"
#include "util/Text.h"
#include "util/psp_util.h"
#include "video/VideoFormatsMgr.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <set>
#include <sstream>
#include <utility>

namespace {

constexpr const char* kFactoryFormat = "1024x768 @59.94";

// clang-format off
constexpr EdidBlock kDefaultBlock{
    0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00,             // header
    0x47, 0x56, 0x00, 0x00,                                     // manufacturer "QZV", product code
    0x01, 0x00, 0x00, 0x00, 0x1C, 0x11,                         // serial number 1, week 28 of 2007
    0x01, 0x03,                                                 // EDID 1.3
    0x08, 0x00, 0x00, 0x78, 0x0E,                               // analog, no size, gamma 2.2, sRGB, preferred timing
    0xEE, 0x91, 0xA3, 0x54, 0x4C, 0x99, 0x26, 0x0F, 0x50, 0x54, // chromaticity
    0x3F, 0xCF, 0x00,                                           // established timings
    0x45, 0x59, 0x61, 0x59, 0x71, 0x4F, 0x81, 0x40,             // standard timings
    0x81, 0x59, 0x81, 0x80, 0x81, 0x99, 0xA9, 0x40,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,       // the preferred timing
    0xF3, 0x39, 0x80, 0x18, 0x71, 0x38, 0x2D, 0x40, 0x2C,       // 1920 x 1080 at 148.35 MHz
    0x58, 0x45, 0x00, 0x80, 0x38, 0x74, 0x00, 0x00, 0x1E,
    0x00, 0x00, 0x00, 0xFC, 0x00,                               // monitor name
    'M', 'X', 'R', '\r', '3', '0', '2', '\n', ' ', ' ', ' ', ' ', ' ',
    0x00, 0x00, 0x00, 0xFD, 0x00,                               // range limits:
    0x00, 0xA0, 0x00, 0x79, 0x18,                               // 0-160 Hz, 0-121 kHz, 240 MHz
    0x00, '\n', ' ', ' ', ' ', ' ', ' ', ' ',
    0x00, 0x00,                                                 // no extension, checksum
};
// clang-format on

// Places in the block
constexpr uint8_t kHeaderSize = 8;
constexpr uint8_t kManufacturer = 8;
constexpr uint8_t kProductCode = 10;
constexpr uint8_t kInputDefinition = 20;
constexpr uint8_t kPreferredTiming = 54;
constexpr uint8_t kMonitorName = 95;
constexpr uint8_t kChecksum = 127;
constexpr uint8_t kBlockSize = 128;

constexpr uint8_t kDigitalInput = 0x80;
constexpr size_t kMaxNameLength = 12;

constexpr int kPortPolls = 10000;
constexpr int kWakeUpAttempts = 4;
constexpr int kBytesPerDumpLine = 16;

constexpr tag_eEdidInputType FactoryType(int channel)
{
    return IsDviInput(channel) ? tag_eEdidInputType::Digital : tag_eEdidInputType::Analog;
}

const char* TimingFieldName(size_t offset)
{
    switch (offset) {
    case timing_byte::kClockLow:
        return "pixel rate LSB";
    case timing_byte::kClockHigh:
        return "pixel rate MSB";
    case timing_byte::kHActive:
    case timing_byte::kHUpperBits:
        return "H Active";
    case timing_byte::kHBlank:
        return "H Blank";
    case timing_byte::kVActive:
    case timing_byte::kVUpperBits:
        return "V Active";
    case timing_byte::kVBlank:
        return "V Blank";
    case timing_byte::kFlags:
        return "Interlace Reg";
    default:
        return "sync timing";
    }
}

constexpr bool IsInTiming(size_t address)
{
    return address >= kPreferredTiming && address < kPreferredTiming + std::tuple_size_v<DetailedTiming>;
}

/// What tells format and type comes first, so that a failed read-back names the field that it could not read.
constexpr std::array<uint8_t, kBlockSize> ReadBackOrder()
{
    std::array<uint8_t, kBlockSize> order{};
    size_t next = 0;
    for (size_t offset = 0; offset < std::tuple_size_v<DetailedTiming>; ++offset)
        order[next++] = static_cast<uint8_t>(kPreferredTiming + offset);
    order[next++] = kInputDefinition;
    for (uint8_t address = 0; address < kBlockSize; ++address) {
        if (address != kInputDefinition && !IsInTiming(address))
            order[next++] = address;
    }
    return order;
}

/// Repeats `read` until `done` holds or the read fails.
template <typename Read, typename Done>
int PollPort(Read read, Done done)
{
    for (int poll = 0; poll < kPortPolls; ++poll) {
        TimeDelay_us(1);
        if (const int status = read(); status != eSUCCESS || done())
            return status;
    }
    return eERR_TIMEOUT;
}

struct PortRequest {
    const char* name;
    int (FPGA::*make)(int channel, bool on);
    int (FPGA::*isActive)(int channel, bool* active);
};
constexpr PortRequest kReadRequest{"read", &FPGA::SetEDIDReadMode, &FPGA::GetEDIDReadActiveMode};
constexpr PortRequest kWriteRequest{"write", &FPGA::SetEDIDWriteMode, &FPGA::GetEDIDWriteActiveMode};

/// Loads the port, makes the request and waits until the FPGA has carried it out.
int RunRequest(const PortRequest& request, int channel, uint8_t address, uint8_t data)
{
    FPGA& fpga = *GetFPGA();
    int status = fpga.WriteInputEDID(channel, address, data);
    TimeDelay_us(1);
    if (status == eSUCCESS)
        status = (fpga.*request.make)(channel, true);

    bool active = true;
    if (status == eSUCCESS)
        status = PollPort([&] { return (fpga.*request.isActive)(channel, &active); }, [&] { return !active; });
    if (status == eERR_TIMEOUT)
        DebugPrintf(kLogTiming, "TimeOut waiting for EDID %s to be active\n", request.name);
    return status;
}

bool HasFixedHeader(const EdidBlock& memory)
{
    return std::equal(memory.begin(), memory.begin() + kHeaderSize, kDefaultBlock.begin());
}

/// What a source checks: the fixed header, and a checksum that adds up.
bool IsSound(const EdidBlock& memory)
{
    return HasFixedHeader(memory) && static_cast<uint8_t>(std::accumulate(memory.begin(), memory.end(), 0)) == 0;
}

tag_eEdidInputType TypeOf(const EdidBlock& memory)
{
    return (memory[kInputDefinition] & kDigitalInput) != 0 ? tag_eEdidInputType::Digital : tag_eEdidInputType::Analog;
}

/// The channels whose memories refused a factory reset, one number a line. A restart must not forget them, and only
/// a whole write of the file may change it, so that a power cut leaves the old list or the new one.
std::string OwedFactoryImagesPath()
{
    return GetXMLPath() + "OwedEdidResets";
}

std::set<int> ReadOwedFactoryImages()
{
    std::set<int> channels;
    std::istringstream text(ReadFile(OwedFactoryImagesPath()).value_or(""));
    for (int channel = 0; text >> channel;)
        channels.insert(channel);
    return channels;
}

int WriteOwedFactoryImages(const std::set<int>& channels)
{
    std::string text;
    for (const int channel : channels)
        text += std::to_string(channel) + '\n';
    const int status = WriteFileAtomically(OwedFactoryImagesPath(), text);
    // An empty list is as good as none: the removal need not last.
    if (status == eSUCCESS && channels.empty())
        RemoveFile(OwedFactoryImagesPath());
    return status;
}

using Channels = std::array<std::unique_ptr<EDID>, kEdidChannelCount>;

Channels MakeChannels()
{
    Channels channels;
    for (int channel = 1; channel <= kEdidChannelCount; ++channel)
        channels[channel - 1] = std::make_unique<EDID>(channel, FactoryType(channel));
    return channels;
}

} // namespace

EDID* GetEDIDPtr(int channel)
{
    static const auto* const channels = new Channels(MakeChannels());
    if (channel < 1 || channel > kEdidChannelCount)
        return nullptr;

    EDID* edid = (*channels)[channel - 1].get();
    if (edid->GetInitializationComplete()) {
        if (!edid->GetInitHWComplete())
            edid->InitEDIDHardware();
        else
            edid->RewriteAfterFailedChange();
    }
    return edid;
}

EDID::EDID(int channel, tag_eEdidInputType type)
    : m_channel(channel), m_type(type), m_format(std::make_unique<VideoFormat>(kFactoryFormat)),
      m_factoryImageOwed(ReadOwedFactoryImages().contains(channel))
{
}

EDID::~EDID() = default;

int EDID::SetVideoFormat(const std::string& name)
{
    if (m_readBackFailed || !GetVideoFormatMgr()->IsNameInStdFormatTable(name))
        return eERR_FAILED;
    return Change(name, m_type);
}

int EDID::SetEDIDType(tag_eEdidInputType type)
{
    if (m_readBackFailed)
        return eERR_FAILED;
    if (type == m_type && !m_writeFailed)
        return eSUCCESS;
    return Change(m_format->FormatGetNameString(), type);
}

int EDID::HandleReset(bool reset)
{
    if (!reset)
        return eSUCCESS;
    const bool written = Change(kFactoryFormat, FactoryType(m_channel)) == eSUCCESS;
    return NoteFactoryImageOwed(!written);
}

int EDID::NoteFactoryImageOwed(bool owed)
{
    std::set<int> channels = ReadOwedFactoryImages();
    if (channels.contains(m_channel) != owed) {
        if (owed)
            channels.insert(m_channel);
        else
            channels.erase(m_channel);
        if (const int status = WriteOwedFactoryImages(channels); status != eSUCCESS) {
            ErrorPrintf("EDID%d: Unable to record whether a factory reset is owed\r\n", m_channel);
            return status;
        }
    }
    m_factoryImageOwed = owed;
    return eSUCCESS;
}

int EDID::WriteOwedFactoryImage()
{
    int status = Change(kFactoryFormat, FactoryType(m_channel));
    if (status == eSUCCESS)
        status = NoteFactoryImageOwed(false);
    // Until the list is right, another image would be overwritten by the next start.
    m_readBackFailed = status != eSUCCESS;
    m_memoryKnown = !m_readBackFailed;
    m_hardwareInitialized = !m_readBackFailed;
    return status;
}

int EDID::Change(const std::string& formatName, tag_eEdidInputType type)
{
    int status = eSUCCESS;
    const VideoFormat format(formatName, &status);
    if (status != eSUCCESS)
        return status;

    const VideoFormat formerFormat = std::exchange(*m_format, format);
    const tag_eEdidInputType formerType = std::exchange(m_type, type);
    ModifyEDIDFile();
    status = UpdateEDIDFromModifiedEDID();

    m_writeFailed = status != eSUCCESS;
    if (m_writeFailed) {
        // The memory holds part of each image; the next use writes the former one again.
        *m_format = formerFormat;
        m_type = formerType;
        ModifyEDIDFile();
        m_memoryKnown = false;
    } else {
        // The memory holds what was just written.
        m_readBackFailed = false;
        m_memoryKnown = true;
    }
    return status;
}

int EDID::RewriteAfterFailedChange()
{
    if (!m_writeFailed)
        return eSUCCESS;
    const int status = UpdateEDIDFromModifiedEDID();
    m_writeFailed = status != eSUCCESS;
    m_memoryKnown = !m_writeFailed;
    return status;
}

void EDID::ModifyEDIDFile()
{
    m_image = kDefaultBlock;

    const uint16_t productCode = GetProductSettings()->edidProductCode;
    m_image[kProductCode] = static_cast<uint8_t>(productCode);
    m_image[kProductCode + 1] = static_cast<uint8_t>(productCode >> 8);

    SetMonitorName();
    if (m_type == tag_eEdidInputType::Digital)
        m_image[kInputDefinition] = kDigitalInput;

    const DetailedTiming timing = MakeDetailedTiming(m_format->Row());
    std::copy(timing.begin(), timing.end(), m_image.begin() + kPreferredTiming);
    m_image[kChecksum] = CalcChecksum();
}

void EDID::SetMonitorName()
{
    const std::string name = GetFPGA()->GetSystemName().substr(0, kMaxNameLength) + '\n';
    std::copy(name.begin(), name.end(), m_image.begin() + kMonitorName);
}

uint8_t EDID::CalcChecksum() const
{
    return static_cast<uint8_t>(-std::accumulate(m_image.begin(), m_image.begin() + kChecksum, 0));
}

int EDID::UpdateEDIDFromModifiedEDID()
{
    DebugPrintf(kLogTiming, "Writing EDID%d file...", m_channel);
    for (uint8_t address = 0; address < kBlockSize; ++address) {
        if (Write(address, m_image[address]) != eSUCCESS) {
            DebugPrintf(kLogTiming, "\r\nError writing EDID%d Byte 0x%02X\r\n", m_channel, address);
            return eERR_FAILED;
        }
    }
    DebugPrintf(kLogTiming, "done.\n");
    return VerifyEDID();
}

int EDID::VerifyEDID()
{
    DebugPrintf(kLogTiming, "Verifying EDID%d file...", m_channel);
    for (uint8_t address = 0; address < kBlockSize; ++address) {
        uint8_t data = 0;
        if (Read(address, &data) != eSUCCESS) {
            DebugPrintf(kLogTiming, "\r\nError reading EDID%d Byte 0x%02X\r\n", m_channel, address);
            return eERR_FAILED;
        }
        if (data != m_image[address]) {
            DebugPrintf(
                kLogTiming,
                "\r\nERROR Updating EDID%d: Byte 0x%02X does not match Flash. Expected: 0x%02X Read: 0x%02X\r\n",
                m_channel, address, m_image[address], data);
            return eERR_FAILED;
        }
    }
    DebugPrintf(kLogTiming, "done.\n");
    return eSUCCESS;
}

int EDID::InitEDIDHardware()
{
    // The first accesses after power-up may go wrong. A read-back that is tried again has had those, and each of these
    // attempts can cost a whole time-out.
    for (int attempt = 0; attempt < kWakeUpAttempts && !m_readBackFailed; ++attempt) {
        uint8_t data = 0;
        if (Read(kManufacturer, &data) == eSUCCESS && data == kDefaultBlock[kManufacturer])
            break;
        TimeDelay_ms(1);
    }

    if (m_factoryImageOwed)
        return WriteOwedFactoryImage();

    // A memory that cannot be read is not one without a format: the defaults would then stand for the user's choice.
    EdidBlock memory{};
    if (const int status = ReadMemory(memory); status != eSUCCESS) {
        m_readBackFailed = true;
        m_memoryKnown = false;
        return status;
    }

    const VideoFormat formerFormat = *m_format;
    const tag_eEdidInputType formerType = m_type;
    const int status = TakeFromMemory(memory);
    m_readBackFailed = status != eSUCCESS;
    m_memoryKnown = !m_readBackFailed;
    if (m_readBackFailed) {
        ErrorPrintf("EDID%d: Unable to init to default format/type\r\n", m_channel);
        *m_format = formerFormat;
        m_type = formerType;
    }

    // Gives VerifyEDID() something to compare with.
    ModifyEDIDFile();
    m_hardwareInitialized = !m_readBackFailed;
    return status;
}

int EDID::ReadMemory(EdidBlock& memory)
{
    static constexpr std::array<uint8_t, kBlockSize> kOrder = ReadBackOrder();
    for (const uint8_t address : kOrder) {
        if (const int status = Read(address, &memory[address]); status != eSUCCESS) {
            if (address == kInputDefinition)
                ErrorPrintf("Unable to read the Input type from EDID\r\n");
            else if (IsInTiming(address))
                ErrorPrintf("Unable to read the %s from EDID\r\n", TimingFieldName(address - kPreferredTiming));
            else
                DebugPrintf(kLogTiming, "\r\nError reading EDID%d Byte 0x%02X\r\n", m_channel, address);
            return status;
        }
    }
    return eSUCCESS;
}

int EDID::TakeFromMemory(const EdidBlock& memory)
{
    if (ReadFormatFromEDID(memory) != eSUCCESS) {
        DebugPrintf(kLogTiming, "EDID%d invalid format, initializing to default format\r\n", m_channel);
        // A write cut short in the timing leaves the type that the image announces; a memory that holds no image of
        // the unit gets the channel's own.
        if (HasFixedHeader(memory))
            m_type = TypeOf(memory);
        return Change(kFactoryFormat, m_type);
    }

    m_type = TypeOf(memory);
    if (IsSound(memory))
        return eSUCCESS;
    // A write that the power cut short leaves a timing that reads well in an image that a source refuses.
    DebugPrintf(kLogTiming, "EDID%d invalid header or checksum, initializing to its format and type\r\n", m_channel);
    return Change(m_format->FormatGetNameString(), m_type);
}

int EDID::ReadFormatFromEDID(const EdidBlock& memory)
{
    DetailedTiming timing{};
    std::copy_n(memory.begin() + kPreferredTiming, timing.size(), timing.begin());

    std::string name;
    int status = FindFormatOfTiming(timing, name);
    if (status == eERR_NOT_FOUND)
        DebugPrintf(kLogTiming, "EDID%d has Invalid format\n", m_channel);
    if (status == eSUCCESS)
        *m_format = VideoFormat(name, &status);
    return status;
}

int EDID::PrintEDIDContents()
{
    DebugPrintf(kLogTiming, "EDID%d Contents\n", m_channel);
    for (int first = 0; first < kBlockSize; first += kBytesPerDumpLine) {
        std::string line = StringPrintf("0x%02X: ", first);
        for (int address = first; address < first + kBytesPerDumpLine; ++address) {
            TimeDelay_us(1);
            uint8_t data = 0;
            line += Read(static_cast<uint8_t>(address), &data) == eSUCCESS ? StringPrintf("%02X ", data) : "XX ";
        }
        DebugPrintf(kLogTiming, "%s\n", line.c_str());
    }
    return eSUCCESS;
}

int EDID::Read(uint8_t address, uint8_t* data)
{
    if (const int status = RunRequest(kReadRequest, m_channel, address, 0); status != eSUCCESS)
        return status;

    uint8_t portAddress = 0;
    uint8_t portData = 0;
    const int status = PollPort([&] { return GetFPGA()->ReadInputEDID(m_channel, &portAddress, &portData); },
                                [&] { return portAddress == address; });
    if (status == eSUCCESS)
        *data = portData;
    if (status == eERR_TIMEOUT) {
        DebugPrintf(kLogTiming, "TimeOut waiting for EDID read to complete, uiRdAddr = %X uiAddr = %X\n", portAddress,
                    address);
    }
    return status;
}

int EDID::Write(uint8_t address, uint8_t data)
{
    if (const int status = RunRequest(kWriteRequest, m_channel, address, data); status != eSUCCESS)
        return status;

    uint8_t portAddress = 0;
    uint8_t portData = 0;
    const int status = PollPort([&] { return GetFPGA()->ReadInputEDID(m_channel, &portAddress, &portData); },
                                [&] { return portAddress == address && portData == data; });
    if (status == eERR_TIMEOUT) {
        DebugPrintf(kLogTiming, "TimeOut waiting for EDID write to complete\n");
        DebugPrintf(kLogTiming, "uiRdAddr = %X  uiAddr = %X; uiRdData = %X  uiData = %X\n", portAddress, address,
                    portData, data);
    }
    return status;
}
