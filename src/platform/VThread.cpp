/*
 * Runs a body on a thread of its own and stops it by request: RequestStop() sets a flag and
 * signals, and the static calls find that flag through a thread-local pointer. The body ends early
 * only if it looks.
 */
#include "platform/VThread.h"

#include <atomic>
#include <pthread.h>

/// Shared by the object and its thread, since either may go first.
struct VThread::Control {
    VMutex mutex;
    VCondition wake;
    std::atomic<bool> stop = false;
};

thread_local VThread::Control* VThread::s_current = nullptr;

VThread::VThread(const char* name, std::function<void()> body) : m_control(std::make_shared<Control>())
{
    // The body may destroy this object, so it must not begin before m_thread is stored.
    const VLock constructing(m_control->mutex);
    m_thread = std::thread([name, control = m_control, body = std::move(body)] {
        pthread_setname_np(pthread_self(), name);
        s_current = control.get();
        {
            const VLock constructed(control->mutex);
        }
        body();
    });
}

VThread::~VThread()
{
    if (!m_thread.joinable())
        return;
    // Reached when the body destroys its own object; a thread cannot join itself.
    if (m_thread.get_id() == std::this_thread::get_id()) {
        m_thread.detach();
        return;
    }
    RequestStop();
    m_thread.join();
}

void VThread::RequestStop()
{
    // Under the mutex, the flag cannot change between SleepFor()'s test of it and its wait, where
    // the signal would be missed.
    const VLock lock(m_control->mutex);
    m_control->stop = true;
    m_control->wake.Signal();
}

void VThread::Detach()
{
    if (m_thread.joinable())
        m_thread.detach();
}

bool VThread::StopRequested()
{
    return s_current && s_current->stop;
}

bool VThread::SleepFor(Duration duration)
{
    if (!s_current) {
        Sleep(duration);
        return true;
    }
    VLock lock(s_current->mutex);
    // Wait() is true when the stop ended it, hence the negation.
    return !s_current->wake.Wait(lock, RealClock::now() + ToRealTime(duration), StopRequested);
}
