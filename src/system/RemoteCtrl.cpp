#include "system/RemoteCtrl.h"

#include "Menu/client/MenuManagerIF.h"
#include "cmd/Command.h"
#include "input/DownloadPacket.h"
#include "settings/SystemSetting.h"
#include "system/OrvaneInterface.h"
#include "system/enet_util.h"
#include "util/Restart.h"
#include "util/SysPrint.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <span>
#include <vector>

namespace {

constexpr size_t kMaxAddressLength = 31;
constexpr const char* kFallbackAddress = "192.168.000.001";

constexpr Duration kStartupPollPeriod = 1s;
constexpr Duration kPassPeriod = 50ms;
constexpr Duration kPassPeriodWhileOff = 1s;
constexpr Duration kPauseAfterDHCP = 1250ms;
constexpr Duration kPauseBeforeAnnouncement = 550ms;

// The download of a binary packet.
constexpr size_t kDownloadSize = 210;
constexpr std::array<char, 2> kAcknowledge = {0x06, 0x00};
constexpr int kEmptyPollsPerTimeout = 750;
constexpr int kTimeoutsBeforeResend = 2;
constexpr int kMostTimeouts = 5;
constexpr Duration kEmptyPollPause = 1ms;
constexpr Duration kPauseBeforeFirstAcknowledge = 100ms;
constexpr Duration kPauseAfterResend = 10ms;
constexpr Duration kPauseBeforeLastAcknowledge = 50ms;

/// The download holds the command lock. A controller that sends a byte now and then, so that no time-out strikes, is
/// cut off here, a little later than the last time-out of a controller that sends nothing.
constexpr Duration kLongestCollection = 5s;

/// A packet that stalled beyond the collection may still come whole. What it lacks is dropped when it comes within this
/// time after the collection; a controller that abandons a packet sends the rest or waits as long.
constexpr Duration kRestOfPacketLimit = 30s;

bool IsConnectModeOn()
{
    return GetSystemSettings()->GetOrvaneConnectMode() == eMode::On;
}

/// The caller holds the link lock.
eRemoteConnectStatusEnum ConnectAndAnnounce(OrvaneInterface& link, const std::string& address)
{
    if (aspmenuCheckIPAddrLimit(address) != eSUCCESS)
        return eRemoteConnectStatusEnum::Off;

    if (const int status = link.ConnectToOrvane(aspmenuIPAddrRemoveFrontZeroes(address), kControllerPort); status < 0) {
        OMsgPrintf(kLogGeneral, "Failed to connect to Orvane error: %d\r\n", status);
        return eRemoteConnectStatusEnum::Failed;
    }

    Sleep(kPauseBeforeAnnouncement);
    if (link.OrvaneSocketSendUNITID() < 0) {
        OMsgPrintf(kLogGeneral, "UNITNUM didn't receive response\r\n");
        link.DeleteOrvaneConnection();
        return eRemoteConnectStatusEnum::Failed;
    }
    link.SetOrvaneSocketAvail(true);
    return eRemoteConnectStatusEnum::Connected;
}

void Acknowledge(Command* cmd)
{
    cmd->SendBinary(kAcknowledge.data(), kAcknowledge.size());
    cmd->Flush();
}

/// How far the packet that `packet` begins with reaches, as a download takes it: as far as its length says, and at
/// least as far as a sound one would, within the room of the collection. 0 while its length has not come.
size_t TakenPacketLength(std::span<const uint8_t> packet, size_t expected)
{
    const uint64_t declared = DeclaredPacketLength(packet);
    return declared == 0
               ? 0
               : static_cast<size_t>(std::min<uint64_t>(std::max<uint64_t>(declared, expected), kDownloadSize));
}

/// How far a download's packet reaches, told from its first bytes (at least one): until its length has come, as far
/// as a sound one. 0 when they do not begin a packet.
size_t PacketReach(std::string_view begun, size_t expected)
{
    if (begun.front() != static_cast<char>(kDownloadStartByte))
        return 0;
    const size_t length =
        TakenPacketLength(std::span(reinterpret_cast<const uint8_t*>(begun.data()), begun.size()), expected);
    return length != 0 ? length : expected;
}

/// A download that was refused before its packet came whole still owns the packet's bytes that are to come, as long as
/// they come within kRestOfPacketLimit: none of them may run as a line.
void DropRestOfPacket(OrvaneInterface& link, std::string begun, size_t expected)
{
    if (begun.empty() || PacketReach(begun, expected) > begun.size())
        link.DropBinaryRest(
            std::move(begun), [expected](std::string_view bytes) { return PacketReach(bytes, expected); },
            UnitTime() + kRestOfPacketLimit);
}

/// How many of the bytes that the link had read before the download began, behind `received`, are the download's.
/// They are the stream's next bytes, whatever comes behind them: so only the packet is taken from them, as far as it
/// reaches (its length, and at least the size of a sound one), and what follows it there stays the stream's. While the
/// packet's start or length is not among them, they are taken as far as there is room.
size_t ReadAheadForDownload(std::string_view received, std::string_view readAhead, size_t expected)
{
    const size_t room = kDownloadSize - received.size();
    std::vector<uint8_t> bytes(received.begin(), received.end());
    bytes.insert(bytes.end(), readAhead.begin(), readAhead.begin() + std::min(room, readAhead.size()));
    const auto start = std::ranges::find(bytes, kDownloadStartByte);
    const size_t length = start == bytes.end() ? 0 : TakenPacketLength(std::span(start, bytes.end()), expected);
    if (length == 0)
        return room;
    const size_t end = static_cast<size_t>(start - bytes.begin()) + length;
    return end <= received.size() ? 0 : std::min(room, end - received.size());
}

/// Appends what has arrived, as far as a download has room. False when that is nothing.
bool ReceiveMore(OrvaneInterface& link, std::string& received, size_t expected)
{
    size_t most = kDownloadSize - received.size();
    if (const std::string_view readAhead = link.ReadAhead(); !readAhead.empty())
        most = ReadAheadForDownload(received, readAhead, expected);
    return link.ReceiveRaw(received, most) > 0;
}

} // namespace

RemoteControl* GetRemoteControl()
{
    static auto* const instance = new RemoteControl;
    return instance;
}

RemoteControl::RemoteControl() : m_link(std::make_unique<OrvaneInterface>())
{
    SetOrvaneIPAddress(GetSystemSettings()->GetOrvaneIPAddress());
    m_thread = std::make_unique<VThread>("controller", [this] { EntryPoint(); });
}

RemoteControl::~RemoteControl() = default;

void RemoteControl::SetOrvaneIPAddress(const std::string& address)
{
    m_address.Set(address.size() <= kMaxAddressLength ? address : kFallbackAddress);
}

bool RemoteControl::IsLinkChannel(const UserInterfaceTx* channel) const
{
    return channel == m_link.get();
}

void RemoteControl::EntryPoint()
{
    while (!m_initializationComplete) {
        if (!VThread::SleepFor(kStartupPollPeriod))
            return;
    }

    bool first = true;
    do {
        if (m_link->MonitorOrvaneSocket(first))
            TryToReconnectToOrvane(first);
        first = false;

        // A link that is switched off has nothing to poll.
        VLock lock(m_switchMutex);
        m_switched.Wait(lock, RealClock::now() + kPassPeriodWhileOff, IsConnectModeOn);
    } while (VThread::SleepFor(kPassPeriod));
}

void RemoteControl::TryToReconnectToOrvane(bool first)
{
    if (!IsConnectModeOn())
        return;

    // The lease may be what was lost. At the first pass it is brand new, and once a restart is promised nothing may
    // change the network's file or the interface any more.
    if (!first && GetSystemSettings()->GetDHCPMode() && !RestartPromised()) {
        SysInitEnet();
        Sleep(kPauseAfterDHCP);
    }
    OMsgPrintf(kLogGeneral, "TryToReconnectToOrvane\n");

    {
        const VLock lock(m_link->GetOrvaneSocketMutex());

        // A command may have switched the link off, or made it, since the pass.
        if (!IsConnectModeOn() || m_link->GetOrvaneSocketAvail())
            return;

        if (SysGetIPAddress()) {
            ApplyConnectMode();
        } else {
            OMsgPrintf(kLogGeneral, "TryToReconnectToOrvane:: No server connection\n");
            GetSystemSettings()->SetOrvaneConnectStatus(eRemoteConnectStatusEnum::Failed);
        }
    }
    GetMenuManagerIF()->SendMenuRefreshEvent();
}

void RemoteControl::aspmenuControllerConnect()
{
    {
        const VLock lock(m_link->GetOrvaneSocketMutex());
        ApplyConnectMode();
    }
    {
        const VLock lock(m_switchMutex);
        m_switched.Signal();
    }
    GetMenuManagerIF()->SendMenuRefreshEvent();
}

void RemoteControl::ApplyConnectMode()
{
    SetOrvaneConnectMode(GetSystemSettings()->GetOrvaneConnectMode());

    eRemoteConnectStatusEnum status = eRemoteConnectStatusEnum::Off;
    if (m_connectMode == eMode::On)
        status = ConnectAndAnnounce(*m_link, m_address.Get());
    else
        m_link->DeleteOrvaneConnection();
    GetSystemSettings()->SetOrvaneConnectStatus(status);
}

void RemoteControl::aspmenuDisconnectControllerConnection()
{
    const VLock lock(m_link->GetOrvaneSocketMutex());
    m_link->DeleteOrvaneConnection();
}

void RemoteControl::DropPacketBehind(Command* cmd)
{
    if (!IsLinkChannel(cmd->GetUI()))
        return;

    // Behind a line that ends in CR LF, the packet begins after an empty line.
    const std::string_view behind = m_link->ReadAhead();
    if (const size_t lineEnds = std::min(behind.find_first_not_of("\r\n"), behind.size()); lineEnds != 0) {
        std::string emptyLine;
        m_link->ReceiveRaw(emptyLine, lineEnds);
    }
    DropRestOfPacket(*m_link, {}, kDownloadPacketSize);
}

// This runs on the link's thread and under the command lock, so nobody else can touch the connection meanwhile.
int RemoteControl::gatherICDLBinaryData(Command* cmd, size_t expected, std::vector<uint8_t>& packet)
{
    Sleep(kPauseBeforeFirstAcknowledge);
    Acknowledge(cmd);

    std::string received;
    int emptyPolls = 0;
    int timeouts = 0;
    const Duration end = UnitTime() + kLongestCollection;
    bool late = false;
    while (received.size() < std::min(expected, kDownloadSize) && timeouts < kMostTimeouts &&
           !(late = UnitTime() >= end)) {
        if (ReceiveMore(*m_link, received, expected)) {
            emptyPolls = 0;
            continue;
        }
        Sleep(kEmptyPollPause);
        if (++emptyPolls < kEmptyPollsPerTimeout)
            continue;

        emptyPolls = 0;
        printf("timed out count %d\n", timeouts);
        if (++timeouts == kTimeoutsBeforeResend) {
            printf("Resend ACK\r\n");
            Acknowledge(cmd);
            Sleep(kPauseAfterResend);
        }
    }
    if (timeouts == kMostTimeouts || late)
        printf("Timeout (%zu)\r\n", received.size());

    // Bytes in front of the packet were counted too, so its end may still be waiting.
    printf("Received %zu bytes, \n", received.size());
    while (ReceiveMore(*m_link, received, expected)) {
    }
    printf("final: %zu bytes (%d)\r\n", received.size(), timeouts);

    const auto start = std::ranges::find(received, char{kDownloadStartByte});
    if (start == received.end()) {
        ErrorPrintf(kLogGeneral, "Cannot find SOH char in data\r\n");
        DropRestOfPacket(*m_link, {}, expected);
        return eERR_INVALID_RESPONSE;
    }
    Sleep(kPauseBeforeLastAcknowledge);
    Acknowledge(cmd);
    packet.assign(start, received.end());

    // What was collected is the download's. The packet reaches as far as its length says, and at least as far as a
    // sound one would: a shorter length is the packet's fault, and the bytes behind it are still its own. Only what
    // came behind both can have begun a line, and the rest of that line is dropped too.
    const size_t length = DownloadPacketLength(packet);
    if (length != 0 && std::max(length, expected) < packet.size() && packet.back() != '\r' && packet.back() != '\n')
        m_link->DropRestOfLine();

    // The rest of a packet that stalled is the download's too, whenever it comes: none of it runs as a line.
    DropRestOfPacket(*m_link, std::string(packet.begin(), packet.end()), expected);
    return eSUCCESS;
}
