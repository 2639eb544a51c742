#include "platform/LinuxPlatform.h"

#include "platform/Process.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <syslog.h>
#include <unistd.h>

namespace {

class LinuxDeviceNode : public DeviceNode {
public:
    explicit LinuxDeviceNode(Descriptor descriptor) : m_descriptor(std::move(descriptor)) {}

    int Fd() const { return m_descriptor.Get(); }

    int Read(std::span<uint8_t> buffer) override
    {
        return TEMP_FAILURE_RETRY(read(Fd(), buffer.data(), buffer.size()));
    }
    int Write(std::span<const uint8_t> data) override
    {
        return TEMP_FAILURE_RETRY(write(Fd(), data.data(), data.size()));
    }
    int Request(unsigned request, unsigned argument) override
    {
        return ioctl(Fd(), request, static_cast<unsigned long>(argument));
    }

private:
    Descriptor m_descriptor;
};

/// Asks for one of an interface's addresses, which starts at `offset` in the answer's address data.
template <size_t Size>
std::optional<std::array<uint8_t, Size>> GetAddress(const std::string& name, unsigned long request, size_t offset)
{
    const Descriptor descriptor(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    ifreq answer{};
    name.copy(answer.ifr_name, IFNAMSIZ - 1);
    answer.ifr_addr.sa_family = AF_INET;
    if (!descriptor || ioctl(descriptor.Get(), request, &answer) != 0)
        return std::nullopt;

    std::array<uint8_t, Size> address{};
    std::memcpy(address.data(), answer.ifr_addr.sa_data + offset, Size);
    return address;
}

int SyslogPriority(LogLevel level)
{
    switch (level) {
    case LogLevel::Error:
        return LOG_ERR;
    case LogLevel::Warning:
        return LOG_WARNING;
    case LogLevel::Message:
        return LOG_INFO;
    default:
        return LOG_DEBUG;
    }
}

} // namespace

LinuxPlatform::LinuxPlatform() : m_logSocket(socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0))
{
}

std::unique_ptr<DeviceNode> LinuxPlatform::OpenDevice(const std::string& path)
{
    Descriptor descriptor(open(path.c_str(), O_RDWR | O_CLOEXEC));
    return descriptor ? std::make_unique<LinuxDeviceNode>(std::move(descriptor)) : nullptr;
}

int LinuxPlatform::WaitForDevices(std::span<DeviceNode* const> nodes, std::optional<Duration> timeout)
{
    std::vector<pollfd> requests;
    for (const DeviceNode* node : nodes)
        requests.push_back({static_cast<const LinuxDeviceNode*>(node)->Fd(), POLLIN, 0});

    const int milliseconds = timeout ? std::chrono::ceil<std::chrono::milliseconds>(*timeout).count() : -1;
    if (TEMP_FAILURE_RETRY(poll(requests.data(), requests.size(), milliseconds)) < 0)
        return -1;

    int ready = 0;
    for (size_t n = 0; n < requests.size(); ++n) {
        if (requests[n].revents != 0)
            ready |= 1 << n;
    }
    return ready;
}

int LinuxPlatform::Run(const Program& program)
{
    return SpawnAndWait(ExpandWildcards(program));
}

void LinuxPlatform::BusyWait(Duration duration)
{
    SpinRealTime(duration);
}

InterfaceState LinuxPlatform::GetInterface(const std::string& name)
{
    constexpr size_t kBehindPort = sizeof(in_port_t);
    return {GetAddress<6>(name, SIOCGIFHWADDR, 0), GetAddress<4>(name, SIOCGIFADDR, kBehindPort),
            GetAddress<4>(name, SIOCGIFNETMASK, kBehindPort)};
}

std::optional<std::string> LinuxPlatform::HostName() const
{
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof name) != 0)
        return std::nullopt;
    return name;
}

bool LinuxPlatform::IsRoot() const
{
    return geteuid() == 0;
}

void LinuxPlatform::SystemLog(const std::string& program, LogLevel level, const std::string& line)
{
    // Not syslog(3): that blocks when the daemon falls behind, and the caller holds the log lock.
    static constexpr sockaddr_un kDaemon{AF_UNIX, "/dev/log"};
    std::string message = '<' + std::to_string(LOG_USER | SyslogPriority(level));
    message.append(">").append(program).append(": ").append(line);
    sendto(m_logSocket.Get(), message.data(), message.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
           reinterpret_cast<const sockaddr*>(&kDaemon), sizeof kDaemon);
}
