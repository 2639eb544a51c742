#pragma once

#include "platform/Clock.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

/// A thread that starts when it is constructed. It is never cancelled: it is asked to stop, and ends where it looks.
class VThread {
public:
    /// `name`, a literal, shows in the debugger and in top. Throws std::system_error when no thread can be started.
    VThread(const char* name, std::function<void()> body);

    /// Requests the stop and waits for the thread to end; on the thread itself it only lets go.
    ~VThread();

    VThread(const VThread&) = delete;
    VThread& operator=(const VThread&) = delete;

    void RequestStop();

    /// Lets the thread run on without this object.
    void Detach();

    /// Whether the calling thread has been asked to stop.
    static bool StopRequested();

    /// Sleeps on the unit's clock. False, at once, when the calling thread is asked to stop.
    static bool SleepFor(Duration duration);

private:
    struct Control;

    static thread_local Control* s_current;

    std::shared_ptr<Control> m_control;
    std::thread m_thread;
};

class VMutex {
public:
    void Lock() { m_mutex.lock(); }
    void Unlock() { m_mutex.unlock(); }

private:
    friend class VLock;
    std::mutex m_mutex;
};

/// Holds a VMutex for a scope.
class VLock {
public:
    [[nodiscard]] explicit VLock(VMutex& mutex) : m_lock(mutex.m_mutex) {}

private:
    friend class VCondition;
    std::unique_lock<std::mutex> m_lock;
};

/// Waits on a predicate, so a signal that comes early is not lost.
class VCondition {
public:
    template <typename Predicate>
    void Wait(VLock& lock, Predicate ready)
    {
        m_condition.wait(lock.m_lock, ready);
    }

    /// False when the deadline passed with the predicate still false.
    template <typename Predicate>
    bool Wait(VLock& lock, RealClock::time_point deadline, Predicate ready)
    {
        return m_condition.wait_until(lock.m_lock, deadline, ready);
    }

    void Signal() { m_condition.notify_all(); }

private:
    std::condition_variable m_condition;
};
