#include "Menu/display/VfdDisplay.h"

#include "board/DriverRequests.h"
#include "util/ByteOrder.h"
#include "util/Text.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <numeric>
#include <random>
#include <utility>

namespace {

constexpr unsigned kBusClockHz = 6'000'000;

// The frame, beyond what Display::MakeFrame() fills in.
constexpr uint8_t kFrameStart = 0x01;
constexpr size_t kBrightnessOffset = 15;
constexpr uint8_t kBrightnessMask = 0x0F;
constexpr size_t kTextEndOffset = 112;
constexpr uint8_t kTextEnd[] = {0xFF, 0x17};
constexpr size_t kChecksumSize = 2;

// Key, encoder and self-test replies. Byte 0 of every reply means nothing; the sum of the others ends it.
using ShortReply = std::array<uint8_t, 5>;
constexpr size_t kEchoByte = 1;
constexpr size_t kDataByte = 2;

constexpr uint8_t kKeyNumberMask = 0x1F;
constexpr uint8_t kNoKeyEvent = 1 << 5;
constexpr uint8_t kKeyReleased = 1 << 7;
constexpr uint8_t kStepsMask = 0x3F;
constexpr uint8_t kTurnedDown = 1 << 7;

// The version reply.
constexpr size_t kBuildByte = 3;
constexpr size_t kVersionByte = 4;
constexpr size_t kBuildTimeOffset = 5;
constexpr size_t kTypeByte = 10;
constexpr uint8_t kTypeMask = 0x07;
constexpr const char* kNoVersion = "0.0.0 0 0 0 0:0:0\n";

// How long the controller needs to prepare a reply.
constexpr Duration kEventWait = 1600us;
constexpr Duration kQueryWait = 20ms;

constexpr Duration kLineTimeout = 2s; ///< then both lines are looked at anyway
constexpr Duration kErrorPause = 250ms;
constexpr int kErrorsBeforePause = 3;
constexpr int kMostWrongEchoes = 3;

constexpr int kKeyLineBit = 1 << 0;
constexpr int kEncoderLineBit = 1 << 1;

uint16_t Sum(std::span<const uint8_t> bytes)
{
    return static_cast<uint16_t>(std::accumulate(bytes.begin(), bytes.end(), 0));
}

std::unique_ptr<DeviceNode> OpenLine(const char* path, unsigned direction)
{
    std::unique_ptr<DeviceNode> line = GetPlatform().OpenDevice(path);
    if (line) {
        line->Request(gpio_request::kClaimLine, 0);
        line->Request(direction, 0);
    }
    return line;
}

void Drive(DeviceNode& line, uint8_t level)
{
    line.Write({&level, 1});
}

bool IsActive(DeviceNode& line)
{
    uint8_t level = 1;
    return line.Read({&level, 1}) == 1 && level == 0;
}

void ResetController()
{
    const std::unique_ptr<DeviceNode> modeLine = OpenLine("/dev/gpio60", gpio_request::kMakeOutput);
    std::unique_ptr<DeviceNode> resetLine = modeLine ? OpenLine("/dev/gpio61", gpio_request::kMakeOutput) : nullptr;
    if (!resetLine)
        return;

    Drive(*modeLine, 1);
    Drive(*resetLine, 0);
    Sleep(1ms);
    Drive(*resetLine, 1);
    resetLine.reset();
    Sleep(2s);
}

/// A quarter each: any of the panel's keys, up, down, and SEL.
Key RandomKey()
{
    static std::minstd_rand generator;
    constexpr Key kOthers[] = {Key::Up, Key::Down, Key::Select};

    const int draw = std::uniform_int_distribution(0, 4 * kPanelKeyCount - 2)(generator);
    return draw < kPanelKeyCount ? MapKey(draw) : kOthers[draw / kPanelKeyCount - 1];
}

int KnobSpeed(int steps)
{
    return steps == 1 ? 0 : steps <= 2 ? 1 : steps <= 4 ? 2 : 3;
}

} // namespace

void VfdDisplayException::show() const
{
    fprintf(stderr, "VfdDisplayException: %s\n", m_reason);
}

VfdDisplay::VfdDisplay(int rows, int columns, bool reset) : Display(rows, columns), m_savedText(m_text)
{
    if (reset)
        ResetController();

    m_bus = GetPlatform().OpenDevice("/dev/spi4");
    if (!m_bus)
        throw VfdDisplayException("Can't connect to output device");
    m_bus->Request(spi_request::kSetClock, kBusClockHz);
    m_bus->Request(spi_request::kSetOption, 0);

    m_keyLine = OpenLine("/dev/gpio30", gpio_request::kMakeInput);
    if (!m_keyLine)
        throw VfdDisplayException("Can't connect to gpio30 device");
    m_encoderLine = OpenLine("/dev/gpio31", gpio_request::kMakeInput);
    if (!m_encoderLine)
        throw VfdDisplayException("Can't connect to gpio31 device");
}

void VfdDisplay::Show()
{
    Frame frame = MakeFrame();
    frame[0] = kFrameStart;
    frame[kBrightnessOffset] = m_brightness & kBrightnessMask;
    std::replace_if(
        &frame[kFrameTextOffset], &frame[kTextEndOffset], [](uint8_t c) { return c == '\0' || c == '\n'; }, ' ');
    std::ranges::copy(kTextEnd, &frame[kTextEndOffset]);

    const uint16_t checksum = Sum(std::span(frame).first(kFrameSize - kChecksumSize));
    frame[kFrameSize - 2] = static_cast<uint8_t>(checksum);
    frame[kFrameSize - 1] = static_cast<uint8_t>(checksum >> 8);
    if (frame == m_lastFrame)
        return;

    const VLock lock(m_busMutex);
    m_bus->Write(frame);
    m_lastFrame = frame;
}

void VfdDisplay::LEDBlinkRate(uLedBlinkRate rate)
{
    printf("Blink Rate: %s\n", rate == uLedBlinkRate::Slow ? "Slow" : rate == uLedBlinkRate::Fast ? "Fast" : "Normal");
}

VfdDisplay::Outcome VfdDisplay::Exchange(Request request, Duration wait, std::span<uint8_t> reply)
{
    const uint8_t message[] = {static_cast<uint8_t>(request), 0};
    m_bus->Write(message);
    Sleep(wait);
    if (m_bus->Read(reply) != static_cast<int>(reply.size()))
        return Outcome::Short;

    const uint16_t sum = Sum(reply.first(reply.size() - kChecksumSize).subspan(1));
    return sum == LittleEndian(reply.last(kChecksumSize)) ? Outcome::Good : Outcome::BadChecksum;
}

std::optional<VfdDisplay::VersionReply> VfdDisplay::ReadVersion(const char* subject)
{
    VersionReply reply{};
    const VLock lock(m_busMutex);
    if (Exchange(Request::Version, kQueryWait, reply) == Outcome::Good)
        return reply;

    std::string bytes;
    for (const uint8_t byte : reply)
        bytes += StringPrintf("0x%02X ", byte);
    printf("Checksum error in FP %s response\nRead from FP: %s\n", subject, bytes.c_str());
    return std::nullopt;
}

std::string VfdDisplay::GetVersionString()
{
    const std::optional<VersionReply> reply = ReadVersion("Version");
    if (!reply)
        return kNoVersion;

    const time_t built = LittleEndian(std::span(*reply).subspan(kBuildTimeOffset, sizeof(uint32_t)));
    tm calendar{};
    char date[32] = "";
    strftime(date, sizeof date, "%b %e %Y %T", gmtime_r(&built, &calendar));

    const uint8_t version = (*reply)[kVersionByte];
    return StringPrintf("%02d.%02d.%02d %s\n", version >> 4, version & 0x0F, (*reply)[kBuildByte], date);
}

std::string VfdDisplay::GetTypeString()
{
    const std::optional<VersionReply> reply = ReadVersion("Type");
    return reply ? StringPrintf("%1d\n", (*reply)[kTypeByte] & kTypeMask) : kNoVersion;
}

std::string VfdDisplay::GetFPDiagResult()
{
    ShortReply reply{};
    const VLock lock(m_busMutex);
    if (Exchange(Request::SelfTest, kQueryWait, reply) == Outcome::Good)
        return StringPrintf("%d\n", reply[kDataByte]);

    printf("Checksum error in FP Diag response\nRead from FP: 0x%02X 0x%02X 0x%02X 0x%02X 0x%02X\n", reply[0], reply[1],
           reply[2], reply[3], reply[4]);
    return "\n";
}

Key VfdDisplay::Read()
{
    if (m_randomKeyTest) {
        Sleep(1s);
        return RandomKey();
    }

    m_keys.BeginRead();
    m_retry = false;
    for (;;) {
        if (const std::optional<Key> owed = m_keys.TakeOwedRelease())
            return *owed;
        if (const Key pushed = m_pushedKey.exchange(Key::None); pushed != Key::None) {
            printf("Got pushed event 0x%08X\n", static_cast<unsigned>(pushed));
            return pushed;
        }

        DeviceNode* const lines[] = {m_keyLine.get(), m_encoderLine.get()};
        const int signalled = std::exchange(m_retry, false) ? 0 : GetPlatform().WaitForDevices(lines, kLineTimeout);
        if (signalled == 0 && m_randomKeyTest)
            return Key::Escape;

        const std::optional<Key> key = PollLines(signalled > 0 ? signalled : kKeyLineBit | kEncoderLineBit);
        if (std::exchange(m_pause, false))
            Sleep(kErrorPause);
        if (key)
            return *key;
        Sleep(40us);
    }
}

std::optional<Key> VfdDisplay::PollLines(int signalled)
{
    std::optional<Key> key;
    if ((signalled & kKeyLineBit) && IsActive(*m_keyLine))
        key = PollKeys();
    if (!key && (signalled & kEncoderLineBit) && IsActive(*m_encoderLine))
        key = PollEncoder();
    return key;
}

std::optional<Key> VfdDisplay::PollKeys()
{
    const VLock lock(m_busMutex);
    while (const std::optional<uint8_t> event = ReadEvent(Request::KeyEvent)) {
        if (*event & kNoKeyEvent)
            return m_keys.EndPoll();

        const Key key = MapKey(*event & kKeyNumberMask);
        if (*event & kKeyReleased)
            m_keys.Release(key);
        else
            m_keys.Press(key);
    }
    m_keys.AbandonPoll();
    return std::nullopt;
}

std::optional<Key> VfdDisplay::PollEncoder()
{
    const VLock lock(m_busMutex);
    const std::optional<uint8_t> event = ReadEvent(Request::Encoder);
    if (!event)
        return std::nullopt;
    return (*event & kTurnedDown ? kDownKeys : kUpKeys)[KnobSpeed(*event & kStepsMask)];
}

std::optional<uint8_t> VfdDisplay::ReadEvent(Request request)
{
    for (int wrongEchoes = 0; wrongEchoes < kMostWrongEchoes; ++wrongEchoes) {
        ShortReply reply{};
        const Outcome outcome = Exchange(request, kEventWait, reply);
        if (outcome == Outcome::Good && reply[kEchoByte] == static_cast<uint8_t>(request))
            return reply[kDataByte];

        m_retry = true;
        if (outcome == Outcome::Short)
            return std::nullopt;

        if (++m_rxErrorCount == kErrorsBeforePause) {
            m_rxErrorCount = 0;
            m_pause |= request == Request::KeyEvent;
        }
        if (outcome == Outcome::BadChecksum) {
            if (request == Request::Encoder)
                printf("Checksum error in encoder data\n");
            return std::nullopt;
        }
    }

    // A controller that only sends zeros must not keep the bus from the redraws and the queries.
    m_pause = true;
    return std::nullopt;
}
