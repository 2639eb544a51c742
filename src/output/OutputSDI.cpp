// The program output's SDI path on the 3G board: the Si5324 makes the clock, which passes the FPGA's clock manager
// (DCM) and drives the reclocker; the GS2962 transmits and inserts the payload identifier.

#include "output/Output.h"

#include "board/FPGA.h"
#include "board/Si5324Driver.h"
#include "devices/GS2962.h"
#include "platform/Clock.h"
#include "settings/OutputSettings.h"
#include "video/SDI.h"
#include "video/VideoFormat.h"
#include "video/VideoMisc.h"

#include <cstdio>

namespace {

constexpr Duration kPollInterval = 5ms;
constexpr int kClockChipPolls = 1000;
constexpr int kFpgaPolls = 100;

template <typename Condition>
bool PollFor(int polls, const Condition& condition)
{
    for (int poll = 0; poll < polls; ++poll) {
        if (condition())
            return true;
        Sleep(kPollInterval);
    }
    return condition();
}

/// Standard definition sends luma and chroma in turn, at twice the pixel clock.
float SDIClockMHz(const VideoFormat& format)
{
    return format.FormatGetPixelClock() * (Format_is_NTSC_or_PAL(format) ? 2.0f : 1.0f);
}

int HoldSDIPathInReset()
{
    FPGA* fpga = GetFPGA();
    FirstFailure result;
    result.Note(fpga->SetReclockerDCMReset(true));
    result.Note(fpga->Setsi5324Reset(true));
    result.Note(fpga->SetGS2962Reset(true));
    return result.Status();
}

int SetupSDIMode(const VideoFormat& format)
{
    FPGA* fpga = GetFPGA();
    const bool interlaced = format.FormatGetInterlaced() != kScanProgressive;

    FirstFailure result;
    if (Format_is_NTSC_or_PAL(format)) {
        result.Note(fpga->SetOutSDIColorspaceSelect(tag_eSDIColorSpace::SD));
        result.Note(fpga->SetOutputSDIMode(tag_eSDIMode::SD, true));
    } else {
        result.Note(fpga->SetOutSDIColorspaceSelect(tag_eSDIColorSpace::HD));
        if (Format_is_HDHighRes(format))
            result.Note(fpga->SetOutputSDIMode(tag_eSDIMode::HighRate, false));
        else
            result.Note(fpga->SetOutputSDIMode(tag_eSDIMode::HD, interlaced));
    }
    result.Note(fpga->SetOutSDIDeint(interlaced));
    result.Note(fpga->SetOutSDIFieldPositioning(interlaced && !FormatIsNTSC(format)));
    return result.Status();
}

} // namespace

int Output::SetSDI3GType(eSdi3GType type)
{
    m_pSettings->SetSDI3GType(type);
    return MakeStep(Step::SdiType);
}

eSdi3GType Output::GetSDI3GType() const
{
    return m_pSettings->GetSDI3GType();
}

eSdi3GType Output::GetDefaultSDI3GType(const VideoFormat& format)
{
    if (!GetFPGA()->IsMXR3GBoard() || !FormatIsSDI(format) || Format_is_NTSC_or_PAL(format))
        return eSdi3GType::SD;
    return FormatIsSDILevelA_LevelBOutput(format) ? eSdi3GType::LevelA : eSdi3GType::HD;
}

int Output::SendPayloadIdentifier(const VideoFormat& format)
{
    // There is one transmitter, and it belongs to the program output.
    if (!IsProgram())
        return eSUCCESS;
    const SdiVpid identifier(format, eColorBitDepth::Bits10, eColorSpace::YCbCr, eColorSampleMode::Sample422,
                             GetSDI3GType(), eSdiLinkType::Single, true);
    return GetGS2962()->SetEmbeddedPacket(identifier.GetVpid());
}

int Output::DisableAndResetSDIOutput()
{
    FirstFailure result;
    result.Note(GetFPGA()->EnableFifoOverFlowCheck(false));
    result.Note(HoldSDIPathInReset());
    return result.Status();
}

/// Fails only for what the bus refused, and then before the waits for the clocks, which are made again with the
/// whole path. Clocks that do not lock leave the SDI connector without a picture, and the others with theirs.
int Output::SetupSDIOutput(const VideoFormat& format, const VideoFormat& working)
{
    if (!FormatIsSDI(format))
        return DisableAndResetSDIOutput();

    FirstFailure result;
    result.Note(SetupSDIOutputActiveArea(working));
    result.Note(SetupSDIMode(format));
    if (result.Status() < 0 || result.Note(SetupSDIClocks(format)) < 0)
        return result.Status();

    result.Note(GetFPGA()->SetGS2962Reset(false));
    result.Note(GetGS2962()->EnableLevelA_BConversion());
    result.Note(SendPayloadIdentifier(format));
    return result.Status();
}

int Output::SetupSDIOutputActiveArea(const VideoFormat& format)
{
    printf("SetupSDIOutputActiveArea\n");
    const int hTotal = format.FormatGetHorTotalPixels();
    const int hActive = format.FormatGetHorActivePixels();
    const int vActive = format.FormatGetVertActiveLines();
    const int hStart = format.FormatGetHorPositionPixels() - format.FormatGetHorSyncPixels();
    const int vStart = format.FormatGetVertPositionLines() - format.FormatGetVertSyncLines();
    FirstFailure result;
    result.Note(GetFPGA()->SetOutSDIHorizontalRegs(hTotal, hActive, hStart));
    result.Note(GetFPGA()->SetOutSDIVerticalRegs(vActive, vStart));
    return result.Status();
}

/// Returns what the bus refused. Clocks that do not lock end the set-up with a line in the log, and no failure.
int Output::SetupSDIClocks(const VideoFormat& format)
{
    bool locked = false;
    if (const int status = SetupReclocker(format, eBandwidth::Low, locked); status < 0 || !locked) {
        printf("ABEND...SetupReclocker failed\n");
        return status;
    }
    if (const int status = SetupDCM(locked); status < 0 || !locked) {
        printf("ABEND...SetupDCM failed.\n");
        return status;
    }

    Sleep(200ms);
    const int status = GetFPGA()->EnableFifoOverFlowCheck(true);
    Sleep(5ms);
    if (IsSi5324ClockValid(format))
        Sleep(200ms);
    else
        printf("ABEND...si5324 clock wasn't valid.\n");
    return status;
}

/// A write that the bus refuses ends it before the wait for the lock.
int Output::SetupReclocker(const VideoFormat& format, eBandwidth bandwidth, bool& locked)
{
    FPGA* fpga = GetFPGA();
    FirstFailure result;
    result.Note(HoldSDIPathInReset());
    Sleep(100ms);
    result.Note(fpga->Setsi5324Reset(false));
    Sleep(15ms);

    result.Note(m_pSi5324->SetSwReset());
    Sleep(15ms);
    result.Note(m_pSi5324->ClearSwReset());

    result.Note(m_pSi5324->SetCommonRegisterValues(bandwidth));
    result.Note(m_pSi5324->SetPixelClockRateRegisters(SDIClockMHz(format)));
    result.Note(m_pSi5324->SetICalBit());
    if (result.Status() < 0)
        return result.Status();

    locked = PollFor(kClockChipPolls, [fpga] { return !fpga->SI5324LostLock(); });
    if (!locked)
        printf("ABEND...si5324 NOT locked\n");
    return eSUCCESS;
}

int Output::SetupDCM(bool& locked)
{
    if (const int status = GetFPGA()->SetReclockerDCMReset(false); status < 0)
        return status;
    Sleep(500ms);
    locked = PollFor(kFpgaPolls, [] { return GetFPGA()->DCMLocked(); });
    printf(locked ? "DCM locked\n" : "DCM NOT locked\n");
    return eSUCCESS;
}

bool Output::IsSi5324ClockValid(const VideoFormat& format)
{
    const eSDIClock wanted = FPGA::determineSDIOutputPixelClock(SDIClockMHz(format));
    return PollFor(kFpgaPolls, [wanted] { return GetFPGA()->GetOutputSDIPixelClock() == wanted; });
}
