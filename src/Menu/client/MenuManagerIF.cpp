/*
 * Sends events to the menu's local socket and reads its one-line replies. Each operation takes
 * m_mutex, connects if needed and sends one message; a query first discards stale input and then
 * keeps the lock until its reply is in. m_socket carries the connection from call to call and is
 * dropped after a send or receive error, so that the next call connects anew.
 */
#include "Menu/client/MenuManagerIF.h"

#include "common/VideoTypes.h"
#include "platform/VSocket.h"
#include "util/SysPrint.h"

#include <charconv>
#include <cstdio>

namespace {

// Both are limits on waiting for the menu's threads, so they run in real time.
constexpr Duration kSendTimeout = 1s;
constexpr Duration kReplyTimeout = 10s;

// These limits include the byte that ends the line.
constexpr size_t kMaxTextReply = 39;
constexpr size_t kMaxDiagReply = 9;
constexpr int kMaxFlushedBytes = 100;
constexpr char kEndOfText = '\x04';

// The value is cut to one byte. Progress 101 becomes 0x1B, 0x83, 0x65, 0x00.
std::string Message(MenuEvent event, int value, std::string_view text)
{
    std::string message{kEventMark, static_cast<char>(event), static_cast<char>(value), '\0'};
    return message.append(text);
}

} // namespace

MenuManagerIF* GetMenuManagerIF()
{
    // Never deleted, so the pointer stays good for threads that still run while the process exits.
    static auto* const instance = new MenuManagerIF;
    return instance;
}

MenuManagerIF::MenuManagerIF()
{
    CreateSocket();
}

// Defined here because the header only declares VSocket, and unique_ptr needs the whole type to
// delete it.
MenuManagerIF::~MenuManagerIF() = default;

int MenuManagerIF::CheckSocket()
{
    const MutexGuard guard(m_mutex);
    return guard ? Connect() : eERR_MUTEX_GET;
}

int MenuManagerIF::SendMenuRefreshEvent()
{
    return SendEvent(FRONT_PANEL_REFRESH_EVENT);
}

int MenuManagerIF::SendLockoutEvent(PanelMode mode)
{
    return SendEvent(FRONT_PANEL_LOCKOUT_EVENT, ToInt(mode));
}

int MenuManagerIF::SendDisplayBrightnessEvent(int level)
{
    return SendEvent(FRONT_PANEL_BRIGHTNESS_EVENT, level);
}

int MenuManagerIF::SendOverHeatEvent()
{
    return SendEvent(FRONT_PANEL_OVERHEAT_EVENT);
}

int MenuManagerIF::SendProgressBarEvent(int percent)
{
    return SendEvent(FRONT_PANEL_PROGRESS_EVENT, percent);
}

int MenuManagerIF::SendProgressBarTitle(std::string_view text)
{
    return SendText(FRONT_PANEL_PROGRESS_TITLE_EVENT, text);
}

int MenuManagerIF::SendSystemMessageTitle(std::string_view text)
{
    return SendText(FRONT_PANEL_SYSTEM_MESSAGE_EVENT, text);
}

int MenuManagerIF::SendRandomFPEvent(bool on)
{
    return SendEvent(FRONT_PANEL_RANDOM_KEY_EVENT, on);
}

int MenuManagerIF::GetMenuManagerSwVer(std::string& text)
{
    return QueryText(FRONT_PANEL_MM_VERSION_EVENT, text);
}

int MenuManagerIF::GetFrontPanelSwVer(std::string& text)
{
    return QueryText(FRONT_PANEL_FP_VERSION_EVENT, text);
}

int MenuManagerIF::GetFrontPanelType(std::string& text)
{
    return QueryText(FRONT_PANEL_FP_TYPE_EVENT, text);
}

int MenuManagerIF::FrontPanelDiag(uint8_t& result)
{
    std::string line;
    int status = Query(FRONT_PANEL_DIAG_EVENT, kMaxDiagReply, line);

    int number = 0;
    // Parsing stops at the line's end: "0\n" gives 0. An empty line or one without a leading
    // number is refused.
    if (status == eSUCCESS && std::from_chars(line.data(), line.data() + line.size(), number).ec != std::errc())
        status = eERR_INVALID_RESPONSE;

    if (status == eSUCCESS)
        result = static_cast<uint8_t>(number);
    else
        ErrorPrintf("Failed to get front panel diag status\n");
    return status;
}

int MenuManagerIF::SendEvent(MenuEvent event, int value, std::string_view text)
{
    const MutexGuard guard(m_mutex);
    return guard ? SendToMenuManager(Message(event, value, text)) : eERR_MUTEX_GET;
}

int MenuManagerIF::SendText(MenuEvent event, std::string_view text)
{
    // Cut first, so that the length sent matches the bytes that follow: 30 characters become 27
    // and a message of 31 bytes.
    text = text.substr(0, kMaxTextLength);
    return SendEvent(event, static_cast<int>(text.size()), text);
}

int MenuManagerIF::Query(MenuEvent event, size_t maxLength, std::string& line)
{
    line.clear();

    // Held from flush to reply, so that the reply cannot go to another thread.
    const MutexGuard guard(m_mutex);
    if (!guard)
        return eERR_MUTEX_GET;

    // A reply that came after an earlier query timed out would otherwise be taken for this one's
    // answer.
    FlushMenuManagerRXBuff();
    const int status = SendToMenuManager(Message(event, 0, {}));
    return status == eSUCCESS ? ReadLineFromMenuManager(line, maxLength) : status;
}

int MenuManagerIF::QueryText(MenuEvent event, std::string& text)
{
    Query(event, kMaxTextReply, text);
    // Drops the byte that ended the line.
    if (!text.empty())
        text.pop_back();
    return eSUCCESS;
}

int MenuManagerIF::Connect()
{
    if (m_socket)
        return eSUCCESS;
    WarningPrintf(kLogGeneral, "MenuManager socket down, attempting to reconnect\n");
    return CreateSocket();
}

int MenuManagerIF::CreateSocket()
{
    try {
        m_socket = std::make_unique<VSocketClientLocal>(kMenuSocketPath);
    } catch (const VSocketException&) {
        printf("MenuManager socket down, failed to connect\n");
        return eERR_FAILED;
    }
    DebugPrintf(kLogGeneral, "MenuManager socket created\n");
    // Flush and read rely on this: Receive() must return 0 when nothing has arrived, not wait.
    m_socket->SetNonBlockingMode(true);
    return eSUCCESS;
}

int MenuManagerIF::SendToMenuManager(std::string_view message)
{
    // A connection from an earlier call may belong to a menu that has ended since. Its successor takes the message.
    const bool connected = m_socket != nullptr;
    int sent = Connect() == eSUCCESS ? m_socket->SendAll(message, kSendTimeout) : -1;
    // One retry, and only if the connection was older than this call. A partial send is not
    // repeated, since the menu may already have read the start.
    if (sent < 0 && connected) {
        m_socket.reset();
        sent = Connect() == eSUCCESS ? m_socket->SendAll(message, kSendTimeout) : -1;
    }
    if (sent == static_cast<int>(message.size()))
        return eSUCCESS;

    // Without a socket, CreateSocket() has already reported the failure.
    if (m_socket)
        ErrorPrintf(kLogGeneral, "MenuManager socket down, write failed\n");
    // After a partial send, the next message would start in the middle of this one.
    m_socket.reset();
    // Through uint8_t, since event 131 in a signed char would print as -125.
    ErrorPrintf(kLogGeneral, "MenuManager event %d not delivered\n", static_cast<uint8_t>(message[1]));
    return eERR_FAILED;
}

int MenuManagerIF::FlushMenuManagerRXBuff()
{
    if (Connect() != eSUCCESS)
        return eERR_FAILED;

    // The limit keeps a peer that never stops sending from holding the mutex here.
    for (int count = 0; count < kMaxFlushedBytes; ++count) {
        char stale = 0;
        const int received = m_socket->Receive(&stale, 1);
        if (received < 0)
            m_socket.reset(); // that menu is gone; the request will find its successor
        if (received <= 0)
            return eSUCCESS;
    }
    ErrorPrintf("MenuManager socket flush failed\n");
    return eERR_FAILED;
}

int MenuManagerIF::ReadLineFromMenuManager(std::string& line, size_t maxLength)
{
    // One deadline for the whole line, however many pieces it arrives in. A line that reaches
    // maxLength without an end counts as success.
    const auto deadline = RealClock::now() + kReplyTimeout;
    while (line.size() < maxLength) {
        char byte = 0;
        const int received = m_socket->Receive(&byte, 1);
        if (received < 0) {
            m_socket.reset();
            ErrorPrintf("MenuManager socket down, read failed\n");
            return eERR_FAILED;
        }
        if (received == 0) {
            const Duration left = deadline - RealClock::now();
            if (left <= Duration::zero())
                return eERR_TIMEOUT;
            m_socket->WaitForData(left);
            continue;
        }
        line += byte;
        if (byte == '\n' || byte == kEndOfText)
            break;
    }
    return eSUCCESS;
}
