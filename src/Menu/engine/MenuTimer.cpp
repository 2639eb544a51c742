#include "Menu/engine/MenuTimer.h"

MenuTimer::MenuTimer(std::function<void(Ticket)> expired)
{
    m_thread.emplace("menu timer", [this, expired = std::move(expired)] {
        while (const std::optional<Ticket> ticket = WaitForExpiry())
            expired(*ticket);
    });
}

void MenuTimer::StartTimer(Duration delay)
{
    const VLock lock(m_mutex);
    m_deadline = RealClock::now() + ToRealTime(delay);
    ++m_latest;
    m_changed.Signal();
}

bool MenuTimer::IsLatest(Ticket ticket)
{
    const VLock lock(m_mutex);
    return ticket == m_latest;
}

void MenuTimer::Stop()
{
    {
        const VLock lock(m_mutex);
        m_stopping = true;
        m_changed.Signal();
    }
    m_thread.reset();
}

std::optional<MenuTimer::Ticket> MenuTimer::WaitForExpiry()
{
    VLock lock(m_mutex);
    for (;;) {
        m_changed.Wait(lock, [this] { return m_stopping || m_deadline; });
        if (m_stopping)
            return std::nullopt;

        const Ticket ticket = m_latest;
        if (!m_changed.Wait(lock, *m_deadline, [&] { return m_stopping || m_latest != ticket; })) {
            m_deadline.reset();
            return ticket;
        }
    }
}
