#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class UserInterfaceTx;

/// Turns the controller's byte stream into command lines and runs them. A line ends at CR or LF and may arrive in any
/// number of chunks; the controller's prompts and backspaces are taken out. Used by the link's thread alone.
class CmdParser {
public:
    /// An unfinished line and the next chunk must together stay below `size` - 1 bytes.
    explicit CmdParser(size_t size, bool waitForData = false) : m_size(size), m_waitForData(waitForData) {}

    /// Feeds one chunk; replies go to `link`. Returns eERR_BUFFER_OVERFLOW, or the result of the last line that ran.
    /// Sets `*lineEnded` when the chunk's last byte ended a line.
    int ProcessRxBytes(UserInterfaceTx* link, std::string_view chunk, bool* lineEnded = nullptr);

    /// Forgets the unfinished line, as when its connection is lost.
    void ClearBuffer();

    size_t GetByteCountInBuffer() const { return m_line.size(); }
    size_t GetCurrentBufferSize() const { return m_size; }

    /// While this is set, chunks are dropped.
    bool GetWaitForXMLDataFlag() const { return m_waitForData; }
    void SetWaitForXMLDataFlag(bool wait) { m_waitForData = wait; }

    /// The text up to its first NUL, without prompts, and without each backspace and the character before it.
    static std::string StripChars(std::string_view text, bool prompts = true, bool backspaces = true);

private:
    int ProcessDebugCmds(UserInterfaceTx* link, std::string_view chunk, bool* lineEnded);

    size_t m_size;
    bool m_waitForData;
    bool m_skipToLineEnd = false; ///< the line under way has overflowed, so its tail must not run
    std::string m_line;
};
