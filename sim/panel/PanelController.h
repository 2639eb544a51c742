#pragma once

#include "platform/VThread.h"
#include "sim/Machine.h"

#include <array>
#include <deque>

namespace sim {

/// The front panel's controller on /dev/spi4, with its two interrupt lines and its reset. Adds the bench requests
/// press, hold, release, turn, screen, leds and brightness.
class PanelController {
public:
    explicit PanelController(Machine& machine);

private:
    class Bus;
    class InterruptLine;
    class OutputLine;

    using Events = std::deque<uint8_t>; ///< the data bytes of the replies that wait

    void AddDevices(SimPlatform& platform);
    void AddRequests(Bench& bench, bool inUse);

    // The device side.
    void Receive(std::span<const uint8_t> message);
    int Transmit(std::span<uint8_t> buffer);
    std::vector<uint8_t> Answer(uint8_t request);
    void Reset();
    int Wait(std::span<DeviceNode* const> nodes, std::optional<Duration> timeout);

    // The bench side.
    void Deliver(Events& queue, uint8_t event);
    Lines Press(BenchRequest& request);
    Lines Turn(BenchRequest& request);
    Lines Screen();
    Lines Leds();
    Lines Brightness();

    const Faults& m_faults;
    VMutex m_handMutex; ///< one hand works the panel at a time; taken before m_mutex

    VMutex m_mutex;
    VCondition m_changed;
    Events m_keyEvents;
    Events m_steps;
    std::vector<uint8_t> m_reply;
    std::array<uint8_t, 128> m_frame{};
    bool m_hostWaits = false; ///< on the lines, with nothing pending
    unsigned m_waitCount = 0;
};

} // namespace sim
