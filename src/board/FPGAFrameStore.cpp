// The memory that holds the logos: its video side, and the port through which the processor moves chunks.

#include "board/FPGA.h"

#include "util/SysPrint.h"
#include "util/psp_util.h"

#include <algorithm>
#include <cstdio>

namespace {

// Drives the logo memory through the FPGA's registers. A processor transfer is a fixed sequence:
// bank and direction go to the control register, the chunk number to the address register, then
// comes a start write and a poll until the port is idle. A write fills the port before the start,
// a read empties it after. On the video side, line size, read bank and mode also report their
// outcome to m_failedPlayout, from which RepeatFailedPlayout sends them again.
constexpr int LX25_LOGO_CTRL = 0x0B00;
constexpr int kTransferStatus = 0x0B02;
constexpr int LX25_LOGO_XFER_ADDR = 0x0B04;
constexpr int kDataPort = 0x0B06;
constexpr int kTransferStart = 0x0B0A;
constexpr int kLineSize = 0x0B20;
constexpr int kLineSpacing = 0x0B22;
constexpr int kBufferingMode = 0x0B24;
constexpr int kVerticalStart = 0x0B28;
constexpr int kReadStart = 0x0B44;
constexpr int kArmCapture = 0x0B60;
constexpr int kWriteStart = 0x0B64;
constexpr int kDdrControl = 0x0B78;

// LX25_LOGO_CTRL, above the number of the bank
constexpr int kToMemory = 1 << 4;
constexpr int kPrepareAccess = 1 << 5; ///< written alone, before every other value
constexpr int kAccessEnabled = 1 << 6;

// kTransferStatus
constexpr int kTransferIdle = 1 << 0;

// kBufferingMode
constexpr int kTripleBuffering = 1 << 0;

// kDdrControl
constexpr int kDdrInit = 1 << 0;
constexpr int kDdrCapture = 1 << 2;
constexpr int kDdrPlayout = 1 << 3;
// Bits 0 and 1 survive a change of mode; SetFSDDRControl replaces the bits above them.
constexpr int kDdrKeptBits = 0x3;

// The bytes of a block transfer that come before the data
constexpr size_t kReadHeaderSize = 6;
constexpr size_t kWriteHeaderSize = 4;

// With 2 ms after each poll, a transfer gets at least 200 ms before it counts as timed out.
constexpr int kIdlePolls = 100;

/// How many lines before the picture the playout has to start fetching.
constexpr int kPlayoutLeadLines = 5;

// 1024 x 768, until an output format is set
constexpr int kInitialLineSize = 1024;
constexpr int kInitialTotalLines = 806;
constexpr int kInitialActiveLines = 768;
constexpr int kInitialFrontPorchLines = 3;

// Only selects: the caller still has to start the transfer. The chunk is not written when the
// access could not be set.
int SelectChunk(FPGA& fpga, eFSAccess access, int chunk, int bank)
{
    const int status = fpga.SetFSAccess(access, bank);
    return status == eSUCCESS ? fpga.FSCPUXferAddr(chunk) : status;
}

// Needs a finished read transfer, whose words are then fetched one by one from the same address.
// All are read before the first is printed, so a failed read prints nothing.
int PrintPortBuffer(FPGA& fpga)
{
    std::array<uint16_t, kFSChunkSize / 2> words{};
    for (uint16_t& word : words) {
        if (const int status = fpga.Read(kDataPort, &word); status != eSUCCESS)
            return status;
    }
    for (size_t i = 0; i < words.size(); i += 8) {
        const uint16_t* w = &words[i];
        DebugPrintf("%04X %04X %04X %04X %04X %04X %04X %04X\n", w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7]);
    }
    return eSUCCESS;
}

} // namespace

// A step that fails does not keep the later ones from being tried.
int FPGA::InitFrameStore()
{
    FirstFailure result;
    result.Note(InitDDR());
    result.Note(SetFSLineSpacing(kFSChunksPerLine));
    result.Note(SetFSLineSize(kInitialLineSize));
    result.Note(SetFSVStart(kInitialTotalLines, kInitialActiveLines, kInitialFrontPorchLines));
    result.Note(SetFrameStoreTripleBufferingMode(true));
    return result.Status();
}

// Raises the init bit and then clears the whole register, capture and playout bits included, so a
// mode has to be set again afterwards.
int FPGA::InitDDR()
{
    const int status = Write(kDdrControl, kDdrInit);
    return status == eSUCCESS ? Write(kDdrControl, 0) : status;
}

int FPGA::SetFSLineSize(int pixels)
{
    return NoteOwed(m_failedPlayout.lineSize, Write(kLineSize, static_cast<uint16_t>(pixels)), pixels);
}

int FPGA::SetFSLineSpacing(int chunks)
{
    return Write(kLineSpacing, static_cast<uint16_t>(chunks));
}

// The start is what remains of the frame after the front porch, the picture and the lead. The
// initial values give 806 - 3 - 768 - 5 = 30. The total has to cover the other three, as the
// register word is unsigned.
int FPGA::SetFSVStart(int totalLines, int activeLines, int frontPorchLines)
{
    return Write(kVerticalStart, static_cast<uint16_t>(totalLines - frontPorchLines - activeLines - kPlayoutLeadLines));
}

int FPGA::SetFSReadStart(int bank)
{
    return NoteOwed(m_failedPlayout.readBank, Write(kReadStart, static_cast<uint16_t>(bank)), bank);
}

int FPGA::SetFSWriteStartAddr(int bank)
{
    return Write(kWriteStart, static_cast<uint16_t>(bank));
}

int FPGA::CaptureFSFrame()
{
    return Write(kArmCapture, 1);
}

int FPGA::SetFrameStoreTripleBufferingMode(bool on)
{
    return SetBits(kBufferingMode, kTripleBuffering, on);
}

// A mode other than Capture or Playout, such as CpuTransfer, clears both bits and so stops the
// video side's use of the memory.
int FPGA::SetFSDDRControl(eFSMode mode)
{
    const int status =
        Modify(kDdrControl, ~kDdrKeptBits,
               (mode == eFSMode::Capture ? kDdrCapture : 0) | (mode == eFSMode::Playout ? kDdrPlayout : 0));
    return NoteOwed(m_failedPlayout.mode, status, mode);
}

int FPGA::RepeatFailedPlayout()
{
    // Works on a copy, because the setters below update m_failedPlayout themselves.
    const FailedPlayout failed = m_failedPlayout;
    FirstFailure result;
    if (failed.lineSize)
        result.Note(SetFSLineSize(*failed.lineSize));
    if (failed.readBank)
        result.Note(SetFSReadStart(*failed.readBank));
    // The mode goes last, after the line size and bank it plays with.
    if (failed.mode)
        result.Note(SetFSDDRControl(*failed.mode));
    return result.Status();
}

// The bank shares the word with the flags and has to stay below 16, since bit 4 is the direction.
// Bank 1 gives 0x51 for a write, 0x41 for a read and 0x01 for Off.
int FPGA::SetFSAccess(eFSAccess access, int bank)
{
    if (const int status = Write(LX25_LOGO_CTRL, kPrepareAccess); status != eSUCCESS)
        return status;

    // Remembered before the write, so PrintLogoTransferRegs shows the word last attempted, even if
    // it failed.
    m_fsAccess = static_cast<uint16_t>(bank | (access == eFSAccess::Write ? kToMemory : 0) |
                                       (access != eFSAccess::Off ? kAccessEnabled : 0));
    return Write(LX25_LOGO_CTRL, m_fsAccess);
}

int FPGA::FSCPUXferAddr(int chunk)
{
    m_fsChunk = chunk;
    return Write(LX25_LOGO_XFER_ADDR, static_cast<uint16_t>(chunk));
}

int FPGA::StartFSXfer()
{
    return Write(kTransferStart, 0);
}

bool FPGA::CPUTransferIdle()
{
    return IsBitSet(kTransferStatus, kTransferIdle);
}

// The direction here only words the message; the one the hardware follows was set by SetFSAccess,
// which has to come first along with the chunk.
int FPGA::RunFSTransfer(eFSAccess direction, int chunk)
{
    if (const int status = StartFSXfer(); status != eSUCCESS)
        return status;

    // Keeps the first poll from following the start at once; an idle bit still set from before
    // would end the wait early.
    TimeDelay_us(2);
    for (int poll = 0; poll < kIdlePolls; ++poll) {
        bool idle = false;
        // Leaves in both cases with the right result: the error of a failed read, or eSUCCESS once
        // the port is idle.
        if (const int status = ReadFlag(kTransferStatus, kTransferIdle, &idle); status != eSUCCESS || idle)
            return status;
        TimeDelay_ms(2);
    }

    const bool reading = direction == eFSAccess::Read;
    DebugPrintf("ERROR: TimeOut %s chunk %d\r\n", reading ? "reading" : "writing", chunk);
    TimeDelay_ms(5);
    uint16_t state = 0;
    Read(kTransferStatus, &state);
    if (reading)
        DebugPrintf("Logo Status(0x%X) = %X\n", kTransferStatus, state);
    else
        DebugPrintf("Logo Status = %X\n", state);
    return eERR_TIMEOUT;
}

// After a time-out the data is still filled in, but eERR_TIMEOUT is returned, so the caller has to
// check the status before relying on it. Neither the memory's mode nor the access is changed back
// here.
int FPGA::ReadFSChunk(int chunk, FSChunk& data, int bank)
{
    int status = SelectChunk(*this, eFSAccess::Read, chunk, bank);
    if (status == eSUCCESS)
        status = RunFSTransfer(eFSAccess::Read, chunk);

    // The port is emptied after a time-out too.
    if (status != eSUCCESS && status != eERR_TIMEOUT)
        return status;

    std::array<uint8_t, kReadHeaderSize + kFSChunkSize> block{};
    if (const int blockStatus = ReadBlock(kDataPort, block); blockStatus != eSUCCESS)
        return blockStatus;
    // Drops the six bytes that precede the data in a block read.
    std::copy(block.begin() + kReadHeaderSize, block.end(), data.begin());
    return status;
}

// The port has to be filled before the transfer starts, because the transfer is what moves its
// contents into the memory. The four header bytes stay zero.
int FPGA::WriteFSChunk(int chunk, const FSChunk& data, int bank)
{
    std::array<uint8_t, kWriteHeaderSize + kFSChunkSize> block{};
    std::copy(data.begin(), data.end(), block.begin() + kWriteHeaderSize);

    int status = SelectChunk(*this, eFSAccess::Write, chunk, bank);
    if (status == eSUCCESS)
        status = WriteBlock(kDataPort, block);
    if (status == eSUCCESS)
        status = RunFSTransfer(eFSAccess::Write, chunk);
    return status;
}

// Takes the memory away from the video while it reads. Any failure on the way comes back as
// eERR_FAILED.
int FPGA::PrintFSChunk(int chunk, int bank)
{
    int status = SetFSDDRControl(eFSMode::CpuTransfer);
    if (status == eSUCCESS)
        status = SelectChunk(*this, eFSAccess::Read, chunk, bank);
    if (status == eSUCCESS)
        status = RunFSTransfer(eFSAccess::Read, chunk);
    if (status == eSUCCESS) {
        DebugPrintf("Printing FS Chunk %d of frame buffer %d\n", chunk, bank + 1);
        status = PrintPortBuffer(*this);
    }

    // Done after a failure too, so that the logo plays again. The mode becomes Playout whatever it
    // was before, and the outcome of these two calls does not affect the result.
    SetFSAccess(eFSAccess::Off, bank);
    SetFSDDRControl(eFSMode::Playout);
    return status == eSUCCESS ? eSUCCESS : eERR_FAILED;
}

// Prints the remembered values and does not touch the hardware.
int FPGA::PrintLogoTransferRegs() const
{
    printf("LX25_LOGO_CTRL      0x%04X: 0x%X\n", LX25_LOGO_CTRL, m_fsAccess);
    printf("LX25_LOGO_XFER_ADDR 0x%04X: 0x%X\n", LX25_LOGO_XFER_ADDR, m_fsChunk);
    return eSUCCESS;
}
