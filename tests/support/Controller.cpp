/*
 * Accepts the unit's link, answers its opening, and runs dialogues on it. The link is kept from
 * one dialogue to the next until it closes.
 */
#include "support/Controller.h"

namespace {

constexpr std::string_view kLinkCheck = "CCHECK\r";

} // namespace

// The port listens before the command switches the link on, so the unit finds it open.
Controller::Controller(Unit& unit) : m_listener(unit.Port(3000))
{
    unit.Ok("CONMODE -m 1");
}

bool Controller::Try(const std::function<void(Connection&)>& dialogue)
{
    try {
        if (!m_link) {
            m_link = m_listener.Accept();
            m_link->ReadUntil('\r');
            m_link->Send("ACK\r");

            // The first link check shows that the answer came in time. A command answers it.
            m_link->ReadUntil('\r');
            m_link->Send("UNITID -?\r");
            NextReply(*m_link);
        }
        dialogue(*m_link);
        return true;
    } catch (const ConnectionClosed&) {
        // The next try accepts a new link and runs the dialogue from its beginning, so a dialogue
        // must bear repetition.
        m_link.reset();
        return false;
    }
}

bool Controller::Insist(const std::function<void(Connection&)>& dialogue)
{
    return Eventually([&] { return Try(dialogue); });
}

std::string Controller::NextReply(Connection& link)
{
    // Link checks end in a carriage return, not 0x04, so they pile up in front of the reply.
    std::string reply = link.ReadUntil('\x04');
    while (reply.starts_with(kLinkCheck))
        reply.erase(0, kLinkCheck.size());
    return reply;
}
