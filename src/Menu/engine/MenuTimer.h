#pragma once

#include "platform/VThread.h"

#include <optional>

/// A one-shot timer on the unit's clock. A new start replaces the pending one.
class MenuTimer {
public:
    /// Tells the starts apart.
    using Ticket = unsigned;

    /// `expired` runs on the timer's thread, without any lock.
    explicit MenuTimer(std::function<void(Ticket)> expired);
    ~MenuTimer() { Stop(); }

    void StartTimer(Duration delay);

    /// False when the timer has been started again since, perhaps while `expired` was waiting for a lock.
    bool IsLatest(Ticket ticket);

    /// Waits for the thread to end. Nothing expires afterwards.
    void Stop();

private:
    std::optional<Ticket> WaitForExpiry();

    VMutex m_mutex; ///< a leaf
    VCondition m_changed;
    std::optional<RealClock::time_point> m_deadline;
    Ticket m_latest = 0;
    bool m_stopping = false;
    std::optional<VThread> m_thread;
};
