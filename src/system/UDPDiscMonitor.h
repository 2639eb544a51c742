#pragma once

#include "platform/VThread.h"

/// Runs the discovery responder on a thread of its own. To be created once the system name has been composed.
class UDPDiscMonitor {
public:
    UDPDiscMonitor();

private:
    static void EntryPoint();

    VThread m_thread;
};
