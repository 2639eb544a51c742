#pragma once

#include "cmd/CmdParser.h"
#include "cmd/UserInterface.h"
#include "platform/VThread.h"
#include "util/Guarded.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// The model as the controller knows it.
int GetUnitModel();

/// The connection to the presentation controller, and the reply channel of the commands that arrive on it.
///
/// The link lock is held while the connection is opened, closed or read, and during an exchange. It comes after the
/// command lock, so it is never held while a received line runs. Nor is it held while a reply goes out: a controller
/// that does not read holds up the link's thread alone, until a command closes the connection.
///
/// The channel and the line assembler belong to the link's thread. Every byte that a connection brings goes through
/// the assembler, which serves one connection at a time: the lines of a connection run only while it is open, and
/// their replies go to it alone.
class OrvaneInterface : public UserInterface {
public:
    OrvaneInterface();

    VMutex& GetOrvaneSocketMutex() { return m_linkMutex; }

    /// One pass of the link's thread: runs the lines that have arrived, and checks a link that has been idle for long.
    /// Returns true when it is time for an attempt to connect.
    [[nodiscard]] bool MonitorOrvaneSocket(bool first);

    /// False once the connection of the lines that run has been closed or replaced.
    bool IsOpen() const override;

    /// For a command that reads binary data from the stream: appends what has come behind its line, at most `most`
    /// bytes. Returns how many. The bytes that the link has already read (ReadAhead()) come first, and the socket is
    /// read only once they are all taken.
    size_t ReceiveRaw(std::string& received, size_t most);

    /// What the link has already read behind the line that runs, and nobody has taken yet.
    std::string_view ReadAhead() const { return m_assembler.Unread(); }

    /// What the stream brings up to the next line end ends a line that was dropped.
    void DropRestOfLine() { m_assembler.SkipToLineEnd(); }

    /// The stream's next bytes, as far as `reach` tells and as long as they come before `until` on the unit's clock,
    /// are binary data that a command could not wait for (CmdParser::DropBinaryRest()). They are dropped, and the next
    /// line begins behind them.
    void DropBinaryRest(std::string begun, CmdParser::BinaryReach reach, Duration until)
    {
        m_assembler.DropBinaryRest(std::move(begun), std::move(reach), until);
    }

    // The callers of the rest hold the link lock.

    /// Replaces the connection. Takes 1 to 8 s.
    int ConnectToOrvane(const std::string& host, int port);

    /// Announces the unit's id and model. 0 when the controller accepts them.
    int OrvaneSocketSendUNITID();

    /// Says goodbye and closes the connection, if there is one. Takes 1 s.
    void DeleteOrvaneConnection();

    /// Whether the connection is up and the controller has accepted the unit.
    bool GetOrvaneSocketAvail() const { return m_available; }
    void SetOrvaneSocketAvail(bool available) { m_available = available; }

    /// Null without a connection.
    std::shared_ptr<VSocket> GetOrvaneSocket() const { return m_socket.Get(); }

private:
    /// What a pass leaves to be done once the link lock is released.
    struct PassResult {
        std::string received = {};                    ///< the next bytes of the controller's stream
        std::vector<std::string> strayLines = {};     ///< whole commands that came in place of an answer
        std::vector<size_t> autoAcquireRequests = {}; ///< in that answer, each behind as many of those commands
        bool announcementRequest = false; ///< the answer to the announcement asked for automatic acquisition
        bool reconnect = false;
    };

    void AttachCurrentConnection();
    /// The part of a pass that holds the link lock: reads the connection, checks an idle one, or finds it is time to
    /// connect (ReadConnection()).
    PassResult Poll(bool first);
    PassResult ReadConnection(bool first);

    /// Runs what a pass brought, without the link lock.
    void Serve(const PassResult& pass);
    PassResult CheckIdleLink();
    int OrvaneSocketSendCheckLinkInternal(PassResult& pass);

    /// Tells the commands in an answer's read from the answer, and acts on the answer. The read may come in parts,
    /// when a download takes its packet from between them. The commands, and the auto-acquire requests beside an
    /// acknowledgement, go to `pass` in the order in which they came.
    void JudgeAnswer(std::string_view received, PassResult& pass);
    PassResult JudgeAnswerLeft();

    /// Sends a message and returns the first bytes that arrive after it.
    int OrvaneSocketSend(const std::string& message, Duration longestWait, std::string& answer);
    bool SendDirectly(std::string_view message);

    /// The status that an answer stands for.
    int PreProcessOrvaneData(const std::string& answer);

    /// An answer asked for automatic acquisition. That changes a setting, so it waits until the link lock is released
    /// and then passes the gates of every command line, in its turn among the lines that came with it.
    void ServeAutoAcquireRequest();

    VMutex m_linkMutex;
    Guarded<std::shared_ptr<VSocket>> m_socket; ///< changes under the link lock, and can be read without it
    bool m_available = false;
    bool m_announcementCut = false;     ///< the answer to the announcement ended inside a line
    bool m_announcementRequest = false; ///< by the answer to the announcement, not yet served
    int m_idlePasses = 0;
    int m_passesWithoutLink = 0;
    int m_reconnectThreshold;
    std::string m_answer; ///< the answer text of the last link check's read, so far

    std::shared_ptr<VSocket> m_attached; ///< the connection of the assembler's lines, kept alive for their replies
    std::vector<char> m_receiveBuffer;
    CmdParser m_assembler;
};
