// The mailbox through which commands and replies pass.

#include "devices/VXPDriver.h"

#include "board/FPGA.h"
#include "common/SysErrors.h"
#include "devices/VXPCodes.h"
#include "util/SysPrint.h"
#include "util/Truncate.h"
#include "util/psp_util.h"

#include <cstdio>
#include <numeric>

namespace {

// Passes command frames to the video processor and fetches its replies through one memory buffer
// for each direction, each handed over by a status word. SendCmd completes a frame with its
// checksum, writes it and then announces it; WaitForResponse polls for the reply, reads it,
// releases the buffer and checks the sum. SendCmdGetResp joins the two, and the port and
// acknowledgement helpers build on it. Failed resends are counted across commands, and too many in
// a row lead to a reset that TakeReset reports later.
constexpr uint32_t kCommandBuffer = 0xEFE00;
constexpr uint32_t kCommandStatus = 0xEFE24;
constexpr uint32_t kReplyBuffer = 0xEFF00;
constexpr uint32_t kReplyRelease = 0xEFF24;
constexpr uint16_t kCommandWaiting = 1;
constexpr uint16_t kReplyBufferFree = 0;

constexpr unsigned kCountShift = 12;
constexpr unsigned kPortShift = 15;

// Bounds the draining, so that a processor which keeps replying cannot hold up a command for good.
// After the twelfth stale reply the command is sent anyway.
constexpr int kMaxStaleReplies = 12;

/// Resends that may fail in a row before the processor is reset.
constexpr int kToleratedFailedResends = 21;

template <typename Parameters>
void Fill(VXPFrame& frame, uint16_t code, const Parameters& parameters)
{
    // Word 0 is kept for the header, so the parameters start at index 1 and the header is written
    // once their number is known.
    size_t count = 0;
    for (const auto parameter : parameters)
        frame.words.at(++count) = static_cast<uint16_t>(parameter);
    // Nine parameters for code 0x10D give 8 << 12 | 0x10D = 0x810D. The count is stored less one,
    // so a frame needs at least one parameter.
    frame.words[0] = static_cast<uint16_t>((count - 1) << kCountShift | code);
}

bool TimedOutOrRefused(int status, const VXPFrame& reply)
{
    // The reply is looked at only after a good read. Other failures, such as a checksum mismatch,
    // do not lead to a resend.
    return status == eERR_TIMEOUT || (status >= 0 && reply.Code() == vxp::kNack);
}

} // namespace

uint32_t vxp::ClockInHz(float megahertz)
{
    // 74.25 becomes 74,250,000. A float holds 24 significant bits, so between about 67 and 134 MHz
    // the product moves in steps of 8 Hz.
    return Truncate<uint32_t>(megahertz * 1e6F);
}

VXPFrame::VXPFrame(uint16_t code, std::initializer_list<int64_t> parameters)
{
    Fill(*this, code, parameters);
}

VXPFrame::VXPFrame(uint16_t code, std::span<const uint16_t> parameters)
{
    Fill(*this, code, parameters);
}

VXPDriver::VXPDriver(FPGA& fpga, int& status, bool mezz)
    : m_gspi(GSPI::Device::VXP, true, fpga, status, mezz), m_fpga(fpga), m_mezz(mezz)
{
}

// Relies on word 0 being filled in, since that tells how many words to add; the checksum word
// itself is left out. The frame 0x0411, 0x8000 adds up to 0x8411, which gives 0x7BEF.
uint16_t VXPDriver::CalcGFChecksum(const VXPFrame& frame)
{
    const auto begin = frame.words.begin();
    return static_cast<uint16_t>(0U - std::accumulate(begin, begin + frame.DataCount() + 1, 0U));
}

int VXPDriver::SetWriteStatus()
{
    return m_gspi.WriteWord(kCommandStatus, kCommandWaiting);
}

int VXPDriver::ClearReadStatus()
{
    return m_gspi.WriteWord(kReplyRelease, kReplyBufferFree);
}

bool VXPDriver::IsVXPRxDataAvail()
{
    bool pending = false;
    // A failure to read the interrupt state counts as no reply, so in WaitForResponse a lasting
    // one ends as a timeout.
    return m_fpga.GSPI_IsIntPending(&pending, m_mezz) >= 0 && pending;
}

int VXPDriver::ReadReply(VXPFrame& reply)
{
    // Reads the whole frame, because its length is known only from word 0. Words after the
    // checksum have no meaning.
    return m_gspi.Read(kReplyBuffer, reply.words);
}

/// Fails when the reply buffer cannot be released. A read that fails is only noted in `readStatus`.
int VXPDriver::DrainReplies(int& readStatus)
{
    for (int count = 1; IsVXPRxDataAvail(); ++count) {
        VXPFrame stale;
        if (const int status = ReadReply(stale); status < 0)
            readStatus = status;
        // Released even after a failed read, or the same reply would stay pending.
        const int released = ClearReadStatus();
        DebugPrintf("VXP: SendCmd - Rx buf not empty! Bytes: 0x%04X, 0x%04X, 0x%04X\r\n", stale[0], stale[1], stale[2]);
        if (released < 0) {
            printf("VXP: SendCmd - Read error.\r\n");
            return released;
        }
        if (count == kMaxStaleReplies)
            break;
        TimeDelay_ms(1);
    }
    return eSUCCESS;
}

int VXPDriver::SendCmd(const VXPFrame& cmd, bool drain)
{
    // A copy takes the checksum, so the caller's command stays as it was and can be sent again.
    VXPFrame frame = cmd;
    const size_t checksumIndex = frame.DataCount() + 1;
    frame.words[checksumIndex] = CalcGFChecksum(frame);

    int result = eSUCCESS;
    if (m_initializationComplete && drain) {
        if (const int status = DrainReplies(result); status < 0)
            return status;
    } else if (IsVXPRxDataAvail()) {
        DebugPrintf("VXP: SendCmd 0x%X - Warning! Rx buf not empty. No Rx data performed.\r\n", cmd[0]);
    }

    // Announcing a frame that did not arrive would have the processor run the one before it again.
    int status = m_gspi.Write(kCommandBuffer, {frame.words.data(), checksumIndex + 1});
    if (status >= 0)
        status = SetWriteStatus();
    // When a stale reply could not be read, the command has still gone out, yet the caller gets
    // that read's failure.
    return status < 0 ? status : result;
}

int VXPDriver::WaitForResponse(VXPFrame& reply, int timeoutMs)
{
    for (int poll = 1; !IsVXPRxDataAvail(); ++poll) {
        TimeDelay_ms(1);
        // Counts polls of 1 ms each, so a timeout of 100 gives up after 102 ms plus the time of
        // the bus accesses. A reply that is already there costs no delay.
        if (poll >= timeoutMs + 2) {
            uint16_t masterStatus = 0;
            m_fpga.GSPI_ReadCtrlXfer(&masterStatus, m_mezz);
            DebugPrintf("WaitForResponse timeout after %dms\r\n", timeoutMs);
            DebugPrintf("GSPI status %d\r\n", masterStatus);
            return eERR_TIMEOUT;
        }
    }

    const int readStatus = ReadReply(reply);
    if (const int status = ClearReadStatus(); status < 0) {
        printf("WaitForResponse - Clear read status error.\r\n");
        return status;
    }
    if (readStatus < 0)
        return readStatus;

    // With 16 data words the checksum is at index 17, the last word of the frame.
    const uint16_t received = reply[reply.DataCount() + 1];
    const uint16_t calculated = CalcGFChecksum(reply);
    if (received != calculated) {
        DebugPrintf("Checksum mismatch!! Recv = 0x%04X, calc = 0x%04X\r\n", received, calculated);
        return eERR_CHECKSUM_MISMATCH;
    }
    return eSUCCESS;
}

int VXPDriver::SendCmdGetResp(const VXPFrame& cmd, VXPFrame& reply, int timeoutMs)
{
    // Cleared so that after a timeout the log and the caller see zeros, not the words of an
    // earlier exchange.
    reply = {};
    int status = SendCmd(cmd);
    if (status < 0)
        return status;

    status = WaitForResponse(reply, timeoutMs);
    if (TimedOutOrRefused(status, reply)) {
        DebugPrintf("VXP SendCmdGetResp 0x%X Resp:0x%X 0x%X: Return %s first pass\n", cmd[0], reply[1], reply[2],
                    status == eERR_TIMEOUT ? "timeout" : "NACK");
        status = Resend(cmd, reply, timeoutMs);
    }
    if (status < 0)
        return status;

    // Reached with a NACK only when the resend was refused too, as Resend passes that on with a
    // status of success.
    if (reply.Code() == vxp::kNack) {
        ErrorPrintf("VXP SendCmdGetResp: Return NACK\n");
        return eERR_INVALID_RESPONSE;
    }
    return eSUCCESS;
}

int VXPDriver::Resend(const VXPFrame& cmd, VXPFrame& reply, int timeoutMs)
{
    int status = SendCmd(cmd);
    if (status < 0) {
        DebugPrintf("VXP SendCmdGetResp: Second try SendCmd fail\n");
        return status;
    }

    status = WaitForResponse(reply, timeoutMs);
    if (!TimedOutOrRefused(status, reply)) {
        m_failedResends = 0;
        return status;
    }

    if (status == eERR_TIMEOUT)
        DebugPrintf("VXP SendCmdGetResp 0x%X Resp: 0x%X 0x%X: Return timeout second pass\n", cmd[0], reply[1],
                    reply[2]);
    else
        DebugPrintf("VXP SendCmdGetResp 0x%X Resp: 0x%x 0x%X: Return NACK second pass\n", cmd[0], reply[1], reply[2]);
    // The 22nd failure in a row triggers the reset. The command is not tried again after it; its
    // failure is still returned.
    if (++m_failedResends > kToleratedFailedResends) {
        ResetAsLastResort();
        m_failedResends = 0;
    }
    return status;
}

/// The processor answers again afterwards, but has lost its settings.
void VXPDriver::ResetAsLastResort()
{
    DebugPrintf("**** Resetting chip as last resort.....\n");
    m_fpga.ResetIntoISPMode(m_mezz);
    TimeDelay_ms(1500);
    RestartInMainCode();
    TimeDelay_ms(500);
    // Kept until TakeReset collects it, so that the owner can send the settings again.
    m_wasReset = true;
    DebugPrintf("**** Resetting chip as last resort done.....\n");
}

int VXPDriver::RestartInMainCode()
{
    FirstFailure result;
    // The boot status is written first, so that it is in place when the reset comes. The reset is
    // done even if that write fails.
    result.Note(m_fpga.Deinterlacer_WriteBootStat(eVXPBootStatus::MainCode, m_mezz));
    result.Note(m_fpga.ResetDeinterlacer(m_mezz));
    return result.Status();
}

int VXPDriver::SendCmdGetACK(const VXPFrame& cmd, int timeoutMs)
{
    TimeDelay_ms(5);
    VXPFrame reply;
    if (const int status = SendCmdGetResp(cmd, reply, timeoutMs); status < 0)
        return status;
    if (reply.Code() != vxp::kAck) {
        printf("no ack in SendCmdGetAck. Received: %04X\n", reply[0]);
        return eERR_INVALID_RESPONSE;
    }
    return eSUCCESS;
}

int VXPDriver::SetOnPort(int port, VXPFrame cmd)
{
    // Checked before the shift: port 2 would move out of the 16-bit word and address port 0.
    if (!IsVXPPort(port))
        return eERR_OUT_OF_RANGE;
    // Port 1 adds 0x8000. The first parameter must leave bit 15 clear, or the command goes to port
    // 1 whatever `port` says.
    cmd.words[1] |= port << kPortShift;
    return SendCmdGetACK(cmd);
}

int VXPDriver::QueryPort(int port, VXPFrame cmd, VXPFrame& reply)
{
    if (!IsVXPPort(port))
        return eERR_OUT_OF_RANGE;
    cmd.words[1] |= port << kPortShift;
    return SendCmdGetResp(cmd, reply);
}
