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

void HoldSDIPathInReset()
{
    FPGA* fpga = GetFPGA();
    fpga->SetReclockerDCMReset(true);
    fpga->Setsi5324Reset(true);
    fpga->SetGS2962Reset(true);
}

void SetupSDIMode(const VideoFormat& format)
{
    FPGA* fpga = GetFPGA();
    const bool interlaced = format.FormatGetInterlaced() != kScanProgressive;

    if (Format_is_NTSC_or_PAL(format)) {
        fpga->SetOutSDIColorspaceSelect(tag_eSDIColorSpace::SD);
        fpga->SetOutputSDIMode(tag_eSDIMode::SD, true);
    } else {
        fpga->SetOutSDIColorspaceSelect(tag_eSDIColorSpace::HD);
        if (Format_is_HDHighRes(format))
            fpga->SetOutputSDIMode(tag_eSDIMode::HighRate, false);
        else
            fpga->SetOutputSDIMode(tag_eSDIMode::HD, interlaced);
    }
    fpga->SetOutSDIDeint(interlaced);
    fpga->SetOutSDIFieldPositioning(interlaced && !FormatIsNTSC(format));
}

} // namespace

int Output::SetSDI3GType(eSdi3GType type)
{
    m_pSettings->SetSDI3GType(type);
    if (m_pVideoFormat)
        SendPayloadIdentifier(*m_pVideoFormat);
    return eSUCCESS;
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

void Output::SendPayloadIdentifier(const VideoFormat& format)
{
    // There is one transmitter, and it belongs to the program output.
    if (!IsProgram())
        return;
    const SdiVpid identifier(format, eColorBitDepth::Bits10, eColorSpace::YCbCr, eColorSampleMode::Sample422,
                             GetSDI3GType(), eSdiLinkType::Single, true);
    GetGS2962()->SetEmbeddedPacket(identifier.GetVpid());
}

int Output::DisableAndResetSDIOutput()
{
    GetFPGA()->EnableFifoOverFlowCheck(false);
    HoldSDIPathInReset();
    return eSUCCESS;
}

int Output::SetupSDIOutput(const VideoFormat& format, const VideoFormat& working)
{
    if (!FormatIsSDI(format))
        return DisableAndResetSDIOutput();

    SetupSDIOutputActiveArea(working);
    SetupSDIMode(format);
    const int status = SetupSDIClocks(format);

    GetFPGA()->SetGS2962Reset(false);
    GetGS2962()->EnableLevelA_BConversion();
    SendPayloadIdentifier(format);
    return status;
}

int Output::SetupSDIOutputActiveArea(const VideoFormat& format)
{
    printf("SetupSDIOutputActiveArea\n");
    const int hTotal = format.FormatGetHorTotalPixels();
    const int hActive = format.FormatGetHorActivePixels();
    const int vActive = format.FormatGetVertActiveLines();
    const int hStart = format.FormatGetHorPositionPixels() - format.FormatGetHorSyncPixels();
    const int vStart = format.FormatGetVertPositionLines() - format.FormatGetVertSyncLines();
    GetFPGA()->SetOutSDIHorizontalRegs(hTotal, hActive, hStart);
    GetFPGA()->SetOutSDIVerticalRegs(vActive, vStart);
    return eSUCCESS;
}

int Output::SetupSDIClocks(const VideoFormat& format)
{
    if (const int status = SetupReclocker(format, eBandwidth::Low); status < 0) {
        printf("ABEND...SetupReclocker failed\n");
        return status;
    }
    if (const int status = SetupDCM(); status < 0) {
        printf("ABEND...SetupDCM failed.\n");
        return status;
    }

    Sleep(200ms);
    GetFPGA()->EnableFifoOverFlowCheck(true);
    Sleep(5ms);
    if (IsSi5324ClockValid(format))
        Sleep(200ms);
    else
        printf("ABEND...si5324 clock wasn't valid.\n");
    return eSUCCESS;
}

int Output::SetupReclocker(const VideoFormat& format, eBandwidth bandwidth)
{
    FPGA* fpga = GetFPGA();
    HoldSDIPathInReset();
    Sleep(100ms);
    fpga->Setsi5324Reset(false);
    Sleep(15ms);

    m_pSi5324->SetSwReset();
    Sleep(15ms);
    m_pSi5324->ClearSwReset();

    m_pSi5324->SetCommonRegisterValues(bandwidth);
    m_pSi5324->SetPixelClockRateRegisters(SDIClockMHz(format));
    m_pSi5324->SetICalBit();

    if (PollFor(kClockChipPolls, [fpga] { return !fpga->SI5324LostLock(); }))
        return eSUCCESS;
    printf("ABEND...si5324 NOT locked\n");
    return eERR_FAILED;
}

int Output::SetupDCM()
{
    GetFPGA()->SetReclockerDCMReset(false);
    Sleep(500ms);
    if (!PollFor(kFpgaPolls, [] { return GetFPGA()->DCMLocked(); })) {
        printf("DCM NOT locked\n");
        return eERR_FAILED;
    }
    printf("DCM locked\n");
    return eSUCCESS;
}

bool Output::IsSi5324ClockValid(const VideoFormat& format)
{
    const eSDIClock wanted = FPGA::determineSDIOutputPixelClock(SDIClockMHz(format));
    return PollFor(kFpgaPolls, [wanted] { return GetFPGA()->GetOutputSDIPixelClock() == wanted; });
}
