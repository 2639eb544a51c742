#pragma once

#include <string_view>

/// Where a command's reply goes. Commands run under the command lock, so a channel only gathers the reply then, and
/// sends it afterwards: a client that does not read holds up nobody but itself.
class UserInterfaceTx {
public:
    virtual ~UserInterfaceTx() = default;

    /// Adds to the reply. Never blocks. Returns 0 or eERR_FAILED.
    virtual int TxData(std::string_view data) = 0;

    /// Sends as much of the reply as fits right now, for what must be heard in mid-command. Never blocks.
    virtual void Flush() {}

    /// False once the connection that the lines came on has closed: what it has not run dies with it.
    virtual bool IsOpen() const { return true; }

    /// Sends the rest of the reply. Called once the command lock is released, and may wait for the peer.
    virtual void Deliver() {}
};
