#pragma once

#include "platform/Clock.h"

#include <optional>
#include <utility>

/// Owns a file descriptor.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : m_fd(fd) {}
    Descriptor(Descriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept;
    ~Descriptor() { Close(); }

    int Get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }

    /// False when the kernel reports a late write error.
    bool Close();

private:
    int m_fd = -1;
};

/// Wait, in real time, until a read or a write would not block. False when the time ran out.
bool WaitReadable(int fd, std::optional<Duration> timeout = std::nullopt);
bool WaitWritable(int fd, std::optional<Duration> timeout = std::nullopt);
