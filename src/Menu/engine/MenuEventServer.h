#pragma once

#include "Menu/client/MenuEvents.h"
#include "platform/VSocket.h"
#include "platform/VThread.h"

#include <deque>
#include <list>

struct MenuMessage {
    MenuEvent event;
    uint8_t value = 0;
    std::string text = {};
};

/// The menu's end of the event socket: a thread that accepts, a listener for each connection, and one worker.
///
/// Whoever asks for a version or a self-test holds the command lock, which a redraw may be waiting for. So a listener
/// never waits for the menu: it answers those queries itself, and queues every other event for the worker.
class MenuEventServer {
public:
    /// Returns the reply, or an empty text for none.
    using Handler = std::function<std::string(const MenuMessage&)>;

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

    struct QueuedEvent {
        MenuMessage message;
        std::shared_ptr<VSocket> connection;
    };

    void Serve();

    /// Opens the socket unless it is open. False once the server is closing.
    bool Listen();
    bool IsClosing();

    void parseEvent(const std::shared_ptr<VSocket>& connection);
    void Queue(QueuedEvent event);
    void Work();
    std::optional<QueuedEvent> WaitForEvent();

    const Handler m_answerQuery;
    const Handler m_handleEvent;

    VMutex m_mutex; ///< a leaf, for the next three
    VCondition m_changed;
    std::deque<QueuedEvent> m_queue;
    std::unique_ptr<VSocketServer> m_server; ///< set once, by the accepting thread
    bool m_closing = false;

    // Destroyed in the reverse order: nothing adds a listener while they are ended.
    VThread m_worker;
    std::list<EventListenerClass> m_listeners;
    VThread m_acceptor;
};
