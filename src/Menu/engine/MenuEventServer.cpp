#include "Menu/engine/MenuEventServer.h"

#include "common/VideoTypes.h"
#include "util/SysPrint.h"

#include <bitset>

namespace {

constexpr int kBacklog = 5;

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

/// What a waiting event does, as far as a later one can make it needless.
enum class Kind {
    Counted,
    Refresh,
    ProgressBar,
    ProgressDone,
    ProgressTitle,
    Mode,
    Message,
    Brightness,
    RandomKeys,
    kCount
};

Kind KindOf(const MenuMessage& message)
{
    switch (message.event) {
    case FRONT_PANEL_REFRESH_EVENT:
        return Kind::Refresh;
    case FRONT_PANEL_PROGRESS_EVENT:
        return message.value < kProgressDone ? Kind::ProgressBar : Kind::ProgressDone;
    case FRONT_PANEL_PROGRESS_TITLE_EVENT:
        return Kind::ProgressTitle;
    case FRONT_PANEL_LOCKOUT_EVENT: // the menu ignores a mode that it does not know
        return message.value <= ToInt(PanelMode::Executive) ? Kind::Mode : Kind::Counted;
    case FRONT_PANEL_SYSTEM_MESSAGE_EVENT:
    case FRONT_PANEL_OVERHEAT_EVENT:
        return Kind::Message;
    case FRONT_PANEL_BRIGHTNESS_EVENT:
        return Kind::Brightness;
    case FRONT_PANEL_RANDOM_KEY_EVENT:
        return Kind::RandomKeys;
    default: // keys, screen dumps and the walk each count
        return Kind::Counted;
    }
}

/// Drops the waiting events that a later one sets afresh, with nothing that counts between the two. Unless `all`, only
/// redraws go: refreshes, and ends of a progress bar, which bring back what the later one brings back too. With `all`,
/// every state but the last of its kind goes; a progress bar and its end are one kind, and a bar between two titles
/// keeps the first.
void Compact(std::deque<MenuMessage>& waiting, bool all)
{
    std::bitset<ToInt(Kind::kCount)> later;
    for (auto event = waiting.end(); event != waiting.begin();) {
        --event;
        const Kind kind = KindOf(*event);
        if (kind == Kind::Counted) {
            later.reset();
            continue;
        }

        const Kind slot = all && kind == Kind::ProgressDone ? Kind::ProgressBar : kind;
        const bool redraw = kind == Kind::Refresh || kind == Kind::ProgressDone;
        if ((all || redraw) && later[ToInt(slot)]) {
            event = waiting.erase(event);
            continue;
        }
        later.set(ToInt(slot));
        if (kind == Kind::ProgressBar)
            later.reset(ToInt(Kind::ProgressTitle));
    }
}

} // namespace

MenuEventServer::EventListenerClass::EventListenerClass(MenuEventServer& server, std::shared_ptr<VSocket> socket)
    : connection(socket), thread("menu listener", [&server, socket]() mutable {
          server.parseEvent(std::make_shared<Client>(std::move(socket)));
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
    // Listening before the menu is first drawn, so that no event sent after that finds the socket shut. A failure
    // here is the accepting thread's to retry.
    try {
        Listen();
    } catch (const std::runtime_error&) {
    }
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

void MenuEventServer::parseEvent(const std::shared_ptr<Client>& client)
{
    while (std::optional<MenuMessage> message = ReceiveMessage(*client->socket)) {
        if (IsQuery(message->event))
            Reply(*client, m_answerQuery(*message));
        else if (!Queue(client, std::move(*message)))
            return;
    }
}

/// A client that does not read its replies loses its connection, and what it has waiting.
void MenuEventServer::Reply(Client& client, const std::string& reply)
{
    if (reply.empty() || client.socket->SendNow(reply) == static_cast<int>(reply.size()))
        return;

    {
        const VLock lock(m_mutex);
        client.dropped = true;
        client.waiting.clear();
        std::erase_if(m_ready, [&client](const std::shared_ptr<Client>& ready) { return ready.get() == &client; });
        m_changed.Signal();
    }
    client.socket->Shutdown();
}

bool MenuEventServer::Queue(const std::shared_ptr<Client>& client, MenuMessage message)
{
    VLock lock(m_mutex);
    m_changed.Wait(lock, [&] { return m_closing || client->dropped || client->waiting.size() < kMaxWaiting; });
    if (m_closing || client->dropped)
        return false;

    if (client->waiting.empty())
        m_ready.push_back(client);
    client->waiting.push_back(std::move(message));
    Compact(client->waiting, false);
    if (client->waiting.size() == kMaxWaiting)
        Compact(client->waiting, true);
    m_changed.Signal();
    return true;
}

void MenuEventServer::Work()
{
    while (const std::optional<Turn> turn = WaitForEvent())
        Reply(*turn->client, m_handleEvent(turn->message));
}

std::optional<MenuEventServer::Turn> MenuEventServer::WaitForEvent()
{
    VLock lock(m_mutex);
    m_changed.Wait(lock, [this] { return m_closing || !m_ready.empty(); });
    if (m_closing)
        return std::nullopt;

    Turn turn{std::move(m_ready.front()), {}};
    m_ready.pop_front();
    turn.message = std::move(turn.client->waiting.front());
    turn.client->waiting.pop_front();
    if (!turn.client->waiting.empty())
        m_ready.push_back(turn.client);
    m_changed.Signal(); // room for its listener
    return turn;
}
