#pragma once

#include "platform/Descriptor.h"

#include <string>

/// Tells, by a byte on a pipe, that an entry was created in a folder or deleted from it. The news comes by a signal,
/// so only one object in the process can be watching.
class FolderNotifier {
public:
    FolderNotifier();
    ~FolderNotifier();

    /// False when the pipe could not be created; errno tells why.
    explicit operator bool() const { return static_cast<bool>(m_readEnd); }

    /// Asks for one notification. A failure is reported on standard error.
    bool Watch(const std::string& folder);

    /// Becomes readable with the notification.
    int GetFD() const { return m_readEnd.Get(); }

private:
    Descriptor m_readEnd;
    Descriptor m_writeEnd;
    Descriptor m_folder;
};
