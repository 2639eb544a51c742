#pragma once

#include "Menu/client/MenuEvents.h"
#include "platform/VSocket.h"
#include "platform/VThread.h"

#include <deque>
#include <list>
#include <memory>

struct MenuMessage {
    MenuEvent event;
    uint8_t value = 0;
    std::string text = {};
};

/// The menu's end of the event socket: a thread that accepts, a listener for each connection, and one worker.
///
/// Whoever asks for a version or a self-test holds the command lock, which a redraw may be waiting for. So a listener
/// never waits for the menu: it answers those queries itself, and queues every other event for the worker.
///
/// No client holds up another. The worker takes one event of each connection in turn, and a reply that cannot go out at
/// once closes its connection. What a connection has waiting is bounded: a redraw drops the one that waits, and when
/// kMaxWaiting events wait, every event that only sets a state (the progress, the mode, a message, ...) drops the one
/// of its kind that waits. If that frees no room, the listener reads no more until the worker has taken one.
class MenuEventServer {
public:
    /// Returns the reply, or an empty text for none.
    using Handler = std::function<std::string(const MenuMessage&)>;

    static constexpr size_t kMaxWaiting = 32;

    /// `answerQuery` runs on the listeners and must not take the menu's lock. `handleEvent` runs on the worker.
    MenuEventServer(Handler answerQuery, Handler handleEvent);

    /// Closes the socket and every connection, and waits for all threads. Events that still wait are dropped.
    ~MenuEventServer();

private:
    struct EventListenerClass {
        EventListenerClass(MenuEventServer& server, std::shared_ptr<VSocket> socket);
        ~EventListenerClass();

        std::weak_ptr<VSocket> connection; ///< expires when the client has gone and its events are handled
        VThread thread;
    };

    /// A connection's events, which are handled in the order in which they came.
    struct Client {
        explicit Client(std::shared_ptr<VSocket> socket) : socket(std::move(socket)) {}

        const std::shared_ptr<VSocket> socket;
        std::deque<MenuMessage> waiting; ///< under m_mutex
        bool dropped = false;            ///< under m_mutex: it left a reply unread, and is closed
    };

    struct Turn {
        std::shared_ptr<Client> client;
        MenuMessage message;
    };

    void Serve();

    /// Opens the socket unless it is open. False once the server is closing.
    bool Listen();
    bool IsClosing();

    void parseEvent(const std::shared_ptr<Client>& client);
    void Reply(Client& client, const std::string& reply);
    bool Queue(const std::shared_ptr<Client>& client, MenuMessage message); ///< false once the client is to go
    void Work();
    std::optional<Turn> WaitForEvent();

    const Handler m_answerQuery;
    const Handler m_handleEvent;

    VMutex m_mutex; ///< a leaf, for the next four and the clients' queues
    VCondition m_changed;
    std::deque<std::shared_ptr<Client>> m_ready; ///< those with events waiting, in turn
    std::unique_ptr<VSocketServer> m_server;     ///< set once, by the constructor or the accepting thread
    bool m_closing = false;

    // Destroyed in the reverse order: nothing adds a listener while they are ended.
    VThread m_worker;
    std::list<EventListenerClass> m_listeners;
    VThread m_acceptor;
};
