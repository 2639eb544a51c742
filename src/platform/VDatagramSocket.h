#pragma once

#include "platform/Descriptor.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

/// A non-blocking UDP socket that answers whoever writes to it. A failure leaves its reason in errno.
class VDatagramSocket {
public:
    /// Where a datagram really came from, so an answer to it needs no help from the platform.
    struct Peer {
        uint32_t address = 0; ///< in network order
        uint16_t port = 0;
    };

    /// Binds a port of the unit, or throws VSocketException.
    explicit VDatagramSocket(int port);

    bool EnableBroadcast();

    /// Waits, in real time, until Receive() has something to report.
    bool WaitForData(Duration timeout) const { return WaitReadable(m_descriptor.Get(), timeout); }

    /// Takes one datagram, cut to `size`. Returns its length, 0 when none is waiting, or -1.
    int Receive(void* buffer, size_t size, Peer* sender);

    /// True when every byte went out.
    bool Send(const Peer& receiver, std::string_view data);

    bool Shutdown();

private:
    Descriptor m_descriptor;
};
