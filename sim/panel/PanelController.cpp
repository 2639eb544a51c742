/*
 * Simulates a front panel behind device nodes. The host writes a short request or a whole frame to
 * the SPI node; a request leaves one answer in m_reply, which the next read takes out. Bench
 * requests feed the two event queues from the other side, and a queue that holds something pulls
 * its interrupt line low. The host sleeps in Wait() until a line is low, and Deliver() watches the
 * count of those waits to feed it one event at a time. Threads share this state under m_mutex.
 */
#include "sim/panel/PanelController.h"

#include "util/Text.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <utility>

namespace sim {

namespace {

/// In the order of their numbers, which is also that of their LEDs.
constexpr std::string_view kKeyNames[] = {"1", "2",   "3",   "4",  "5",      "6",    "7",    "8",
                                          "9", "SEL", "ESC", "10", "FREEZE", "PIP1", "PIP2", "TAKE"};

constexpr uint8_t kKeyRequest = 0x05;
constexpr uint8_t kEncoderRequest = 0x06;
constexpr uint8_t kVersionRequest = 0x07;
constexpr uint8_t kSelfTestRequest = 0x08;
constexpr size_t kRequestSize = 2;

// Lies above the key numbers 0 to 15, so the host can tell it from a key. A release is the key's
// number with the top bit set: SEL is 9, its release 137.
constexpr uint8_t kNothingPending = 1 << 5;
constexpr uint8_t kReleased = 1 << 7;
constexpr uint8_t kOneStepUp = 1;
constexpr uint8_t kOneStepDown = 1 << 7 | 1;

// Firmware 01.02.03 of 1 January 2017, on a panel of type 1 that passes its self-test.
constexpr uint8_t kBuild = 3;
constexpr uint8_t kVersion = 0x12;
// In seconds since 1970, UTC.
constexpr uint32_t kBuildTime = 1'483'228'800;
constexpr uint8_t kType = 1;
constexpr uint8_t kSelfTestResult = 0;

// The layout of a frame: 16 keys at two bits each fill bytes 2 to 5, and 4 rows of 24 characters
// fill bytes 16 to 111. The checksum takes the last two of the 128 bytes.
constexpr size_t kLedOffset = 2;
constexpr size_t kBrightnessOffset = 15;
constexpr size_t kTextOffset = 16;
constexpr size_t kChecksumOffset = 126;
constexpr size_t kRows = 4;
constexpr size_t kColumns = 24;

constexpr Duration kMenuPatience = 15s;
constexpr int kMostSteps = 10'000;

int Sum(std::span<const uint8_t> bytes)
{
    return std::accumulate(bytes.begin(), bytes.end(), 0);
}

constexpr uint8_t Byte(uint32_t value, int index)
{
    return static_cast<uint8_t>(value >> 8 * index);
}

// Takes one event per request, so the interrupt line stays low until the host has fetched them
// all. The caller holds m_mutex.
uint8_t TakeOr(std::deque<uint8_t>& events, uint8_t none)
{
    if (events.empty())
        return none;
    const uint8_t event = events.front();
    events.pop_front();
    return event;
}

// The position in kKeyNames is the number: "10" gives 11, because SEL and ESC come before it.
uint8_t KeyNumber(const std::string& name)
{
    const auto* found = std::ranges::find(kKeyNames, name);
    if (found == std::end(kKeyNames))
        throw BenchError(StringPrintf("'%s' is not one of 1-10 SEL ESC FREEZE PIP1 PIP2 TAKE", name.c_str()));
    return static_cast<uint8_t>(found - kKeyNames);
}

uint8_t OneKey(BenchRequest& request)
{
    const uint8_t key = KeyNumber(request.Word());
    request.End();
    return key;
}

/// A node that takes every driver request, and refuses what its heirs do not serve.
class PanelNode : public DeviceNode {
public:
    int Read(std::span<uint8_t> /*buffer*/) override { return -1; }
    int Write(std::span<const uint8_t> /*data*/) override { return -1; }
    int Request(unsigned /*request*/, unsigned /*argument*/) override { return 0; }
};

} // namespace

class PanelController::Bus : public PanelNode {
public:
    explicit Bus(PanelController& panel) : m_panel(panel) {}

    int Read(std::span<uint8_t> buffer) override { return m_panel.Transmit(buffer); }
    int Write(std::span<const uint8_t> data) override
    {
        m_panel.Receive(data);
        return static_cast<int>(data.size());
    }

private:
    PanelController& m_panel;
};

/// Low while its queue holds something.
class PanelController::InterruptLine : public PanelNode {
public:
    InterruptLine(PanelController& panel, const Events& queue) : m_panel(panel), m_queue(queue) {}

    /// The caller holds the panel's lock.
    bool IsActive() const { return !m_queue.empty(); }

    int Read(std::span<uint8_t> buffer) override
    {
        const VLock lock(m_panel.m_mutex);
        std::ranges::fill(buffer, IsActive() ? 0 : 1);
        return static_cast<int>(buffer.size());
    }

private:
    PanelController& m_panel;
    const Events& m_queue;
};

class PanelController::OutputLine : public PanelNode {
public:
    explicit OutputLine(std::function<void()> onLow) : m_onLow(std::move(onLow)) {}

    int Write(std::span<const uint8_t> data) override
    {
        if (!data.empty() && data.front() == 0)
            m_onLow();
        return static_cast<int>(data.size());
    }

private:
    std::function<void()> m_onLow;
};

PanelController::PanelController(Machine& machine) : m_faults(machine.faults)
{
    // Until the first valid frame arrives, the screen request reads blank rows and not zero bytes.
    std::fill_n(&m_frame[kTextOffset], kRows * kColumns, ' ');
    AddDevices(machine.platform);
    AddRequests(machine.bench, machine.options.panel == Panel::Front);
}

void PanelController::AddDevices(SimPlatform& platform)
{
    platform.AddDevice("/dev/spi4", [this] { return std::make_unique<Bus>(*this); });
    platform.AddDevice("/dev/gpio30", [this] { return std::make_unique<InterruptLine>(*this, m_keyEvents); });
    platform.AddDevice("/dev/gpio31", [this] { return std::make_unique<InterruptLine>(*this, m_steps); });
    platform.AddDevice("/dev/gpio60", [] { return std::make_unique<OutputLine>([] {}); });
    platform.AddDevice("/dev/gpio61", [this] { return std::make_unique<OutputLine>([this] { Reset(); }); });
    platform.SetDeviceWaiter([this](auto nodes, auto timeout) { return Wait(nodes, timeout); });
}

void PanelController::AddRequests(Bench& bench, bool inUse)
{
    const auto add = [&](const char* name, Bench::Handler handler) {
        const auto refuse = [](BenchRequest&) -> Lines { throw BenchError("the menu is not on the front panel"); };
        bench.Add(name, inUse ? std::move(handler) : refuse);
    };
    const auto addKeyEvent = [&](const char* name, uint8_t flags) {
        add(name, [this, flags](BenchRequest& request) {
            Deliver(m_keyEvents, OneKey(request) | flags);
            return Lines();
        });
    };
    const auto addReading = [&](const char* name, Lines (PanelController::*read)()) {
        add(name, [this, read](BenchRequest& request) {
            request.End();
            const VLock lock(m_mutex);
            return (this->*read)();
        });
    };

    add("press", [this](BenchRequest& request) { return Press(request); });
    add("turn", [this](BenchRequest& request) { return Turn(request); });
    addKeyEvent("hold", 0);
    addKeyEvent("release", kReleased);
    addReading("screen", &PanelController::Screen);
    addReading("leds", &PanelController::Leds);
    addReading("brightness", &PanelController::Brightness);
}

void PanelController::Receive(std::span<const uint8_t> message)
{
    const VLock lock(m_mutex);
    // Length alone tells a request from a frame: 2 bytes against 128. Other lengths are ignored.
    if (message.size() == kRequestSize) {
        m_reply = Answer(message.front());
    } else if (message.size() == m_frame.size()) {
        // The sum lies low byte first. A frame of 96 spaces and zeros elsewhere sums to 3072,
        // stored as 0x00, 0x0C. On a mismatch the last good frame stays.
        if (Sum(message.first(kChecksumOffset)) == (message[kChecksumOffset] | message[kChecksumOffset + 1] << 8))
            std::ranges::copy(message, m_frame.begin());
    }
}

int PanelController::Transmit(std::span<uint8_t> buffer)
{
    const VLock lock(m_mutex);
    m_reply.resize(buffer.size()); // beyond the reply the bus clocks in zeros
    std::ranges::copy(std::exchange(m_reply, {}), buffer.begin());
    return static_cast<int>(buffer.size());
}

// Builds a zero, the request's code, the data and a sum of these, low byte first. With no key
// pending, the key request gives 0, 5, 32, 37, 0. An unknown request gives an empty reply. The
// caller holds m_mutex.
std::vector<uint8_t> PanelController::Answer(uint8_t request)
{
    std::vector<uint8_t> reply;
    switch (request) {
    case kKeyRequest:
        reply = {0, request, TakeOr(m_keyEvents, kNothingPending)};
        break;
    case kEncoderRequest:
        reply = {0, request, TakeOr(m_steps, 0)};
        break;
    case kVersionRequest:
        reply = {0, request, 0, kBuild, kVersion};
        // Lowest byte first: 0x80, 0x46, 0x68, 0x58.
        for (int index = 0; index < 4; ++index)
            reply.push_back(Byte(kBuildTime, index));
        reply.push_back(0);
        reply.push_back(kType);
        break;
    case kSelfTestRequest:
        reply = {0, request, kSelfTestResult};
        break;
    default:
        return {};
    }

    // The fault makes the sum one too high, so it no longer matches the bytes before it.
    const int checksum = Sum(reply) + (m_faults.IsOn(Fault::Panel) ? 1 : 0);
    reply.push_back(Byte(checksum, 0));
    reply.push_back(Byte(checksum, 1));
    return reply;
}

// Both queues become empty, so both interrupt lines go high. The frame is kept.
void PanelController::Reset()
{
    const VLock lock(m_mutex);
    m_keyEvents.clear();
    m_steps.clear();
    m_reply.clear();
}

// Returns a mask with bit n set when nodes[n] is a low interrupt line, or 0 after the timeout.
// Given the key and encoder lines in that order, a pending turn yields 2. Nodes of other kinds
// never count.
int PanelController::Wait(std::span<DeviceNode* const> nodes, std::optional<Duration> timeout)
{
    const auto activeLines = [nodes] {
        int active = 0;
        for (size_t n = 0; n < nodes.size(); ++n) {
            const auto* line = dynamic_cast<const InterruptLine*>(nodes[n]);
            if (line && line->IsActive())
                active |= 1 << n;
        }
        return active;
    };

    VLock lock(m_mutex);
    // The count rises only when the host finds nothing pending on its lines. Deliver() relies on
    // this: a higher count means that the earlier events were fetched.
    if (activeLines() == 0) {
        m_hostWaits = true;
        ++m_waitCount;
        m_changed.Signal();
        if (timeout)
            m_changed.Wait(lock, RealClock::now() + ToRealTime(*timeout), activeLines);
        else
            m_changed.Wait(lock, activeLines);
        m_hostWaits = false;
    }
    return activeLines();
}

/// Hands over one event between two of the host's waits, since the events of one poll merge into one key.
void PanelController::Deliver(Events& queue, uint8_t event)
{
    // Held across both waits below, which give up m_mutex while they sleep; without it, another
    // Deliver() could slip an event in between.
    const VLock hand(m_handMutex);
    VLock lock(m_mutex);
    const RealClock::time_point deadline = RealClock::now() + kMenuPatience;

    unsigned waits = m_waitCount;
    // A changed count also covers a wait that began and ended before this thread got to run.
    if (!m_changed.Wait(lock, deadline, [&] { return m_hostWaits || m_waitCount != waits; }))
        throw BenchError("the menu is not waiting for keys");

    queue.push_back(event);
    m_changed.Signal();
    waits = m_waitCount;
    // Here the event is already queued, and it stays there if the wait fails.
    if (!m_changed.Wait(lock, deadline, [&] { return m_waitCount != waits; }))
        throw BenchError("the menu is still busy");
}

Lines PanelController::Press(BenchRequest& request)
{
    const std::string word = request.Word();
    request.End();
    const size_t plus = word.find('+');
    // All names are looked up before anything is delivered, so a bad one presses nothing. ESC+SEL
    // sends 10, 9, then the releases 137 and 138.
    std::vector<uint8_t> keys = {KeyNumber(word.substr(0, plus))};
    if (plus != std::string::npos)
        keys.push_back(KeyNumber(word.substr(plus + 1)));

    // The hand comes off the keys even if the menu is too busy to notice, or they would count as held from then on.
    try {
        for (const uint8_t key : keys)
            Deliver(m_keyEvents, key);
        // A key leaves the list only after its release went through, so the handler below still
        // finds those that are down.
        for (; !keys.empty(); keys.pop_back())
            Deliver(m_keyEvents, keys.back() | kReleased);
    } catch (const BenchError&) {
        const VLock lock(m_mutex);
        for (; !keys.empty(); keys.pop_back())
            m_keyEvents.push_back(keys.back() | kReleased);
        m_changed.Signal();
        throw;
    }
    return {};
}

// One event per step: -3 sends kOneStepUp three times, while a positive count sends kOneStepDown.
Lines PanelController::Turn(BenchRequest& request)
{
    const int steps = request.Integer(-kMostSteps, kMostSteps);
    request.End();
    for (int step = 0; step < std::abs(steps); ++step)
        Deliver(m_steps, steps > 0 ? kOneStepDown : kOneStepUp);
    return {};
}

Lines PanelController::Screen()
{
    Lines rows;
    for (size_t row = 0; row < kRows; ++row) {
        const uint8_t* const first = &m_frame[kTextOffset + row * kColumns];
        rows.emplace_back(first, first + kColumns);
    }
    return rows;
}

Lines PanelController::Leds()
{
    constexpr size_t kLedsInByte = 4;
    Lines lines;
    for (size_t key = 0; key < std::size(kKeyNames); ++key) {
        // Four keys share a byte, the first in the lowest bits. SEL, number 9, is in byte 4, bits
        // 2 and 3.
        const int state = m_frame[kLedOffset + key / kLedsInByte] >> key % kLedsInByte * 2 & 3;
        lines.push_back(StringPrintf("%s %d", kKeyNames[key].data(), state));
    }
    return lines;
}

Lines PanelController::Brightness()
{
    return {std::to_string(m_frame[kBrightnessOffset])};
}

} // namespace sim
