#pragma once

#include "platform/Clock.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class UserInterfaceTx;
struct tag_sAlphaToNumeric;

/// Turns the controller's byte stream into command lines and runs them. A line ends at CR or LF and may arrive in any
/// number of chunks; the controller's prompts and backspaces are taken out. Each line runs once, whole, when its end
/// arrives, and no part of a line runs on its own. Used by the link's thread alone.
class CmdParser {
public:
    /// An unfinished line and the next chunk must together stay below `size` - 1 bytes.
    explicit CmdParser(size_t size, bool waitForData = false) : m_size(size), m_waitForData(waitForData) {}

    /// Feeds one chunk; replies go to `link`. Returns eERR_BUFFER_OVERFLOW, or the result of the last line that ran.
    /// Sets `*lineEnded` when the chunk's last byte ended a line. Stops as soon as `link` closes: the lines that are
    /// left die with it.
    int ProcessRxBytes(UserInterfaceTx* link, std::string_view chunk, bool* lineEnded = nullptr);

    /// What came in the controller's stream while the unit waited for the answer to a message of its own.
    struct AnswerRead {
        std::string answer; ///< its lines that name no command, and its unfinished end if that names none
        std::vector<std::string> commands; ///< whole lines, each with its line end, for RunLines()

        /// The parts of `answer`, a line each, in the order in which they came among the commands.
        struct Line {
            size_t commandsBefore;
            std::string text;
        };
        std::vector<Line> answerLines;

        void AddAnswerLine(std::string line);
    };

    /// Feeds a chunk that came in place of an answer, and runs nothing. A line that was under way before it is a
    /// command, and so is each of its lines whose first word names one; the rest of the chunk is the answer. Its
    /// unfinished end waits for its line end like any other line, and is then judged in the same way. A line that
    /// begins in a later chunk is judged as any other.
    ///
    /// The split ends behind a command that reads binary data: what follows it is that command's before anything
    /// else's, so it waits in the assembler (HasAnswerLeft()) until the command has run.
    AnswerRead SplitAnswer(std::string_view chunk);

    /// Runs the commands that SplitAnswer() found, unless `link` has closed since. A command that reads binary data
    /// takes it from what the split left, and only then from the connection.
    int RunLines(UserInterfaceTx* link, std::span<const std::string> lines);

    /// Whether the last split left bytes that its commands have not taken. They are part of the same answer: hand
    /// them to SplitAnswer() with TakeAnswerLeft().
    bool HasAnswerLeft() const { return !m_answerLeft.empty(); }
    std::string TakeAnswerLeft() { return std::exchange(m_answerLeft, {}); }

    /// The bytes up to the next line end end a line that was dropped, so they are dropped too.
    void SkipToLineEnd();

    /// How many bytes binary data has in all, told from its first bytes (never none); 0 when they are not its bytes.
    using BinaryReach = std::function<size_t(std::string_view begun)>;

    /// The stream's next bytes may be binary data of the command that runs, which it could not wait for: `begun` is
    /// what the command had of it. They are dropped as they come, as far as `reach` says, until the unit's clock
    /// reaches `until`; the stream's next line begins behind them. Before any of them has come, a line end that cannot
    /// begin them is the late end of the command's own line, and is dropped too.
    void DropBinaryRest(std::string begun, BinaryReach reach, Duration until);

    /// Gives up on the binary data that DropBinaryRest() still waits for once its time is over, so that the next
    /// byte begins a line again.
    void EndLateBinaryRest();

    /// Whether binary data that DropBinaryRest() announced may still come and be dropped.
    bool AwaitsBinaryRest() const { return static_cast<bool>(m_binaryReach); }

    /// Forgets the unfinished line and whatever else of its connection waits here, as when that is lost.
    void ClearBuffer();

    size_t GetByteCountInBuffer() const { return m_line.size(); }
    size_t GetCurrentBufferSize() const { return m_size; }

    /// While this is set, chunks are dropped.
    bool GetWaitForXMLDataFlag() const { return m_waitForData; }
    void SetWaitForXMLDataFlag(bool wait) { m_waitForData = wait; }

    /// Hands over up to `most` of the bytes that the chunk being run still holds behind the line that runs, for a
    /// command that reads binary data from the stream. Those bytes are then not assembled into lines; the rest are.
    std::string TakeUnread(size_t most);

    /// The bytes that TakeUnread() would hand over: they come before anything that the connection brings later.
    std::string_view Unread() const { return m_unread; }

    /// The text up to its first NUL, without prompts, and without each backspace and the character before it.
    static std::string StripChars(std::string_view text, bool prompts = true, bool backspaces = true);

    /// The row of the command that the first word of a line names, prompts removed, or null.
    static const tag_sAlphaToNumeric* CommandNamed(std::string_view line);

    /// Whether the command that a line begins with, by its name or its id, reads binary data behind the line.
    static bool ReadsBinaryData(std::string_view line);

private:
    bool Overflows(std::string_view chunk);

    /// Starts the next line afresh.
    void ResetLine();

    /// Takes from the front of the chunk what belongs to binary data behind a command that has run.
    void DropBinary(std::string_view& chunk);
    void EndBinaryRest();

    /// Appends the chunk's bytes up to its first line end to the line under way, and returns that line end.
    std::optional<char> TakeUpToLineEnd(std::string_view& chunk);

    /// Runs one whole line. False when its channel has closed.
    bool RunLine(UserInterfaceTx* link, const std::string& line, int& status);

    int ProcessDebugCmds(UserInterfaceTx* link, std::string_view chunk, bool* lineEnded);

    size_t m_size;
    bool m_waitForData;
    bool m_skipToLineEnd = false;  ///< the line under way was dropped, so its tail must not run
    bool m_lineFromAnswer = false; ///< the line under way began where an answer was awaited
    std::string m_line;
    std::string_view m_unread;    ///< the rest of the chunk being run
    std::string m_answerLeft;     ///< what an answer's chunk brought behind a command that reads binary data
    BinaryReach m_binaryReach;    ///< of the data still to come, which is dropped; empty when none is awaited
    std::string m_binaryBegun;    ///< of that data, what is known
    Duration m_binaryRestUntil{}; ///< on the unit's clock
};
