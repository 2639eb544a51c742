#pragma once

// Stream sockets. Ports, hosts and paths are the unit's own and go through the platform. Every descriptor is
// close-on-exec, TCP sockets send without delay, and a write to a closed peer fails without a signal.

#include "platform/Descriptor.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

class VSocketException : public std::runtime_error {
public:
    enum Code { Unknown = 1, Connect = 2, Create = 3, Bind = 4, Accept = 5, IO = 6, HostName = 7 };

    VSocketException(Code code, const std::string& what) : std::runtime_error(what), m_code(code) {}
    Code GetCode() const { return m_code; }

private:
    Code m_code;
};

/// A connected socket. One thread may read while another sends; Shutdown() may come from any thread.
class VSocket {
public:
    explicit VSocket(Descriptor descriptor) : m_descriptor(std::move(descriptor)) {}
    virtual ~VSocket() = default;

    int GetSocketFD() const { return m_descriptor.Get(); }
    void SetNonBlockingMode(bool nonBlocking) { m_nonBlocking = nonBlocking; }

    /// Returns the count sent, or -1 when the connection is lost. Blocking: everything. Non-blocking: what fits.
    int Send(std::string_view data);

    /// Sends what fits now, in either mode.
    int SendNow(std::string_view data);

    /// Sends everything, in either mode, waiting for room for at most `timeout` (real time) in all.
    int SendAll(std::string_view data, std::optional<Duration> timeout = std::nullopt);

    /// Returns the count received, or -1 when the connection is lost. Blocking: 0 when the peer has closed.
    /// Non-blocking: 0 when nothing has arrived, and -1 also when the peer has closed.
    int Receive(void* buffer, size_t size);

    /// Waits for one line and stores it, newline included, with a NUL behind it. Returns its length, 0 when the peer
    /// has closed, or -1. The text lacks the newline when the line fills the buffer or the peer closed in mid-line.
    int ReadLine(char* buffer, int size);

    /// Waits, in real time, until Receive() has something to report.
    bool WaitForData(std::optional<Duration> timeout);

    /// Ends the connection and with it any call that is blocked on it.
    void Shutdown();

private:
    Descriptor m_descriptor;
    std::atomic<bool> m_nonBlocking = false;
    std::string m_readAhead; ///< received by ReadLine() and not yet handed out
};

/// Connects to a TCP port, or throws VSocketException.
class VSocketClient : public VSocket {
public:
    VSocketClient(const std::string& host, int port);
};

/// Connects to a local socket, or throws VSocketException.
class VSocketClientLocal : public VSocket {
public:
    explicit VSocketClientLocal(const std::string& path);
};

/// Listens on a TCP port, or throws VSocketException.
class VSocketServer {
public:
    VSocketServer(int port, int backlog);
    virtual ~VSocketServer() = default;

    /// Waits for a client. Throws VSocketException on failure and after Shutdown().
    std::unique_ptr<VSocket> Accept();

    /// Stops listening and ends a blocked Accept(). May come from any thread.
    void Shutdown();

protected:
    explicit VSocketServer(Descriptor listener) : m_listener(std::move(listener)) {}

private:
    Descriptor m_listener;
};

/// Listens on a local socket, replacing one that an earlier run left behind.
class VSocketServerLocal : public VSocketServer {
public:
    VSocketServerLocal(const std::string& path, int backlog);
};

/// VSocket::ReadLine() for a bare socket descriptor: takes nothing from the socket beyond the line.
int readline(int fd, char* buffer, int size);
