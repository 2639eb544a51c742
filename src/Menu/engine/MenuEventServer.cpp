#include "Menu/engine/MenuEventServer.h"

#include "util/SysPrint.h"

namespace {

constexpr int kBacklog = 5;

/// A client that does not read its replies must not hold the menu up.
constexpr Duration kReplyTimeout = 1s;

bool IsQuery(MenuEvent event)
{
    return event == FRONT_PANEL_MM_VERSION_EVENT || event == FRONT_PANEL_FP_VERSION_EVENT ||
           event == FRONT_PANEL_FP_TYPE_EVENT || event == FRONT_PANEL_DIAG_EVENT;
}

bool HasText(MenuEvent event)
{
    return event == FRONT_PANEL_SYSTEM_MESSAGE_EVENT || event == FRONT_PANEL_PROGRESS_TITLE_EVENT;
}

std::optional<std::string> ReceiveAll(VSocket& connection, size_t size)
{
    std::string bytes(size, '\0');
    for (size_t done = 0; done < size;) {
        const int count = connection.Receive(&bytes[done], size - done);
        if (count <= 0)
            return std::nullopt;
        done += count;
    }
    return bytes;
}

/// Skips whatever lies between messages. Nothing when the connection has ended.
std::optional<MenuMessage> ReceiveMessage(VSocket& connection)
{
    for (char byte = 0; byte != kEventMark;) {
        if (connection.Receive(&byte, 1) != 1)
            return std::nullopt;
    }
    const std::optional<std::string> header = ReceiveAll(connection, kEventSize - 1);
    if (!header)
        return std::nullopt;

    const auto event = static_cast<MenuEvent>((*header)[0]);
    const auto value = static_cast<uint8_t>((*header)[1]);
    const std::optional<std::string> text = ReceiveAll(connection, HasText(event) ? value : 0);
    if (!text)
        return std::nullopt;
    return MenuMessage{event, value, *text};
}

void Reply(VSocket& connection, const std::string& reply)
{
    if (!reply.empty())
        connection.SendAll(reply, kReplyTimeout);
}

} // namespace

MenuEventServer::EventListenerClass::EventListenerClass(MenuEventServer& server, std::shared_ptr<VSocket> socket)
    : connection(socket), thread("menu listener", [&server, socket]() mutable {
          server.parseEvent(socket);
          socket.reset();
      })
{
}

MenuEventServer::EventListenerClass::~EventListenerClass()
{
    if (const std::shared_ptr<VSocket> socket = connection.lock())
        socket->Shutdown();
}

MenuEventServer::MenuEventServer(Handler answerQuery, Handler handleEvent)
    : m_answerQuery(std::move(answerQuery)), m_handleEvent(std::move(handleEvent)),
      m_worker("menu events", [this] { Work(); }), m_acceptor("menu server", [this] { Serve(); })
{
}

MenuEventServer::~MenuEventServer()
{
    const VLock lock(m_mutex);
    m_closing = true;
    m_changed.Signal();
    if (m_server)
        m_server->Shutdown();
}

void MenuEventServer::Serve()
{
    for (;;) {
        try {
            if (!Listen())
                return;
            std::shared_ptr<VSocket> socket = m_server->Accept();
            m_listeners.remove_if([](const EventListenerClass& listener) { return listener.connection.expired(); });
            m_listeners.emplace_back(*this, std::move(socket));
        } catch (const std::runtime_error& error) { // of the socket, or of starting a thread
            if (IsClosing())
                return;
            ErrorPrintf("Menu event server: %s\n", error.what());
            VThread::SleepFor(1s);
        }
    }
}

bool MenuEventServer::Listen()
{
    const VLock lock(m_mutex);
    if (!m_closing && !m_server)
        m_server = std::make_unique<VSocketServerLocal>(kMenuSocketPath, kBacklog);
    return !m_closing;
}

bool MenuEventServer::IsClosing()
{
    const VLock lock(m_mutex);
    return m_closing;
}

void MenuEventServer::parseEvent(const std::shared_ptr<VSocket>& connection)
{
    while (std::optional<MenuMessage> message = ReceiveMessage(*connection)) {
        if (IsQuery(message->event))
            Reply(*connection, m_answerQuery(*message));
        else
            Queue({std::move(*message), connection});
    }
}

void MenuEventServer::Queue(QueuedEvent event)
{
    const auto isRefresh = [](const QueuedEvent& queued) { return queued.message.event == FRONT_PANEL_REFRESH_EVENT; };

    const VLock lock(m_mutex);
    if (isRefresh(event) && !m_queue.empty() && isRefresh(m_queue.back()))
        return; // the one that waits has yet to read the unit
    m_queue.push_back(std::move(event));
    m_changed.Signal();
}

void MenuEventServer::Work()
{
    while (const std::optional<QueuedEvent> event = WaitForEvent())
        Reply(*event->connection, m_handleEvent(event->message));
}

std::optional<MenuEventServer::QueuedEvent> MenuEventServer::WaitForEvent()
{
    VLock lock(m_mutex);
    m_changed.Wait(lock, [this] { return m_closing || !m_queue.empty(); });
    if (m_closing)
        return std::nullopt;

    QueuedEvent event = std::move(m_queue.front());
    m_queue.pop_front();
    return event;
}
