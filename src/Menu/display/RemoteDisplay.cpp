#include "Menu/display/RemoteDisplay.h"

#include <cstdio>

namespace {

/// In the order of VSocketException::Code.
constexpr const char* kFailureNames[] = {"UNKNOWN", "CONNECT", "CREATE", "BIND", "ACCEPT", "IO", "HOSTNAME"};

} // namespace

void RemoteDisplayException::show() const
{
    fprintf(stderr, "RemoteDisplayException: %s\n", m_reason);
}

RemoteDisplay::RemoteDisplay(const std::string& host, int rows, int columns) : Display(rows, columns)
{
    try {
        m_connection = std::make_unique<VSocketClient>(host, kRemoteDisplayPort);
    } catch (const VSocketException& failure) {
        printf("VSOCKET_%s_EXCEPTION\n", kFailureNames[failure.GetCode() - VSocketException::Unknown]);
        throw RemoteDisplayException("Can't connect to display");
    }
}

void RemoteDisplay::Show()
{
    const Frame frame = MakeFrame();
    if (frame == m_lastFrame)
        return;

    // A lost connection shows in Read(), which ends the menu.
    m_connection->Send({reinterpret_cast<const char*>(frame.data()), frame.size()});
    m_lastFrame = frame;
}

Key RemoteDisplay::Read()
{
    uint8_t code = 0;
    return m_connection->Receive(&code, 1) == 1 ? static_cast<Key>(code) : Key::Disconnected;
}
