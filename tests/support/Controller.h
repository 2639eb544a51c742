#pragma once

#include "support/UnitTest.h"

#include <functional>
#include <optional>
#include <string>

/// Plays the controller for a unit whose clock runs fast. Such a unit drops the link whenever the test is slow to
/// answer, and then connects again.
class Controller {
public:
    /// Switches the unit's link on.
    explicit Controller(Unit& unit);

    /// Holds a dialogue on a link that is up. False when the unit dropped the link before its end.
    bool Try(const std::function<void(Connection&)>& dialogue);

    /// The same, again and again until it gets through.
    bool Insist(const std::function<void(Connection&)>& dialogue);

    /// Without the link checks in front of it.
    static std::string NextReply(Connection& link);

private:
    Listener m_listener;
    std::optional<Connection> m_link;
};
