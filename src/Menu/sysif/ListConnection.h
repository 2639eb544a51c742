#pragma once

#include "Menu/sysif/MenuData.h"
#include "platform/VSocket.h"

#include <memory>
#include <string>

namespace sysif {

/// The menu's own connection to the console port, over which it fetches the choices of its lists.
class ListConnection {
public:
    /// `patience` limits each wait for data, in real time. Throws SysInterfaceConnectException.
    ListConnection(std::string host, int port, Duration patience = 20s);

    /// Replaces `list` by the reply to "COMMAND --list". True for status 0; what was read stays in the list either way.
    bool GetList(const std::string& command, ChoiceList& list);

private:
    bool Connect();

    /// Returns the reply, or as much of it as came.
    std::string Exchange(const std::string& request);

    std::string m_host;
    int m_port;
    Duration m_patience;
    std::unique_ptr<VSocket> m_Socket; ///< null after a request that was not answered to its end
};

} // namespace sysif
