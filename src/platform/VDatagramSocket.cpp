#include "platform/VDatagramSocket.h"

#include "platform/Platform.h"
#include "platform/VSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>

VDatagramSocket::VDatagramSocket(int port) : m_descriptor(socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0))
{
    if (!m_descriptor)
        throw VSocketException(VSocketException::Create, "cannot create a datagram socket");

    const Endpoint endpoint = GetPlatform().ListenEndpoint(port);
    sockaddr_in local = {};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<uint16_t>(endpoint.port));
    if (inet_pton(AF_INET, endpoint.host.c_str(), &local.sin_addr) != 1 ||
        bind(m_descriptor.Get(), reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0)
        throw VSocketException(VSocketException::Bind, "cannot bind UDP port " + std::to_string(endpoint.port));
}

bool VDatagramSocket::EnableBroadcast()
{
    const int on = 1;
    return setsockopt(m_descriptor.Get(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on) == 0;
}

int VDatagramSocket::Receive(void* buffer, size_t size, Peer* sender)
{
    sockaddr_in from = {};
    socklen_t fromSize = sizeof from;
    const ssize_t length = recvfrom(m_descriptor.Get(), buffer, size, 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
    if (length < 0)
        return errno == EAGAIN ? 0 : -1;
    *sender = {from.sin_addr.s_addr, ntohs(from.sin_port)};
    return static_cast<int>(length);
}

bool VDatagramSocket::Send(const Peer& receiver, std::string_view data)
{
    sockaddr_in to = {};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = receiver.address;
    to.sin_port = htons(receiver.port);
    return sendto(m_descriptor.Get(), data.data(), data.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) ==
           static_cast<ssize_t>(data.size());
}

bool VDatagramSocket::Shutdown()
{
    // The kernel shuts a socket without a fixed peer down too, but says that it was not connected.
    return shutdown(m_descriptor.Get(), SHUT_RDWR) == 0 || errno == ENOTCONN;
}
