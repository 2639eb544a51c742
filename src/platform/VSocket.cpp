#include "platform/VSocket.h"

#include "platform/Platform.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <system_error>
#include <unistd.h>

namespace {

[[noreturn]] void Throw(VSocketException::Code code, const std::string& action)
{
    throw VSocketException(code, action + ": " + std::generic_category().message(errno));
}

Descriptor CreateSocket(int family)
{
    Descriptor descriptor(socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!descriptor)
        Throw(VSocketException::Create, "cannot create a socket");
    return descriptor;
}

void Enable(const Descriptor& descriptor, int level, int option)
{
    const int on = 1;
    setsockopt(descriptor.Get(), level, option, &on, sizeof on);
}

sockaddr_in Resolve(const Endpoint& endpoint)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(endpoint.host.c_str(), nullptr, &hints, &found) != 0)
        throw VSocketException(VSocketException::HostName, "unknown host " + endpoint.host);

    sockaddr_in address{};
    std::memcpy(&address, found->ai_addr, sizeof address);
    freeaddrinfo(found);
    address.sin_port = htons(static_cast<uint16_t>(endpoint.port));
    return address;
}

/// A socket address holds 107 bytes of path. A longer one is reached through a descriptor of its folder.
class LocalAddress {
public:
    explicit LocalAddress(std::string path)
    {
        if (path.size() >= sizeof m_address.sun_path) {
            const size_t slash = path.rfind('/');
            m_folder = Descriptor(open(path.substr(0, slash).c_str(), O_PATH | O_CLOEXEC));
            path.replace(0, slash, "/proc/self/fd/" + std::to_string(m_folder.Get()));
        }
        m_address.sun_family = AF_UNIX;
        path.copy(m_address.sun_path, sizeof m_address.sun_path - 1);
    }

    const sockaddr_un& Get() const { return m_address; }

private:
    Descriptor m_folder;
    sockaddr_un m_address{};
};

template <typename Address>
Descriptor Connect(int family, const Address& address, const std::string& name)
{
    Descriptor descriptor = CreateSocket(family);
    if (connect(descriptor.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        Throw(VSocketException::Connect, "cannot connect to " + name);
    Enable(descriptor, IPPROTO_TCP, TCP_NODELAY);
    return descriptor;
}

template <typename Address>
Descriptor Listen(int family, const Address& address, int backlog, const std::string& name)
{
    Descriptor descriptor = CreateSocket(family);
    Enable(descriptor, SOL_SOCKET, SO_REUSEADDR);
    if (bind(descriptor.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(descriptor.Get(), backlog) != 0)
        Throw(VSocketException::Bind, "cannot listen on " + name);
    return descriptor;
}

Descriptor ListenOnPort(int port, int backlog)
{
    const Endpoint endpoint = GetPlatform().ListenEndpoint(port);
    return Listen(AF_INET, Resolve(endpoint), backlog, "port " + std::to_string(endpoint.port));
}

Descriptor ListenOnPath(const std::string& path, int backlog)
{
    const std::string hostPath = GetPlatform().HostPath(path);
    unlink(hostPath.c_str());
    return Listen(AF_UNIX, LocalAddress(hostPath).Get(), backlog, path);
}

} // namespace

int VSocket::Send(std::string_view data)
{
    return m_nonBlocking ? SendNow(data) : SendAll(data);
}

int VSocket::SendNow(std::string_view data)
{
    const ssize_t count =
        TEMP_FAILURE_RETRY(send(GetSocketFD(), data.data(), data.size(), MSG_DONTWAIT | MSG_NOSIGNAL));
    return count < 0 && errno == EAGAIN ? 0 : static_cast<int>(count);
}

int VSocket::SendAll(std::string_view data, std::optional<Duration> timeout)
{
    const RealClock::time_point start = timeout ? RealClock::now() : RealClock::time_point{};
    for (size_t sent = 0;;) {
        const int count = SendNow(data.substr(sent));
        if (count < 0)
            return -1;
        sent += count;
        if (sent == data.size())
            return static_cast<int>(sent);

        std::optional<Duration> left;
        if (timeout)
            left = start + *timeout - RealClock::now();
        if (!WaitWritable(GetSocketFD(), left))
            return static_cast<int>(sent);
    }
}

int VSocket::Receive(void* buffer, size_t size)
{
    if (!m_readAhead.empty() || size == 0) {
        const size_t count = m_readAhead.copy(static_cast<char*>(buffer), size);
        m_readAhead.erase(0, count);
        return static_cast<int>(count);
    }

    const bool nonBlocking = m_nonBlocking;
    const ssize_t count = TEMP_FAILURE_RETRY(recv(GetSocketFD(), buffer, size, nonBlocking ? MSG_DONTWAIT : 0));
    if (nonBlocking && count <= 0)
        return count < 0 && errno == EAGAIN ? 0 : -1;
    return static_cast<int>(count);
}

int VSocket::ReadLine(char* buffer, int size)
{
    const size_t room = size - 1;
    size_t newline = m_readAhead.find('\n');
    while (newline == std::string::npos && m_readAhead.size() < room) {
        char chunk[4096];
        const ssize_t count = TEMP_FAILURE_RETRY(recv(GetSocketFD(), chunk, sizeof chunk, 0));
        if (count < 0)
            return -1;
        if (count == 0)
            break;
        m_readAhead.append(chunk, count);
        newline = m_readAhead.find('\n');
    }

    const size_t length = m_readAhead.copy(buffer, newline < room ? newline + 1 : room);
    m_readAhead.erase(0, length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

bool VSocket::WaitForData(std::optional<Duration> timeout)
{
    return !m_readAhead.empty() || WaitReadable(GetSocketFD(), timeout);
}

void VSocket::Shutdown()
{
    shutdown(GetSocketFD(), SHUT_RDWR);
}

VSocketClient::VSocketClient(const std::string& host, int port)
    : VSocket(Connect(AF_INET, Resolve(GetPlatform().PeerEndpoint(host, port)), host))
{
}

VSocketClientLocal::VSocketClientLocal(const std::string& path)
    : VSocket(Connect(AF_UNIX, LocalAddress(GetPlatform().HostPath(path)).Get(), path))
{
}

VSocketServer::VSocketServer(int port, int backlog) : m_listener(ListenOnPort(port, backlog))
{
}

std::unique_ptr<VSocket> VSocketServer::Accept()
{
    Descriptor client(TEMP_FAILURE_RETRY(accept4(m_listener.Get(), nullptr, nullptr, SOCK_CLOEXEC)));
    if (!client)
        Throw(VSocketException::Accept, "cannot accept a client");
    Enable(client, IPPROTO_TCP, TCP_NODELAY);
    return std::make_unique<VSocket>(std::move(client));
}

void VSocketServer::Shutdown()
{
    shutdown(m_listener.Get(), SHUT_RDWR);
}

VSocketServerLocal::VSocketServerLocal(const std::string& path, int backlog)
    : VSocketServer(ListenOnPath(path, backlog))
{
}

int readline(int fd, char* buffer, int size)
{
    int length = 0;
    while (length < size - 1 && (length == 0 || buffer[length - 1] != '\n')) {
        // Look first, so that the read can stop at the newline.
        char* const next = buffer + length;
        const ssize_t waiting = TEMP_FAILURE_RETRY(recv(fd, next, size - 1 - length, MSG_PEEK));
        if (waiting == 0)
            break;
        if (waiting < 0)
            return -1;
        const ssize_t wanted = std::min<ssize_t>(std::find(next, next + waiting, '\n') - next + 1, waiting);
        if (TEMP_FAILURE_RETRY(recv(fd, next, wanted, 0)) != wanted)
            return -1;
        length += static_cast<int>(wanted);
    }
    buffer[length] = '\0';
    return length;
}
