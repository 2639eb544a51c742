#include "cmd/UserInterface.h"

#include "common/SysErrors.h"
#include "platform/VSocket.h"

void UserInterface::SetUIDriver(VSocket* socket)
{
    m_socket = socket;
    m_reply.clear();
}

int UserInterface::TxData(std::string_view data)
{
    if (data.empty())
        return eSUCCESS;
    if (!m_socket)
        return eERR_FAILED;
    m_reply += data;
    return eSUCCESS;
}

void UserInterface::Flush()
{
    if (m_reply.empty())
        return;
    const int sent = m_socket->SendNow(m_reply);
    if (sent > 0)
        m_reply.erase(0, sent);
}

void UserInterface::Deliver()
{
    if (m_reply.empty())
        return;
    m_socket->SendAll(m_reply); // a peer that is gone shows at the next read
    m_reply.clear();
}

int UserInterface::RxData(char* buffer, unsigned length, unsigned* count, bool nonBlocking)
{
    *count = 0;
    if (!buffer || !m_socket)
        return eERR_FAILED;

    const int received = m_socket->Receive(buffer, length);
    if (received < 0 || (received == 0 && !nonBlocking))
        return eERR_UI_DETECT_DISCONNECT;
    buffer[received] = '\0';
    *count = received;
    return eSUCCESS;
}

int UserInterface::RxDataLine(char* buffer, unsigned size, unsigned* count)
{
    *count = 0;
    if (!m_socket)
        return eERR_FAILED;

    const int length = m_socket->ReadLine(buffer, static_cast<int>(size));
    if (length <= 0)
        return eERR_UI_DETECT_DISCONNECT;
    *count = length;
    return eSUCCESS;
}

int UserInterface::RxString(char* buffer, unsigned size, unsigned* count)
{
    *count = 0;
    return size < 2 ? eERR_BUFFER_OVERFLOW : RxDataLine(buffer, size, count);
}
