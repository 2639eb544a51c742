#pragma once

#include "cmd/UserInterface.h"
#include "platform/VSocket.h"

#include <memory>

class CmdMgr;

constexpr int kConsolePort = 9876;
constexpr int kDebugPort = 9875;

/// One console or debug connection: reads lines and runs them until the client goes.
class InterProcessUI {
public:
    InterProcessUI(tag_eUserInterfaceType type, CmdMgr* manager, std::unique_ptr<VSocket> socket);

    /// The body of the connection's thread.
    void EntryPoint();

    UserInterface* GetUI() { return &m_channel; }

private:
    int ProcessUI();

    CmdMgr* m_manager;
    std::unique_ptr<VSocket> m_socket;
    UserInterface m_channel;
};

// The bodies of the two acceptor threads. Each gives every client a thread of its own, and never returns.
void CreateConsoleUI(CmdMgr* manager);
void CreateDebugUI(CmdMgr* manager);
