/*
 * Carries the stream sockets between a test and a unit, over TCP on the loopback address or over a
 * local socket path. What arrives collects in m_received, and the reading calls cut their results
 * from its front, so bytes that come early wait there for the next call. Ask and AskBench put
 * requests and answers on top of that. Silence throws a plain runtime_error; a close by the peer
 * throws ConnectionClosed, except in ReadToEnd, which waits for it.
 */
#include "support/Connection.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>

namespace {

sockaddr_in Loopback(int port)
{
    return {.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
}

void Enable(const Descriptor& descriptor, int level, int option)
{
    const int on = 1;
    setsockopt(descriptor.Get(), level, option, &on, sizeof on);
}

template <typename Address>
std::optional<Connection> ConnectTo(int family, const Address& address)
{
    Descriptor descriptor(socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (connect(descriptor.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return std::nullopt;
    // Sends small requests at once instead of gathering them. A local socket refuses this TCP
    // option, which does no harm because Enable ignores the result.
    Enable(descriptor, IPPROTO_TCP, TCP_NODELAY);
    return Connection(std::move(descriptor));
}

} // namespace

std::optional<Connection> Connection::ToPort(int port)
{
    return ConnectTo(AF_INET, Loopback(port));
}

std::optional<Connection> Connection::ToPath(const std::string& hostPath)
{
    sockaddr_un address{AF_UNIX, {}};
    // Leaves the last byte of the zeroed array alone, so the path stays terminated.
    hostPath.copy(address.sun_path, sizeof address.sun_path - 1);
    return ConnectTo(AF_UNIX, address);
}

void Connection::Send(std::string_view bytes)
{
    // Without MSG_NOSIGNAL, writing to a closed connection would end the whole test process by
    // SIGPIPE. A partial send counts as closed too.
    if (send(Fd(), bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size()))
        throw ConnectionClosed("the connection is closed");
}

/// False at the end of the stream.
bool Connection::ReceiveMore()
{
    // The patience starts anew with each chunk, so a long answer may take longer in all.
    if (!WaitReadable(Fd(), kPatience))
        throw std::runtime_error("no answer in time, after: " + m_received);
    char chunk[16384];
    const ssize_t count = recv(Fd(), chunk, sizeof chunk, 0);
    // A failed receive, such as after a reset, counts as the end too.
    if (count > 0)
        m_received.append(chunk, count);
    return count > 0;
}

std::string Connection::Read(size_t count)
{
    while (m_received.size() < count) {
        if (!ReceiveMore())
            throw ConnectionClosed("the connection closed after: " + m_received);
    }
    std::string bytes = m_received.substr(0, count);
    m_received.erase(0, count);
    return bytes;
}

std::string Connection::ReadUntil(char end)
{
    while (m_received.find(end) == std::string::npos) {
        if (!ReceiveMore())
            throw ConnectionClosed("the connection closed after: " + m_received);
    }
    // The end is already in the buffer, so Read does not wait. With "ab\ncd" and a line break as
    // the end, it takes three bytes, "ab" is returned and "cd" stays.
    std::string bytes = Read(m_received.find(end) + 1);
    bytes.pop_back();
    return bytes;
}

std::string Connection::ReadToEnd()
{
    while (ReceiveMore()) {
    }
    return std::exchange(m_received, {});
}

std::string Connection::Ask(const std::string& line)
{
    Send(line + '\n');
    return ReadUntil('\x04');
}

std::vector<std::string> Connection::AskBench(const std::string& request)
{
    Send(request + '\n');
    std::vector<std::string> answer;
    for (std::string line; (line = ReadUntil('\n')) != "ok";) {
        answer.push_back(line);
        // No "ok" follows a refusal, so reading on would run into the timeout. Only a first line
        // counts as one; later lines that look like it belong to the answer.
        if (answer.size() == 1 && line.starts_with("error: "))
            break;
    }
    return answer;
}

Listener::Listener(int port) : m_socket(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
{
    // Allows the port to be bound again while old connections on it are still in TIME_WAIT.
    Enable(m_socket, SOL_SOCKET, SO_REUSEADDR);
    const sockaddr_in address = Loopback(port);
    if (bind(m_socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(m_socket.Get(), SOMAXCONN) != 0)
        throw std::runtime_error("cannot listen on port " + std::to_string(port));
}

Connection Listener::Accept()
{
    if (!WaitReadable(m_socket.Get(), kPatience))
        throw std::runtime_error("nobody connected");
    Descriptor client(accept4(m_socket.Get(), nullptr, nullptr, SOCK_CLOEXEC));
    Enable(client, IPPROTO_TCP, TCP_NODELAY);
    return Connection(std::move(client));
}

int StatusOf(const std::string& reply)
{
    // The last match counts, since a value earlier in the reply may hold the same text. stoi stops
    // at the line break behind the number.
    const size_t position = reply.rfind(" -e ");
    if (position == std::string::npos)
        throw std::runtime_error("no status in: " + reply);
    return std::stoi(reply.substr(position + 4));
}

std::string Field(const std::string& reply, const std::string& option)
{
    const size_t position = reply.find(' ' + option);
    if (position == std::string::npos)
        throw std::runtime_error("no " + option + " in: " + reply);

    // Some replies have no blank between the option and its value.
    const size_t start = reply.find_first_not_of(' ', position + 1 + option.size());
    // Quoted values may hold blanks and end at the next quote; others end at a blank or line
    // break. If nothing follows the option, at() throws.
    if (reply.at(start) == '"')
        return reply.substr(start + 1, reply.find('"', start + 1) - start - 1);
    return reply.substr(start, reply.find_first_of(" \r\n", start) - start);
}
