#pragma once

// The far end of the unit's sockets. Whatever does not happen in time throws, which fails the test.

#include "platform/Descriptor.h"
#include "support/Wait.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct ConnectionClosed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Connection {
public:
    explicit Connection(Descriptor socket) : m_socket(std::move(socket)) {}

    // Nothing when nobody listens there.
    static std::optional<Connection> ToPort(int port);
    static std::optional<Connection> ToPath(const std::string& hostPath);

    int Fd() const { return m_socket.Get(); }
    void Send(std::string_view bytes);

    /// The bytes up to the next `end`, which is taken too but not returned.
    std::string ReadUntil(char end);
    std::string Read(size_t count);

    /// Waits for the peer to close, and returns what came before that.
    std::string ReadToEnd();

    /// Sends a command line and returns its reply without the closing 0x04.
    std::string Ask(const std::string& line);

    /// Sends a bench request and returns its answer without the closing "ok". A refusal is the one line "error: ...".
    std::vector<std::string> AskBench(const std::string& request);

private:
    bool ReceiveMore();

    Descriptor m_socket;
    std::string m_received;
};

/// A peer that the unit connects to: the controller, or a remote display.
class Listener {
public:
    explicit Listener(int port);
    Connection Accept();

private:
    Descriptor m_socket;
};

/// The number behind the reply's last " -e ".
int StatusOf(const std::string& reply);

/// The value behind an option in a reply, without its quotes: Field("IRES -i 1 -f \"PAL\" -e 0\n", "-f") is "PAL".
std::string Field(const std::string& reply, const std::string& option);
