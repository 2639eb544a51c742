// The video processors' reset lines, and the GSPI masters through which the video chips are reached.

#include "board/FPGA.h"

#include "board/FPGAMap.h"
#include "util/psp_util.h"

namespace {

// The main board's registers. The mezzanine has the same ones in its window.
constexpr int kVxpRun = 0x0100; ///< 0 holds the processor in reset
constexpr int kVxpInit = 0x0102;
constexpr int kVxpBootStatus = 0x0104;
constexpr int kVxpFlashRun = 0x0106; ///< 0 holds its flash in reset
constexpr int kGspiCommand = 0x0110;
constexpr int kGspiControl = 0x0112;
constexpr int kGspiWriteCount = 0x0114;
constexpr int kGspiReadCount = 0x0116;
constexpr int kGspiWritePort = 0x0118;
constexpr int kGspiReadPort = 0x011A;

/// Main board only. Has to be cleared once before the processors leave reset.
constexpr int kVxpStartupControl = 0x018E;

// kGspiCommand
constexpr uint16_t kIdle = 0;
constexpr uint16_t kStartTransfer = 1 << 0;
constexpr uint16_t kClearFifo = 1 << 1;

// kGspiControl, when read
constexpr int kTransferInProgress = 1 << 0;
constexpr int kInterruptPending = 1 << 1;

constexpr int OnBoard(bool mezz, int address)
{
    return mezz ? fpga::kLX15 + address : address;
}

} // namespace

int FPGA::InitVXP()
{
    FirstFailure result;
    result.Note(Write(kVxpInit, 1));
    if (PreviewMezzInstalled())
        result.Note(Write(OnBoard(true, kVxpInit), 1));
    TimeDelay_ms(500);
    result.Note(Write(kVxpStartupControl, 0));
    TimeDelay_ms(1);

    const auto release = [&](bool mezz) {
        result.Note(Write(OnBoard(mezz, kVxpFlashRun), 1));
        TimeDelay_ms(1);
        result.Note(Deinterlacer_WriteBootStat(eVXPBootStatus::PowerUp, mezz));
        result.Note(Write(OnBoard(mezz, kVxpRun), 1));
    };
    release(false);
    if (PreviewMezzInstalled())
        release(true);
    return result.Status();
}

int FPGA::ResetIntoISPMode(bool mezz)
{
    FirstFailure result;
    result.Note(WriteAll({{OnBoard(mezz, kVxpFlashRun), 0}, {OnBoard(mezz, kVxpRun), 0}}));
    TimeDelay_us(100);
    result.Note(Deinterlacer_WriteBootStat(eVXPBootStatus::ISP, mezz));
    TimeDelay_us(100);
    result.Note(Write(OnBoard(mezz, kVxpRun), 1));
    TimeDelay_ms(20);
    result.Note(Write(OnBoard(mezz, kVxpFlashRun), 1));
    return result.Status();
}

int FPGA::ResetDeinterlacer(bool mezz)
{
    FirstFailure result;
    result.Note(Write(OnBoard(mezz, kVxpRun), 0));
    TimeDelay_ms(2);
    result.Note(Write(OnBoard(mezz, kVxpRun), 1));
    return result.Status();
}

int FPGA::Deinterlacer_WriteBootStat(eVXPBootStatus status, bool mezz)
{
    return Write(OnBoard(mezz, kVxpBootStatus), static_cast<uint16_t>(status));
}

int FPGA::GSPI_WriteCmdRegs(uint16_t value, bool mezz)
{
    return Write(OnBoard(mezz, kGspiCommand), value);
}

int FPGA::GSPI_StartTransfer(bool mezz)
{
    FirstFailure result;
    result.Note(GSPI_WriteCmdRegs(kStartTransfer, mezz));
    TimeDelay_us(50);
    result.Note(GSPI_WriteCmdRegs(kIdle, mezz));
    return result.Status();
}

int FPGA::GSPI_ClearFIFO(bool mezz)
{
    return WriteAll({{OnBoard(mezz, kGspiCommand), kClearFifo}, {OnBoard(mezz, kGspiCommand), kIdle}});
}

int FPGA::GSPI_WriteCtrlXfer(uint16_t device, bool mezz)
{
    return Write(OnBoard(mezz, kGspiControl), device);
}

int FPGA::GSPI_ReadCtrlXfer(uint16_t* value, bool mezz)
{
    return Read(OnBoard(mezz, kGspiControl), value);
}

int FPGA::GSPI_IsTransferInProgress(bool* busy, bool mezz)
{
    return ReadFlag(OnBoard(mezz, kGspiControl), kTransferInProgress, busy);
}

int FPGA::GSPI_IsIntPending(bool* pending, bool mezz)
{
    return ReadFlag(OnBoard(mezz, kGspiControl), kInterruptPending, pending);
}

int FPGA::GSPI_WriteXferWriteCount(uint16_t words, bool mezz)
{
    return Write(OnBoard(mezz, kGspiWriteCount), words);
}

int FPGA::GSPI_WriteXferReadCount(uint16_t words, bool mezz)
{
    return Write(OnBoard(mezz, kGspiReadCount), words);
}

int FPGA::GSPI_WriteDataPort(uint16_t word, bool mezz)
{
    return Write(OnBoard(mezz, kGspiWritePort), word);
}

int FPGA::GSPI_ReadDataPort(uint16_t* word, bool mezz)
{
    return Read(OnBoard(mezz, kGspiReadPort), word);
}
