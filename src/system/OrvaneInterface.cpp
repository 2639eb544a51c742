#include "system/OrvaneInterface.h"

#include "board/UnitIdentity.h"
#include "cmd/AlphaToNumericLUT.h"
#include "common/CommandIds.h"
#include "common/SysErrors.h"
#include "platform/VSocket.h"
#include "settings/SystemSetting.h"
#include "util/Options.h"
#include "util/SysPrint.h"
#include "util/Text.h"

#include <array>
#include <atomic>
#include <cctype>
#include <cstdio>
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

/// The row of the command that a line names, or null.
const tag_sAlphaToNumeric* CommandOf(std::string_view line)
{
    std::vector<std::string> words = SplitArguments(CmdParser::StripChars(line), 1);
    if (words.empty())
        return nullptr;
    for (char& c : words.front())
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return FindCommand(words.front());
}

/// What arrived while the unit waited for an answer. The controller may have sent commands just then.
struct MixedAnswer {
    std::string answer;
    std::string commands;
    std::string otherCommands; ///< the same without the auto-acquire requests
    std::string autoAcquireRequests;
};

MixedAnswer SeparateCommands(std::string_view received)
{
    MixedAnswer mixed;
    for (size_t end; (end = received.find_first_of("\r\n")) != std::string_view::npos;) {
        const std::string_view line = received.substr(0, end + 1);
        const tag_sAlphaToNumeric* command = CommandOf(received.substr(0, end));
        received.remove_prefix(line.size());

        if (!command) {
            mixed.answer += line;
            continue;
        }
        const bool autoAcquire = command->id == eCMD_AUTOACQ && Contains(line, kAutoAcquireRequest);
        (autoAcquire ? mixed.autoAcquireRequests : mixed.otherCommands) += line;
        mixed.commands += line;
    }
    mixed.answer += received;
    return mixed;
}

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

void OrvaneInterface::AttachCurrentSocket()
{
    std::shared_ptr<VSocket> current = m_socket.Get();
    if (current == m_attached)
        return;
    SetUIDriver(current.get());
    m_attached = std::move(current);
}

int OrvaneInterface::TxData(std::string_view data)
{
    AttachCurrentSocket();
    return UserInterface::TxData(data);
}

bool OrvaneInterface::MonitorOrvaneSocket(bool first)
{
    const PassResult pass = Poll(first);

    if (!pass.received.empty())
        m_assembler.ProcessRxBytes(this, pass.received);

    // These are whole lines, and must not be joined to one that is under way.
    if (!pass.strayLines.empty())
        CmdParser(kAssemblerSize).ProcessRxBytes(this, pass.strayLines);
    return pass.reconnect;
}

OrvaneInterface::PassResult OrvaneInterface::Poll(bool first)
{
    const VLock lock(m_linkMutex);
    AttachCurrentSocket();
    if (std::exchange(m_streamEnded, false))
        m_assembler.ClearBuffer();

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
    if (count == 0)
        return ++m_idlePasses > kMostIdlePasses ? CheckIdleLink() : PassResult();

    m_idlePasses = 0;
    OMsgPrintf(kLogGeneral, "Received from Orvane: %s\r\n", m_receiveBuffer.data());
    return {.received = std::string(m_receiveBuffer.data(), count)};
}

OrvaneInterface::PassResult OrvaneInterface::CheckIdleLink()
{
    m_idlePasses = 0;

    PassResult result;
    for (int i = 0; i < kLinkCheckTries; ++i) {
        if (OrvaneSocketSendCheckLinkInternal(result.strayLines) == eSUCCESS)
            return result;
    }
    OMsgPrintf(kLogGeneral, "MonitorOrvaneSocket didn't get response back for CCHECK\r\n");
    DeleteOrvaneConnection();
    return {.reconnect = true};
}

int OrvaneInterface::OrvaneSocketSendCheckLinkInternal(std::string& strayLines)
{
    std::string received;
    if (const int status = OrvaneSocketSend("CCHECK\r", kLinkCheckWait, received); status != eSUCCESS)
        return status;

    // A burst of commands can fill the read. Cut there, the rest of a line would run as a command of its own.
    if (unsigned count = 0;
        received.size() == kAnswerSize && RxData(m_receiveBuffer.data(), kReceiveSize, &count, true) == eSUCCESS)
        received.append(m_receiveBuffer.data(), count);

    // Beside an acknowledgement, an auto-acquire request is part of the answer and gets a reply of its own.
    const MixedAnswer mixed = SeparateCommands(received);
    const AnswerKind* kind = Classify(mixed.answer);
    const bool accepted = kind && kind->verdict == Verdict::Accepted;
    strayLines = accepted ? mixed.otherCommands : mixed.commands;

    // Whatever the controller said, it is alive.
    PreProcessOrvaneData(accepted ? mixed.answer + mixed.autoAcquireRequests : mixed.answer);
    return eSUCCESS;
}

int OrvaneInterface::ConnectToOrvane(const std::string& host, int port)
{
    DeleteOrvaneConnection();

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
    return status == eSUCCESS ? PreProcessOrvaneData(answer) : status;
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
        m_streamEnded = true;
    }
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
        if (Contains(answer, kAutoAcquireRequest))
            AcceptAutoAcquireRequest();
    }
    return kind->status;
}

void OrvaneInterface::AcceptAutoAcquireRequest()
{
    OMsgPrintf(kLogGeneral, "Received AUTOACQ -m 1 cmd\r\n");
    GetSystemSettings()->SetAutoAcquireMode(eAutoAcquireMode::AllOn);
    if (SendDirectly("AUTOACQ -e 0\r"))
        OMsgPrintf(kLogGeneral, "Successful send of AUTOACQ -e 0\r\n");
    else
        OMsgPrintf(kLogGeneral, "Unsucessful send of AUTOACQ -e 0\r\n");
}
