#include "system/OrvaneInterface.h"

#include "board/UnitIdentity.h"
#include "cmd/CmdMgr.h"
#include "common/SysErrors.h"
#include "platform/VSocket.h"
#include "settings/SystemSetting.h"
#include "util/Options.h"
#include "util/SysPrint.h"
#include "util/Text.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <span>
#include <system_error>
#include <utility>

namespace {

constexpr size_t kReceiveSize = 100000;
constexpr size_t kAssemblerSize = 300000;
constexpr size_t kAnswerSize = 2048;
constexpr size_t kFarewellSize = 1024;

// In passes of the link's thread.
constexpr int kMostIdlePasses = 80;
constexpr int kReconnectThreshold = 240;
constexpr int kReconnectThresholdAfterError = 1950;

constexpr int kLinkCheckTries = 2;

constexpr Duration kConnectPollPeriod = 1s;
constexpr Duration kConnectLimit = 8s;
constexpr Duration kAnswerPollPeriod = 50ms;
constexpr Duration kAnnouncementWait = 1250ms;
constexpr Duration kLinkCheckWait = 4500ms;
constexpr Duration kClosingPause = 1s;

constexpr std::string_view kAutoAcquireRequest = "AUTOACQ -m 1";
constexpr std::array<std::string_view, 3> kAutoAcquireRequestWords = {"AUTOACQ", "-m", "1"};
/// What precedes the status in a reply.
constexpr std::string_view kStatusOption = " -e ";

enum ModelCode { kModel301 = 30, kModel501 = 32, kModelWithPreview = 33 };

enum class Verdict { Error, Refused, Accepted };

struct AnswerKind {
    const char* word;
    Verdict verdict;
    int status;
};

/// In the order of the search: the refusals contain "ACK".
constexpr AnswerKind kAnswerKinds[] = {
    {"ERR_", Verdict::Error, eERR_VERSION_MISMATCH},
    {"NACK1", Verdict::Refused, eERR_FAILED},
    {"NACK", Verdict::Refused, eERR_VERSION_MISMATCH},
    {"ACK", Verdict::Accepted, eSUCCESS},
};

bool Contains(std::string_view text, std::string_view wanted)
{
    return text.find(wanted) != std::string_view::npos;
}

const AnswerKind* Classify(std::string_view answer)
{
    for (const AnswerKind& kind : kAnswerKinds) {
        if (Contains(answer, kind.word))
            return &kind;
    }
    return nullptr;
}

bool IsAccepted(std::string_view answer)
{
    const AnswerKind* kind = Classify(answer);
    return kind && kind->verdict == Verdict::Accepted;
}

bool EndsLine(std::string_view text)
{
    return !text.empty() && (text.back() == '\r' || text.back() == '\n');
}

/// Whether a line of the controller's is the auto-acquire request: the word AUTOACQ with the option -m 1, and nothing
/// else. A command line is that alone; in the text of an answer it ends a line, behind the answer's own words.
bool IsAutoAcquireRequest(std::string_view line)
{
    while (EndsLine(line))
        line.remove_suffix(1);
    std::vector<std::string> words = SplitArguments(CmdParser::StripChars(line), std::numeric_limits<size_t>::max());
    const size_t size = kAutoAcquireRequestWords.size();
    if (CmdParser::CommandNamed(line)) {
        if (words.size() != size)
            return false;
        for (char& c : words.front()) // as the command manager reads a name
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    } else if (words.size() < size) {
        return false;
    }
    return std::ranges::equal(std::span(words).last(size), kAutoAcquireRequestWords);
}

/// Whether a line of the whole answer is the auto-acquire request.
bool HoldsAutoAcquireRequest(std::string_view answer)
{
    for (size_t start = 0; start < answer.size();) {
        const size_t end = std::min(answer.find_first_of("\r\n", start), answer.size());
        if (IsAutoAcquireRequest(answer.substr(start, end - start)))
            return true;
        start = end + 1;
    }
    return false;
}

void LogAutoAcquireRequest()
{
    OMsgPrintf(kLogGeneral, "Received AUTOACQ -m 1 cmd\r\n");
}

/// Gathers the reply to a line that the link runs of its own accord, on behalf of the connection that asked for it.
class OwnLineChannel : public UserInterfaceTx {
public:
    explicit OwnLineChannel(const UserInterfaceTx& link) : m_link(link) {}

    int TxData(std::string_view data) override
    {
        m_reply += data;
        return eSUCCESS;
    }

    bool IsOpen() const override { return m_link.IsOpen(); }

    /// The status that the reply ends with, or nothing when the line did not run.
    std::optional<int> Status() const
    {
        const size_t at = m_reply.rfind(kStatusOption);
        return at == std::string::npos ? std::nullopt
                                       : std::optional(std::atoi(m_reply.c_str() + at + kStatusOption.size()));
    }

private:
    const UserInterfaceTx& m_link;
    std::string m_reply;
};

/// Shared with the thread that connects, which may outlast the wait for it. Its late socket then closes with this.
struct ConnectAttempt {
    std::unique_ptr<VSocket> socket; ///< not to be touched before `done`
    std::atomic<bool> done = false;
};

void ConnectEntryPoint(ConnectAttempt& attempt, const std::string& host, int port)
{
    try {
        attempt.socket = std::make_unique<VSocketClient>(host, port);
    } catch (const VSocketException& error) {
        ErrorPrintf(kLogGeneral, "Exception: ConnectEntryPoint::Orvane not available %d\n", error.GetCode());
    }
    attempt.done = true;
}

/// Connects on a thread of its own, since the kernel would wait minutes for a host that is silent. Null on failure.
std::unique_ptr<VSocket> ConnectWithinLimit(const std::string& host, int port)
{
    const auto attempt = std::make_shared<ConnectAttempt>();
    const RealClock::time_point deadline = RealClock::now() + kConnectLimit;
    try {
        VThread("connect", [attempt, host, port] { ConnectEntryPoint(*attempt, host, port); }).Detach();
    } catch (const std::system_error& error) {
        ErrorPrintf(kLogGeneral, "Exception: ConnectToOrvane::Orvane not available %d\n", error.code().value());
        return nullptr;
    }

    do {
        Sleep(kConnectPollPeriod);
        if (attempt->done)
            return std::move(attempt->socket);
    } while (RealClock::now() < deadline);

    printf("Orvane connect timeout\r\n");
    return nullptr;
}

} // namespace

int GetUnitModel()
{
    const std::string name = GetSystemName();
    const std::string model = name.substr(0, name.find(" 3G"));
    if (model == "MXR-301")
        return kModel301;
    return model == "MXR-501" ? kModel501 : kModelWithPreview;
}

OrvaneInterface::OrvaneInterface()
    : UserInterface(tag_eUserInterfaceType::Console, nullptr), m_reconnectThreshold(kReconnectThreshold),
      m_receiveBuffer(kReceiveSize + 1), m_assembler(kAssemblerSize)
{
}

void OrvaneInterface::AttachCurrentConnection()
{
    std::shared_ptr<VSocket> current = m_socket.Get();
    if (current == m_attached)
        return;

    // What the former connection left unfinished dies with it. The new one may begin with the end of a line that the
    // answer to the announcement cut.
    m_assembler.ClearBuffer();
    if (current && m_announcementCut)
        m_assembler.SkipToLineEnd();
    SetUIDriver(current.get());
    m_attached = std::move(current);
}

bool OrvaneInterface::IsOpen() const
{
    return m_attached && m_socket.Get() == m_attached;
}

size_t OrvaneInterface::ReceiveRaw(std::string& received, size_t most)
{
    std::string bytes;
    if (!ReadAhead().empty()) {
        bytes = m_assembler.TakeUnread(most);
    } else {
        std::array<char, kAnswerSize + 1> buffer;
        unsigned count = 0;
        RxData(buffer.data(), static_cast<unsigned>(std::min(most, kAnswerSize)), &count, true);
        bytes.assign(buffer.data(), count);
    }
    received += bytes;
    return bytes.size();
}

bool OrvaneInterface::MonitorOrvaneSocket(bool first)
{
    const PassResult pass = Poll(first);
    Serve(pass);

    // A download among those lines has taken its packet from the rest of the answer's read. What it left there is
    // still part of that answer.
    while (m_assembler.HasAnswerLeft())
        Serve(JudgeAnswerLeft());
    return pass.reconnect;
}

void OrvaneInterface::Serve(const PassResult& pass)
{
    if (pass.announcementRequest)
        ServeAutoAcquireRequest();
    if (!pass.received.empty())
        m_assembler.ProcessRxBytes(this, pass.received);

    // What came in place of an answer takes effect in the order in which it came.
    const std::span<const std::string> lines = pass.strayLines;
    size_t ran = 0;
    for (const size_t before : pass.autoAcquireRequests) {
        m_assembler.RunLines(this, lines.subspan(ran, before - ran));
        ran = before;
        ServeAutoAcquireRequest();
    }
    m_assembler.RunLines(this, lines.subspan(ran));
}

OrvaneInterface::PassResult OrvaneInterface::Poll(bool first)
{
    const VLock lock(m_linkMutex);
    AttachCurrentConnection();
    m_assembler.EndLateBinaryRest();

    PassResult pass = ReadConnection(first);
    pass.announcementRequest = std::exchange(m_announcementRequest, false);
    return pass;
}

OrvaneInterface::PassResult OrvaneInterface::ReadConnection(bool first)
{
    if (GetSystemSettings()->GetOrvaneConnectMode() != eMode::On)
        return {};

    if (!m_available) {
        if (++m_passesWithoutLink <= m_reconnectThreshold && !first)
            return {};
        OMsgPrintf(kLogGeneral, "Remote Mode On, No orvane connection, Try to reconnect\r\n");
        m_passesWithoutLink = 0;
        return {.reconnect = true};
    }

    unsigned count = 0;
    if (const int status = RxData(m_receiveBuffer.data(), kReceiveSize, &count, true); status != eSUCCESS) {
        OMsgPrintf(kLogGeneral, "Detect Orvane connection lost %d. Orvane connection deleted. Try to reconnect.\r\n",
                   status);
        DebugPrintf(kLogGeneral, "Detect Orvane connection lost %d\r\n", status);
        DeleteOrvaneConnection();
        return {.reconnect = true};
    }
    // While a refused download's bytes may still come, an answer could not be told from them: the link is not checked
    // before they have come, or the time for them is over.
    if (count == 0)
        return ++m_idlePasses > kMostIdlePasses && !m_assembler.AwaitsBinaryRest() ? CheckIdleLink() : PassResult();

    m_idlePasses = 0;
    OMsgPrintf(kLogGeneral, "Received from Orvane: %s\r\n", m_receiveBuffer.data());
    return {.received = std::string(m_receiveBuffer.data(), count)};
}

OrvaneInterface::PassResult OrvaneInterface::CheckIdleLink()
{
    m_idlePasses = 0;

    PassResult result;
    for (int i = 0; i < kLinkCheckTries; ++i) {
        if (OrvaneSocketSendCheckLinkInternal(result) == eSUCCESS)
            return result;
    }
    OMsgPrintf(kLogGeneral, "MonitorOrvaneSocket didn't get response back for CCHECK\r\n");
    DeleteOrvaneConnection();
    return {.reconnect = true};
}

int OrvaneInterface::OrvaneSocketSendCheckLinkInternal(PassResult& pass)
{
    std::string received;
    if (const int status = OrvaneSocketSend("CCHECK\r", kLinkCheckWait, received); status != eSUCCESS)
        return status;

    // Whatever the controller said, it is alive.
    m_answer.clear();
    JudgeAnswer(received, pass);
    return eSUCCESS;
}

OrvaneInterface::PassResult OrvaneInterface::JudgeAnswerLeft()
{
    const VLock lock(m_linkMutex);
    PassResult rest;
    if (IsOpen()) {
        JudgeAnswer(m_assembler.TakeAnswerLeft(), rest);
    } else {
        m_assembler.ClearBuffer(); // a request of the new connection waits for the pass that attaches it
    }
    return rest;
}

void OrvaneInterface::JudgeAnswer(std::string_view received, PassResult& pass)
{
    // The controller may have been sending commands just then. The assembler keeps them whole, also where the read
    // cuts one, and tells them from the answer.
    CmdParser::AnswerRead read = m_assembler.SplitAnswer(received);
    m_answer += read.answer;
    const bool accepted = IsAccepted(m_answer); // also when the acknowledgement came in an earlier part of the read

    // Beside an acknowledgement, an auto-acquire request is part of the answer and gets a reply of its own. It takes
    // its turn among the commands, whether it came as a line of its own or in the answer's text.
    std::string said = read.answer;
    auto answerLine = read.answerLines.begin();
    const auto noteRequest = [&] {
        LogAutoAcquireRequest();
        pass.autoAcquireRequests.push_back(pass.strayLines.size());
    };
    const auto judgeAnswerLinesBefore = [&](size_t command) {
        for (; answerLine != read.answerLines.end() && answerLine->commandsBefore == command; ++answerLine) {
            if (accepted && IsAutoAcquireRequest(answerLine->text))
                noteRequest();
        }
    };
    for (size_t i = 0; i < read.commands.size(); ++i) {
        judgeAnswerLinesBefore(i);
        if (accepted && IsAutoAcquireRequest(read.commands[i])) {
            said += read.commands[i];
            noteRequest();
        } else {
            pass.strayLines.push_back(std::move(read.commands[i]));
        }
    }
    judgeAnswerLinesBefore(read.commands.size());
    PreProcessOrvaneData(said);
}

int OrvaneInterface::ConnectToOrvane(const std::string& host, int port)
{
    DeleteOrvaneConnection();
    m_announcementCut = false;

    std::unique_ptr<VSocket> socket = ConnectWithinLimit(host, port);
    if (!socket) {
        OMsgPrintf(kLogGeneral, "ConnectToOrvane::Connection to Orvane attempt didn't succeed\r\n");
        return eERR_FAILED;
    }
    socket->SetNonBlockingMode(true);
    m_socket.Set(std::move(socket));
    return eSUCCESS;
}

int OrvaneInterface::OrvaneSocketSendUNITID()
{
    const std::string message =
        StringPrintf("%s %d %d\r", "UNITNUM", GetSystemSettings()->GetOrvaneUnitID(), GetUnitModel());
    std::string answer;
    const int status = OrvaneSocketSend(message, kAnnouncementWait, answer);
    if (status != eSUCCESS)
        return status;

    // The whole read is the answer, so a line that it cuts is dropped whole.
    m_announcementCut = !EndsLine(answer);
    const int accepted = PreProcessOrvaneData(answer);
    if (accepted == eSUCCESS && HoldsAutoAcquireRequest(answer)) {
        LogAutoAcquireRequest();
        m_announcementRequest = true;
    }
    return accepted;
}

void OrvaneInterface::DeleteOrvaneConnection()
{
    if (const std::shared_ptr<VSocket> socket = m_socket.Get()) {
        if (SendDirectly("QUIT\r")) {
            std::array<char, kFarewellSize> farewell;
            socket->Receive(farewell.data(), farewell.size());
        } else {
            ErrorPrintf(kLogGeneral, "aspmenuSendCtrlDisconnectCommand, failed Write cmd\r\n");
        }
        Sleep(kClosingPause);

        OMsgPrintf(kLogGeneral, "DeleteOrvaneConnection::Closing Orvane Socket%d\r\n", socket->GetSocketFD());
        socket->Shutdown(); // the link's thread may be waiting on it with a reply
        m_socket.Set(nullptr);
        m_available = false;
    }
    m_announcementRequest = false;
    m_passesWithoutLink = 0;
    m_idlePasses = 0;
}

bool OrvaneInterface::SendDirectly(std::string_view message)
{
    const std::shared_ptr<VSocket> socket = m_socket.Get();
    return socket && socket->SendNow(message) == static_cast<int>(message.size());
}

int OrvaneInterface::OrvaneSocketSend(const std::string& message, Duration longestWait, std::string& answer)
{
    const std::shared_ptr<VSocket> socket = m_socket.Get();
    if (!socket)
        return eERR_MISSING_OBJECT;

    OMsgPrintf(kLogGeneral, "Sending to Orvane: %s\r\n", message.c_str());
    if (!SendDirectly(message)) {
        ErrorPrintf(kLogGeneral, "Orvane: Write failed\r\n");
        return eERR_FAILED;
    }

    Sleep(kAnswerPollPeriod);
    std::array<char, kAnswerSize> buffer;
    int count = 0;
    for (Duration waited = kAnswerPollPeriod; count == 0 && waited < longestWait; waited += kAnswerPollPeriod) {
        Sleep(kAnswerPollPeriod);
        count = socket->Receive(buffer.data(), buffer.size());
    }
    if (count <= 0) {
        ErrorPrintf(kLogGeneral, "Orvane: Did not get cmd msg... %s\r\n", message.c_str());
        return eERR_NO_RESPONSE;
    }
    answer.assign(buffer.data(), count);
    return eSUCCESS;
}

int OrvaneInterface::PreProcessOrvaneData(const std::string& answer)
{
    const AnswerKind* kind = Classify(answer);
    if (!kind)
        return eERR_CMD_NOT_FOUND;
    OMsgPrintf(kLogGeneral, "Received %s from Orvane in: %s\r\n", kind->word, answer.c_str());

    if (kind->verdict == Verdict::Error) {
        m_reconnectThreshold = kReconnectThresholdAfterError;
    } else if (kind->verdict == Verdict::Accepted) {
        DebugPrintf(kLogGeneral, "Orvane: See ACK. Orvane connection is working!\r\n");
        m_reconnectThreshold = kReconnectThreshold;
    }
    return kind->status;
}

void OrvaneInterface::ServeAutoAcquireRequest()
{
    // The command of that name does what is asked, and only where a console's would: not while the unit starts or
    // waits for its restart, and under the command lock.
    OwnLineChannel channel(*this);
    GetCmdMgr()->ProcessSingleCmd(&channel, kAutoAcquireRequest);
    const std::optional<int> status = channel.Status();
    if (!status)
        return; // the connection that asked has gone

    const std::string message = StringPrintf("AUTOACQ -e %d\r", *status);
    if (IsOpen() && m_attached->SendNow(message) == static_cast<int>(message.size()))
        OMsgPrintf(kLogGeneral, "Successful send of %s\n", message.c_str());
    else
        OMsgPrintf(kLogGeneral, "Unsucessful send of %s\n", message.c_str());
}
