#include "cmd/InterProcessUI.h"

#include "cmd/CmdMgr.h"
#include "platform/Process.h"
#include "platform/VThread.h"
#include "util/SysPrint.h"
#include "util/Text.h"

#include <cstdlib>

namespace {

constexpr unsigned kLongestLine = 200; // newline included
constexpr Duration kPauseAfterFailedAccept = 100ms;

struct Acceptor {
    const char* name;
    int port;
    int backlog;
    tag_eUserInterfaceType type;
};

void StartConnection(tag_eUserInterfaceType type, CmdMgr* manager, std::unique_ptr<VSocket> socket)
{
    DebugPrintf(kLogGeneral, "Create socket = %x\n", socket->GetSocketFD());

    // The thread is the only owner. If it cannot be started, the connection closes right here.
    auto connection = std::make_shared<InterProcessUI>(type, manager, std::move(socket));
    VThread("connection", [connection = std::move(connection)] { connection->EntryPoint(); }).Detach();
}

VSocketServer Listen(const Acceptor& acceptor)
{
    try {
        return VSocketServer(acceptor.port, acceptor.backlog);
    } catch (const VSocketException& error) {
        ErrorPrintf(kLogGeneral, "%s socket: %s\n", acceptor.name, error.what());
        ExitProcess(EXIT_FAILURE);
    }
}

[[noreturn]] void AcceptClients(const Acceptor& acceptor, CmdMgr* manager)
{
    VSocketServer server = Listen(acceptor);
    for (;;) {
        try {
            StartConnection(acceptor.type, manager, server.Accept());
            DebugPrintf(kLogGeneral, "<<<<<<<<<<<<<<<Created %s socket @ %d>>>>>>>>>>>>>\n", acceptor.name,
                        acceptor.port);
        } catch (const std::exception& error) {
            // Out of descriptors or threads, most likely. Clients that leave will give some back.
            ErrorPrintf(kLogGeneral, "%s socket: %s\n", acceptor.name, error.what());
            SleepRealTime(kPauseAfterFailedAccept);
        }
    }
}

} // namespace

InterProcessUI::InterProcessUI(tag_eUserInterfaceType type, CmdMgr* manager, std::unique_ptr<VSocket> socket)
    : m_manager(manager), m_socket(std::move(socket)), m_channel(type, m_socket.get())
{
}

void InterProcessUI::EntryPoint()
{
    DebugPrintf(kLogGeneral, "InterProcessUI thread pid(%d) tid(%d)\n", GetProcessId(), GetThreadId());
    ProcessUI();
}

int InterProcessUI::ProcessUI()
{
    // Part of a line must never run: "ICDEL -f 12" cut short deletes another configuration.
    bool tooLong = false;
    for (;;) {
        char buffer[kLongestLine + 1];
        unsigned count = 0;
        if (const int status = m_channel.RxDataLine(buffer, sizeof buffer, &count); status != eSUCCESS)
            return status;

        std::string_view line(buffer, count);
        if (!line.ends_with('\n')) {
            tooLong = true; // or cut off by the end of the connection, and then the next read fails
        } else if (std::exchange(tooLong, false)) {
            m_channel.TxData(StringPrintf(" -e %d\n%c", eERR_BUFFER_OVERFLOW, kEndOfReply));
            m_channel.Deliver();
        } else {
            line.remove_suffix(line.ends_with("\r\n") ? 2 : 1);
            m_manager->ProcessSingleCmd(&m_channel, line);
        }
    }
}

void CreateConsoleUI(CmdMgr* manager)
{
    AcceptClients({"Console", kConsolePort, 5, tag_eUserInterfaceType::Console}, manager);
}

void CreateDebugUI(CmdMgr* manager)
{
    AcceptClients({"DEBUG", kDebugPort, 1, tag_eUserInterfaceType::Debug}, manager);
}
