#include "Menu/sysif/ListConnection.h"

#include "Menu/sysif/MenuSystem.h"
#include "Menu/sysif/Reply.h"
#include "cmd/CmdMgr.h"
#include "common/SysErrors.h"
#include "util/Text.h"

#include <charconv>
#include <cstdio>

namespace sysif {
namespace {

/// A line of the form 3:"text". Its text is free, so it must not be searched for options.
bool IsNumbered(const std::string& line)
{
    const size_t end = line.find_first_not_of("0123456789");
    return end > 0 && end != std::string::npos && line[end] == ':';
}

void AddChoice(std::string_view line, ChoiceList& list)
{
    const size_t colon = line.find(':');
    const size_t start = colon == std::string_view::npos ? colon : line.find_first_not_of("\"\r", colon + 1);
    if (start == std::string_view::npos)
        return;

    const size_t length = std::min(line.find_first_of("\"\r", start) - start, ListDataObject_t::kMaxTextLength);
    ListDataObject_t choice{std::string(line.substr(start, length))};
    std::from_chars(line.data(), line.data() + colon, choice.value);
    list.push_back(std::move(choice));
}

} // namespace

ListConnection::ListConnection(std::string host, int port, Duration patience)
    : m_host(host.empty() ? "localhost" : std::move(host)), m_port(port), m_patience(patience)
{
    if (!Connect())
        throw SysInterfaceConnectException();
}

bool ListConnection::GetList(const std::string& command, ChoiceList& list)
{
    list.clear();
    std::optional<int> status;
    for (const std::string& line : Split(Exchange(command + " --list\n"), '\n')) {
        if (status || IsNumbered(line) || line.find("-e") == std::string::npos)
            AddChoice(line, list);
        else if (const Reply reply(line); reply.Has('e'))
            status = reply.Status();
    }

    if (status.value_or(eSUCCESS) != eSUCCESS)
        printf("Command '%s --list' returned an error code of %d\n", command.c_str(), *status);
    return status == eSUCCESS;
}

bool ListConnection::Connect()
{
    try {
        m_Socket = std::make_unique<VSocketClient>(m_host, m_port);
        return true;
    } catch (const VSocketException&) {
        return false;
    }
}

std::string ListConnection::Exchange(const std::string& request)
{
    std::string reply;
    if (!m_Socket && !Connect())
        return reply;

    if (m_Socket->SendAll(request, m_patience) == static_cast<int>(request.size())) {
        char buffer[1024];
        for (int count; m_Socket->WaitForData(m_patience) && (count = m_Socket->Receive(buffer, sizeof buffer)) > 0;) {
            reply.append(buffer, count);
            if (const size_t end = reply.find(kEndOfReply); end != std::string::npos)
                return reply.substr(0, end);
        }
    }

    // The rest may still come, and would be taken for the reply to the next request.
    m_Socket.reset();
    return reply;
}

} // namespace sysif
