/*
 * Runs the discovery server on the monitor's own thread, with the system name as its type.
 */
#include "system/UDPDiscMonitor.h"

#include "board/UnitIdentity.h"
#include "system/UDPDiscServer.h"
#include "util/SysPrint.h"

UDPDiscMonitor::UDPDiscMonitor() : m_thread("discovery", EntryPoint)
{
    DebugPrintf(kLogGeneral, "Creating UDPDiscMonitor\n");
}

void UDPDiscMonitor::EntryPoint()
{
    CUDPDiscServer server;
    server.Run(GetSystemName());
}
