#pragma once

#include <mutex>
#include <utility>

/// What std::atomic is for a number, for a string or a list: any thread may copy it out or replace it.
/// Nothing else happens under its lock, so it has no place in the order of locks.
template <typename T>
class Guarded {
public:
    T Get() const
    {
        const std::lock_guard lock(m_mutex);
        return m_value;
    }

    void Set(T value)
    {
        const std::lock_guard lock(m_mutex);
        m_value = std::move(value);
    }

private:
    mutable std::mutex m_mutex;
    T m_value{};
};
