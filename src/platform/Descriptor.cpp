#include "platform/Descriptor.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace {

bool WaitFor(int fd, short events, std::optional<Duration> timeout)
{
    const RealClock::time_point deadline = RealClock::now() + timeout.value_or(0s);
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - RealClock::now());
        pollfd request{fd, events, 0};
        const int ready = poll(&request, 1, timeout ? static_cast<int>(std::max(left, 0ms).count()) : -1);
        // After an error the read or write does not block either, and reports it.
        if (ready >= 0 || errno != EINTR)
            return ready != 0;
    }
}

} // namespace

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept
{
    if (this != &other) {
        Close();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

bool Descriptor::Close()
{
    return m_fd < 0 || close(std::exchange(m_fd, -1)) == 0;
}

bool WaitReadable(int fd, std::optional<Duration> timeout)
{
    return WaitFor(fd, POLLIN, timeout);
}

bool WaitWritable(int fd, std::optional<Duration> timeout)
{
    return WaitFor(fd, POLLOUT, timeout);
}
