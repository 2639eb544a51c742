#pragma once

#include "common/VideoTypes.h"
#include "platform/VThread.h"
#include "util/Guarded.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Command;
class OrvaneInterface;
class UserInterfaceTx;

constexpr int kControllerPort = 3000;

/// The link to the presentation controller, in which the unit is the client. Owns the connection and the thread that
/// serves it, and keeps the link status in the system settings.
class RemoteControl {
public:
    RemoteControl();
    ~RemoteControl();

    /// The link's thread does nothing until this is set.
    void SetInitializationComplete(bool complete) { m_initializationComplete = complete; }

    /// The link's copy of the stored connect mode, which every attempt to connect refreshes.
    void SetOrvaneConnectMode(eMode mode) { m_connectMode = mode; }

    /// The address for the next connection.
    void SetOrvaneIPAddress(const std::string& address);

    /// Connects afresh or disconnects, as the stored connect mode says, and stores the outcome as the link status.
    /// Takes up to about 11 s.
    void aspmenuControllerConnect();

    void aspmenuDisconnectControllerConnection();

    /// Whether a command with this reply channel came from the controller.
    bool IsLinkChannel(const UserInterfaceTx* channel) const;

    /// Acknowledges a download command that came from the controller, and collects the binary packet that follows it:
    /// `expected` bytes, or what has come after about 4 s. `packet` receives the bytes from the first start byte (0x01)
    /// on. Returns eERR_INVALID_RESPONSE when there is no start byte.
    int gatherICDLBinaryData(Command* cmd, size_t expected, std::vector<uint8_t>& packet);

    /// For a download command that is refused before it collects: a packet that comes behind its line is still the
    /// download's, and none of it runs as a line.
    void DropPacketBehind(Command* cmd);

private:
    void EntryPoint();
    void TryToReconnectToOrvane(bool first);

    /// Connects or disconnects, and stores the link status. The caller holds the link lock.
    void ApplyConnectMode();

    std::unique_ptr<OrvaneInterface> m_link;
    std::atomic<bool> m_initializationComplete = false;

    std::atomic<eMode> m_connectMode = eMode::Off;
    Guarded<std::string> m_address;

    VMutex m_switchMutex;  ///< a leaf
    VCondition m_switched; ///< wakes the thread when the connect mode has changed

    std::unique_ptr<VThread> m_thread; ///< last, so that it ends before anything it uses
};

RemoteControl* GetRemoteControl();
