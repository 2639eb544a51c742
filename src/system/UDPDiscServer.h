#pragma once

#include "platform/VDatagramSocket.h"

#include <atomic>
#include <optional>
#include <string>

constexpr int kDiscoveryPort = 40961;

/// Lets control applications find the unit: answers every datagram that begins with "?" with records "key=value",
/// each closed by a NUL.
class CUDPDiscServer {
public:
    /// Serves until Shutdown() is called or its thread is asked to stop. `type` is the model, for the last record.
    bool Run(const std::string& type);

    /// May come from any thread.
    void Shutdown() { m_shutdownRequested = true; }

private:
    bool CreateUDPServer();
    bool ShutdownUDPServer();
    void AnswerOneRequest(const std::string& type);
    static std::string BuildResponse(const std::string& type);

    std::atomic<bool> m_shutdownRequested = false;
    std::optional<VDatagramSocket> m_socket;
};
