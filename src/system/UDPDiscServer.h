#pragma once

#include "platform/VDatagramSocket.h"

#include <atomic>
#include <optional>
#include <span>
#include <string>
#include <string_view>

constexpr int kDiscoveryPort = 40961;

/// Lets control applications find the unit: answers every datagram that begins with "?" with records "key=value",
/// each closed by a NUL.
class CUDPDiscServer {
public:
    /// Serves until Shutdown() is called or its thread is asked to stop. `type` is the model, for the last record.
    bool Run(const std::string& type);

    /// May come from any thread.
    void Shutdown() { m_shutdownRequested = true; }

    // The steps of Run(), for its thread alone.

    bool CreateUDPServer();
    bool ShutdownUDPServer();

    /// Takes one datagram, cut to the buffer. Returns its length, 0 when none is waiting, or -1.
    int Recv(std::span<char> buffer, VDatagramSocket::Peer* sender);

    /// True when every byte went out.
    bool Send(const VDatagramSocket::Peer& receiver, std::string_view data);

    /// Empty when the host name cannot be read.
    static std::string BuildResponse(const std::string& type);

private:
    void AnswerOneRequest(const std::string& type);

    std::atomic<bool> m_shutdownRequested = false;
    std::optional<VDatagramSocket> m_socket;
};
