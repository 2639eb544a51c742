// The HDCP block's control and status, and the outputs' blanking.

#include "board/FPGA.h"

namespace {

// Carries HDCP decisions to the registers and copes with writes that fail. A failed control change
// is kept as bits and values until a later write of those bits succeeds, from
// RepeatFailedHdcpControl or a new request. The blanking registers instead remember the value last
// written, which saves needless writes.
constexpr int kStatus = 0x0318;
constexpr int kControl = 0x031E;

// kControl
constexpr int kEnable = 1 << 0;
constexpr int kFirstInputOff = 1 << 4; ///< the other DVI inputs follow
constexpr int kProgramOutputOff = 1 << 10;
constexpr int kPreviewOutputOff = 1 << 11;

constexpr int kProgramBlanking = 0x0C20;
constexpr int kProgramBlanking3G = 0x18AC;
constexpr int kPreviewBlanking = 0x1420;

constexpr uint16_t kUnprotected = 0;
constexpr uint16_t kBlanked = 1;
constexpr uint16_t kProtected = 2;

/// The address bits that select a register.
constexpr int kDecodedAddressBits = 0x3FFE;

// Blanking wins over protection: a protected output that is to be blank gets 1, not 2.
int UpdateBlanking(FPGA& fpga, int address, std::optional<uint16_t>& lastWritten, bool isProtected, bool blank)
{
    uint16_t value = isProtected ? kProtected : kUnprotected;
    if (blank)
        value = kBlanked;
    // An empty lastWritten equals no value, so the first decision is always written.
    if (lastWritten == value)
        return eSUCCESS;

    // After a failure nobody knows what the register holds, so the next decision writes whatever it is.
    lastWritten.reset();
    const int status = fpga.Write(address, value);
    if (status == eSUCCESS)
        lastWritten = value;
    return status;
}

} // namespace

int FPGA::GetHDCPStatus(uint16_t* word)
{
    return Read(kStatus, word);
}

int FPGA::SetHDCPEnable(bool enable)
{
    return SetHdcpControlBits(kEnable, enable);
}

// The register's bits switch inputs off, hence the negation. The first DVI input has bit 4, the
// next bit 5; for other inputs there is nothing to do, which counts as success.
int FPGA::SetHDCPInputMode(int input, bool on)
{
    return IsDviInput(input) ? SetHdcpControlBits(kFirstInputOff << (input - kFirstDviInput), !on) : eSUCCESS;
}

int FPGA::SetHDCPOutputMode(int output, bool on)
{
    if (output != kProgramOutput && output != kPreviewOutput)
        return eSUCCESS;
    return SetHdcpControlBits(output == kProgramOutput ? kProgramOutputOff : kPreviewOutputOff, !on);
}

// The latest request for a bit wins: success cancels an older failure, and another failure
// replaces the value owed.
int FPGA::SetHdcpControlBits(int bits, bool on)
{
    const int status = SetBits(kControl, bits, on);
    if (status == eSUCCESS) {
        m_failedHdcpBits &= ~bits;
    } else {
        m_failedHdcpBits |= bits;
        m_failedHdcpValues = static_cast<uint16_t>((m_failedHdcpValues & ~bits) | (on ? bits : 0));
    }
    return status;
}

int FPGA::RepeatFailedHdcpControl()
{
    if (m_failedHdcpBits == 0)
        return eSUCCESS;
    // The values are masked because bits that have since succeeded may still be set in
    // m_failedHdcpValues.
    const int status = Modify(kControl, m_failedHdcpBits, m_failedHdcpValues & m_failedHdcpBits);
    if (status == eSUCCESS)
        m_failedHdcpBits = 0;
    return status;
}

// Both program registers share m_programBlanking, so the board type has to be settled before the
// first call.
int FPGA::SetHdcpBlacking(bool previewProtected, bool previewBlank, bool programProtected, bool programBlank)
{
    FirstFailure result;
    if (PreviewMezzInstalled())
        result.Note(UpdateBlanking(*this, kPreviewBlanking, m_previewBlanking, previewProtected, previewBlank));
    result.Note(UpdateBlanking(*this, IsMXR3GBoard() ? kProgramBlanking3G : kProgramBlanking, m_programBlanking,
                               programProtected, programBlank));
    return result.Status();
}

// Compares the address as the hardware decodes it, without bits 0, 14 and 15: 0x0C21 and 0x4C20
// both reach 0x0C20.
bool FPGA::IsHdcpBlankingRegister(int address)
{
    const int reached = address & kDecodedAddressBits;
    return reached == kProgramBlanking || reached == kProgramBlanking3G || reached == kPreviewBlanking;
}
