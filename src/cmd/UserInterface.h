#pragma once

#include "cmd/UserInterfaceTx.h"

#include <string>

class VSocket;

enum class tag_eUserInterfaceType { None = 1, Console = 3, Debug = 4 };

/// A reply channel on a socket, which it borrows. Used by one thread at a time.
class UserInterface : public UserInterfaceTx {
public:
    UserInterface() = default;
    UserInterface(tag_eUserInterfaceType type, VSocket* socket) : m_type(type), m_socket(socket) {}

    void SetUIType(tag_eUserInterfaceType type) { m_type = type; }
    tag_eUserInterfaceType GetUIType() const { return m_type; }

    /// Attaches another socket, or none. What was gathered for the former one is dropped.
    void SetUIDriver(VSocket* socket);

    int TxData(std::string_view data) override;
    void Flush() override;
    void Deliver() override;

    /// One receive of at most `length` bytes, followed by a NUL: `buffer` holds length + 1 bytes. On a non-blocking
    /// socket a count of 0 is a success. Returns eERR_UI_DETECT_DISCONNECT when the peer is gone.
    int RxData(char* buffer, unsigned length, unsigned* count, bool nonBlocking);

    /// Waits for one line; see VSocket::ReadLine().
    int RxDataLine(char* buffer, unsigned size, unsigned* count);
    int RxString(char* buffer, unsigned size, unsigned* count);

private:
    tag_eUserInterfaceType m_type = tag_eUserInterfaceType::None;
    VSocket* m_socket = nullptr;
    std::string m_reply; ///< gathered and not yet sent
};
