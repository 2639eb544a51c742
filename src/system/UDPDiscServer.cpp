/*
 * Answers UDP discovery requests: a datagram that begins with '?' gets back the host name, the
 * addresses and the type. Run drives this on the calling thread, and closes the socket once a stop
 * is asked for. Whether m_socket is set decides if a pass waits for a request or tries to bind, so
 * a failed bind is simply tried again.
 */
#include "system/UDPDiscServer.h"

#include "platform/Platform.h"
#include "platform/VSocket.h"
#include "platform/VThread.h"
#include "system/enet_util.h"

#include <array>
#include <cerrno>
#include <cstdio>

namespace {

constexpr char kRequestMark = '?';
constexpr size_t kMaxRequestSize = 100;
constexpr size_t kMaxHostNameLength = 63;

/// One request a pass, so that a flood of them cannot keep the processor busy.
constexpr Duration kPollPeriod = 100ms;
constexpr Duration kLongestWait = 1s; ///< until the thread looks whether it should stop
constexpr Duration kRetryDelay = 5s;

constexpr const char* kSourceFile = "UDPDiscServer.cpp";

// Gives key=value closed by a zero byte: "type" and "X" make 7 bytes. The brackets build a
// std::string first, because two character pointers cannot be added.
std::string Record(const char* key, const std::string& value)
{
    return key + ("=" + value) + '\0';
}

} // namespace

bool CUDPDiscServer::Run(const std::string& type)
{
    while (!m_shutdownRequested && !VThread::StopRequested()) {
        if (m_socket) {
            if (m_socket->WaitForData(kLongestWait))
                AnswerOneRequest(type);
        } else if (CreateUDPServer()) {
            printf("UDP discovery protocol: Listening on UDP port %d\n", kDiscoveryPort);
        } else {
            printf("UDP discovery protocol: Error!! Unable to listen on UDP port %d\n", kDiscoveryPort);
            VThread::SleepFor(kRetryDelay);
        }
        // The pause follows an answer too, so at most about ten requests are served in a second.
        VThread::SleepFor(kPollPeriod);
    }
    return ShutdownUDPServer();
}

bool CUDPDiscServer::CreateUDPServer()
{
    if (m_socket) {
        printf("UDP Server already running\n");
        return true;
    }
    try {
        // If the constructor throws, m_socket stays empty, and Run comes back here after 5 s and
        // the usual 100 ms.
        m_socket.emplace(kDiscoveryPort);
    } catch (const VSocketException&) {
        printf("Failed to bind UDP Server socket\n");
        return false;
    }
    if (!m_socket->EnableBroadcast())
        printf("Error setting setsockopt()\n");
    printf("UDP Server bound to Port %d\n", kDiscoveryPort);
    return true;
}

bool CUDPDiscServer::ShutdownUDPServer()
{
    if (!m_socket)
        return true;

    printf("Shutdown the UDP Server\r\n");
    const bool done = m_socket->Shutdown();
    if (!done)
        printf("\nUDP Server shutdown failed, 0x%x", static_cast<unsigned>(errno));
    // Released even after a failed shutdown, but only once errno has been printed, since closing
    // could change it.
    m_socket.reset();
    return done;
}

void CUDPDiscServer::AnswerOneRequest(const std::string& type)
{
    std::array<char, kMaxRequestSize> request;
    VDatagramSocket::Peer sender;
    // The length is tested first, because after an empty datagram or an error the buffer holds no
    // request. Bytes behind the mark are ignored.
    if (Recv(request, &sender) > 0 && request.front() == kRequestMark)
        Send(sender, BuildResponse(type));
}

int CUDPDiscServer::Recv(std::span<char> buffer, VDatagramSocket::Peer* sender)
{
    if (!m_socket) {
        printf("CUDPDiscServer::Recv(): UDP Server is not running!\r\n");
        return -1;
    }
    const int length = m_socket->Receive(buffer.data(), buffer.size(), sender);
    if (length < 0)
        printf("Recvfrom() failed with error %d\r\n", errno);
    return length;
}

bool CUDPDiscServer::Send(const VDatagramSocket::Peer& receiver, std::string_view data)
{
    if (!m_socket) {
        printf("CUDPDiscServer::Send(): UDP Server is not running!\n");
        return false;
    }
    return m_socket->Send(receiver, data);
}

// Without a host name the result is empty. Without an IP address the MAC address is not looked up
// either, and the reply holds just hostname and type.
std::string CUDPDiscServer::BuildResponse(const std::string& type)
{
    const std::optional<std::string> hostName = GetPlatform().HostName();
    if (!hostName) {
        printf("%s [%d]: Error: Can't determine hostname\n", kSourceFile, __LINE__);
        return "";
    }

    std::string reply = Record("hostname", hostName->substr(0, kMaxHostNameLength));
    if (const std::optional<IPAddress> address = SysGetIPAddress()) {
        reply += Record("ip-address", IPAddressText(*address));
        if (const std::optional<macaddress> hardwareAddress = SysGetMacAddress())
            reply += Record("mac-address", MacAddressText(*hardwareAddress));
        else
            printf("%s [%d]: Can't get MAC address for \"%s\"\n", kSourceFile, __LINE__, hostName->c_str());
    } else {
        printf("%s [%d]:  Can't get IP address for \"%s\"\n", kSourceFile, __LINE__, hostName->c_str());
    }
    return reply + Record("type", type);
}
