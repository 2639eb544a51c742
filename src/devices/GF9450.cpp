// Bring-up, timing, windows and fades.

#include "devices/GF9450.h"

#include "board/FPGA.h"
#include "common/SysErrors.h"
#include "platform/Clock.h"
#include "util/SysPrint.h"
#include "util/psp_util.h"
#include "video/VideoMisc.h"

#include <cstdio>
#include <utility>

namespace {

// Brings a video processor up, gives it its input and output timings, places the windows of its
// layers and runs its fades and genlock, with m_driver doing the talking to the processor. The
// constructor, or FinishBringUp() when the driver could not be opened at first, runs BringUp(),
// which checks the firmware and then sends the first settings. What did not arrive or was lost in
// a reset is remembered in m_settingsLost and m_outputTimingOwed. TakeReset() tells the caller
// about the loss, and GiveBackLostSettings() sends those settings and the stored output format
// again.
constexpr VXPAutoConfig kAutoConfig{.bit11 = true, .bit10 = true, .bits7to5 = 3, .bits4to3 = 1, .bits2to1 = 1};

// Images count from 1, so this is the second one, which SetUpPorts() switches to None on the
// mezzanine.
constexpr int kUnusedMezzImage = 2;

// UpdateInputTiming() sends one of these for interlaced and segmented inputs. Only the type
// SDInterlaced gets 4; an input of any other type gets 15.
constexpr uint8_t kDeinterlacerLevelSD = 4;
constexpr uint8_t kDeinterlacerLevelHD = 15;

/// The GF9351 takes a new input timing only after a reset.
constexpr uint16_t kGF9351ResetDelayMs = 450;

// An empty format is known by its name alone. The update methods store it like any other but send
// no timing for it.
bool IsEmpty(const VideoFormat& format)
{
    return format.FormatGetNameString() == "Empty";
}

char PortLetter(int port)
{
    return port == 0 ? 'A' : 'B';
}

} // namespace

GF9450* GetGF9450(int n)
{
    // Start-up fills the slots before there is another thread to ask.
    static std::array<GF9450*, 2> instances{};

    // Any number but kMainVXP means the mezzanine, so the index stays within the two slots.
    const bool mezz = n != kMainVXP;
    GF9450*& instance = instances[mezz];
    if (instance)
        return instance;

    int status = eSUCCESS;
    // The slot is filled before the status is looked at. After a failed open the object therefore
    // stays, and FinishBringUp() can open its driver later instead of a second object being made.
    instance = new GF9450(status, mezz);
    DebugPrintf("Initialized GF9450 for %s\n", mezz ? "Mezzanine" : "Main Board");
    return status < 0 ? nullptr : instance;
}

// The status covers only the opening of the driver. A bring-up that fails after that shows in
// m_settingsLost and is made up for by GiveBackLostSettings().
GF9450::GF9450(int& status, bool mezz) : m_mezz(mezz), m_driver(*GetFPGA(), status, mezz)
{
    if (status < 0) {
        printf("Error with VXP_Driver\n");
        m_openStatus = status;
    } else {
        m_settingsLost = BringUp() < 0;
    }
    m_driver.SetInitializationComplete(true);
}

int GF9450::FinishBringUp()
{
    // Once the driver has opened this returns at once, so GiveBackLostSettings() can call it every
    // time.
    if (m_openStatus >= 0)
        return eSUCCESS;
    if (const int status = m_driver.Open(); status < 0) {
        // The newest failure replaces the older one, and IsInitDone() reports it from now on.
        m_openStatus = status;
        return status;
    }
    DebugPrintf("Bringing up GF9450 for %s late\n", m_mezz ? "Mezzanine" : "Main Board");
    m_openStatus = eSUCCESS;
    m_settingsLost = BringUp() < 0;
    // It has no output timing yet, and nothing that the commands meant for it.
    m_outputTimingOwed = true;
    m_cameUpLate = true;
    // A failed bring-up still counts as success here, because the driver is open. m_settingsLost
    // carries the failure on to GiveBackLostSettings(), which tries the settings again.
    return eSUCCESS;
}

/// The first failure of the settings that it gives.
int GF9450::BringUp()
{
    VXPFrame reply;

    // A processor announces itself when it comes out of reset.
    if (m_driver.IsVXPRxDataAvail()) {
        printf("Int pending bit set, calling WaitForResponse to\n");
        printf("directly read VXP buffer without sending command\r\n");
        // The content of this reply is not used. It is only taken out of the way before the first
        // command is sent.
        m_driver.WaitForResponse(reply, kPendingReplyTimeoutMs);
    }

    printf("Sending ReadConfigStatus Commands\n");
    // The status is only printed. A processor that does not answer must still get to
    // VerifyAndLoadFirmware(), which can reflash it.
    const int status = m_driver.ReadConfigStatus(reply);
    printf("Completed ReadConfigStatus command with Error code: %d\n", status);

    FirstFailure result;
    // If m_initDone is still false after a failure, the firmware file could not be opened or read.
    // That failure is not noted, so the result then depends on SetUpPorts() alone.
    if (const int firmware = VerifyAndLoadFirmware(false); firmware < 0) {
        printf("Verify and load firmware of VXP FAILED!!\r\n");
        // A processor that is used all the same, whose check a fault cut short, is owed its first settings.
        if (m_initDone)
            result.Note(firmware);
    } else {
        printf("Verify and load firmware of VXP success.\r\n");
        result.Note(SendInitialSettings());
    }
    result.Note(SetUpPorts());
    return result.Status();
}

int GF9450::SendInitialSettings()
{
    FirstFailure result;
    // A refusal is logged and noted but does not stop the loop: the other port and the remaining
    // settings are still sent.
    const auto onEachPort = [&result](const char* setting, const auto& send) {
        for (int port = 0; port < kVXPPortCount; ++port) {
            if (result.Note(send(port)) < 0)
                ErrorPrintf("VXP%c: %s fail\r\n", PortLetter(port), setting);
        }
    };
    onEachPort("Noise Reduction", [this](int port) { return SetNoiseReductionLevel(port, 0); });
    onEachPort("Detail Enh", [this](int port) { return SetDetailEnhancementAndNoiseThreshold(port, 0, 0); });
    onEachPort("Deinterlace Mode",
               [this](int port) { return m_driver.SetDeinterlacerMode(port, tag_e_VXP_IFMD::Standard, 0); });
    return result.Status();
}

/// The mezzanine's processor uses only its first port and image.
int GF9450::SetUpPorts()
{
    FirstFailure result;
    result.Note(m_driver.SetInputAutoConfig(0, kAutoConfig));
    if (m_mezz)
        result.Note(SetImageSelect(kUnusedMezzImage, tag_eVXPImageSelect::None));
    else
        result.Note(m_driver.SetInputAutoConfig(1, kAutoConfig));
    return result.Status();
}

bool GF9450::TakeReset()
{
    // One that came up late has had nothing yet of what the commands meant for it.
    const bool cameUpLate = std::exchange(m_cameUpLate, false);
    // The late bring-up was taken above, before this call, so one call uses up both reports. A
    // late bring-up followed by a reset gives true once, not twice.
    if (!m_driver.TakeReset())
        return cameUpLate;
    // A level that equals the remembered one is not sent again. Without forgetting these, the
    // reset processor would never get back a level that it had before.
    for (Port& port : m_ports) {
        port.noiseReduction.reset();
        port.detail.reset();
    }
    m_settingsLost = true;
    m_outputTimingOwed = true;
    return true;
}

// Works in stages: open the driver, send the settings, send the output timing. Each stage that
// succeeds clears its own mark, so the next call goes on where this one failed.
int GF9450::GiveBackLostSettings()
{
    if (const int status = FinishBringUp(); status < 0)
        return status;
    // A processor that is still silent waits out a time-out for each command: the first refusal ends the attempt.
    if (m_settingsLost) {
        // As at the bring-up, a processor whose firmware could not be checked gets no initial settings.
        int status = m_initDone ? SendInitialSettings() : eSUCCESS;
        if (status >= 0)
            status = SetUpPorts();
        m_settingsLost = status < 0;
        if (m_settingsLost)
            return status;
    }
    if (!m_outputTimingOwed)
        return eSUCCESS;
    // With an empty output format there is nothing to send, and the debt counts as settled.
    const int status = IsEmpty(m_outputFormat) ? eSUCCESS : SetOutputSection(m_outputFormat);
    m_outputTimingOwed = status < 0;
    return status;
}

int GF9450::UpdateInputTiming(int port, const VideoFormat* format, bool noEnhancement)
{
    if (const int status = IsInitDone(); status < 0)
        return status;
    printf("************ UpdateInputTiming Scaler(%d) Port(%d) ******************\n", m_mezz, port);
    if (!format || !IsVXPPort(port))
        return eERR_MISSING_OBJECT;

    VideoFormat& stored = m_ports[port].format;
    DebugPrintf("Current input format %s,  New format %s Scaler(%d) Port(%d) \n", stored.FormatGetName(),
                format->FormatGetName(), m_mezz, port);
    // Stored before anything is sent, so GetInVideoFormat() gives the new format even if the
    // processor refuses it.
    stored = *format;

    // A chip whose type is not known yet takes the short wait, like a GF9450.
    if (m_type == ChipType::GF9351)
        ResetChip(kGF9351ResetDelayMs);
    else
        Sleep(kSettleTime);
    if (IsEmpty(stored))
        return eSUCCESS;

    FirstFailure result;
    if (const int status = result.Note(SetInputSection(port, stored)); status < 0)
        ErrorPrintf("SetInputSection() %s Error(%d)\r\n", stored.FormatGetName(), status);

    // The results of the enhancement commands do not enter the returned status, which covers the
    // timing and the deinterlacer mode.
    if (noEnhancement) {
        SetNoiseReductionLevel(port, 0);
        SetDetailEnhancementAndNoiseThreshold(port, 0, 0);
    } else {
        SetNoiseReductionLevel(port, GetNoiseReductionLevel(port));
        SetDetailEnhancementAndNoiseThreshold(port, GetDetailEnhancementLevel(port), GetNoiseThresholdLevel(port));
    }

    // An input with any other scan gets no deinterlacer command.
    const char scan = stored.FormatGetInterlaced();
    if (scan == kScanInterlaced || scan == kScanSegmented) {
        const uint8_t level =
            stored.FormatGetType() == eFormatType::SDInterlaced ? kDeinterlacerLevelSD : kDeinterlacerLevelHD;
        const int status = result.Note(m_driver.SetDeinterlacerMode(port, tag_e_VXP_IFMD::Standard, level));
        Sleep(kSettleTime);
        if (status < 0)
            ErrorPrintf("SetDeinterlacerMode Error(%d)\r\n", status);
    }
    return result.Status();
}

int GF9450::UpdateOutputTiming(const VideoFormat* format)
{
    printf("************ UpdateOutputTiming scaler(%d)******************\n", m_mezz);
    if (!format)
        return eERR_MISSING_OBJECT;
    // A processor that is not up yet gets the timing once it is.
    if (const int status = IsInitDone(); status < 0) {
        // Kept although nothing can be sent now: GiveBackLostSettings() sends m_outputFormat after
        // it has brought the processor up.
        m_outputFormat = *format;
        m_outputTimingOwed = m_openStatus < 0;
        return status;
    }

    DebugPrintf("Current output format %s,  New format %s\n", m_outputFormat.FormatGetName(), format->FormatGetName());
    m_outputFormat = *format;
    if (IsEmpty(m_outputFormat))
        return eSUCCESS;

    const int status = SetOutputSection(m_outputFormat);
    if (status < 0)
        ErrorPrintf("SetOutputSection Error(%d)\r\n", status);
    // Works both ways: a success also settles what an earlier reset left owed, and a refusal makes
    // GiveBackLostSettings() send the timing again.
    m_outputTimingOwed = status < 0;
    return status;
}

int GF9450::SetInputSection(int port, const VideoFormat& format)
{
    // The first failure is dropped. Only the second attempt, 1 ms later, decides what the caller
    // sees.
    if (m_driver.SetInputResolutionTiming(port, format) >= 0)
        return eSUCCESS;
    TimeDelay_ms(1);
    return m_driver.SetInputResolutionTiming(port, format);
}

int GF9450::SetOutputSection(const VideoFormat& format)
{
    if (m_driver.SetOutputResolution(&format) >= 0)
        return eSUCCESS;
    TimeDelay_ms(1);
    DebugPrintf(kLogTiming, "First SetOutputResolution failed. Trying again...\n");
    return m_driver.SetOutputResolution(&format);
}

const VideoFormat* GF9450::GetInVideoFormat(int port) const
{
    return IsVXPPort(port) ? &m_ports[port].format : nullptr;
}

int GF9450::SetOWin(int layer, float inputAspect, int hsize, int vsize, int hoffset, int voffset, int width, int height,
                    eInputFillMode fill)
{
    if (layer < 0 || layer >= kVXPLayerCount)
        return eERR_OUT_OF_RANGE;
    VideoWindow window;
    const int status =
        CalcOWinBasedOnInputFillMode(inputAspect, {hsize, vsize, hoffset, voffset}, {width, height}, fill, window);
    if (status < 0)
        return status;
    // Remembered before it is sent, so Transition() compares the windows last asked for. A window
    // that cannot be calculated leaves the earlier one in place.
    m_windows[layer] = VXPWindow::Of(window.x, window.y, window.width, window.height);
    return m_driver.SetOutputWindow(layer, m_windows[layer]);
}

int GF9450::SetImageSelect(int image, tag_eVXPImageSelect select)
{
    Sleep(kSettleTime);
    return m_driver.SetImageSelect(image, select);
}

int GF9450::SetTextString(int layer, int hpos, int vpos, int index)
{
    return m_driver.SetTextString(layer, hpos, vpos, index);
}

int GF9450::SendLowLatencyCmd(char scan, uint16_t outVTotal, uint16_t outVActive)
{
    return m_driver.SendLowLatencyCmd(scan, outVTotal, outVActive);
}

int GF9450::TransitionUp(int layer, uint16_t time)
{
    Sleep(kSettleTime);
    return m_driver.TransitionUp(layer, time);
}

int GF9450::TransitionDown(int layer, uint16_t time)
{
    Sleep(kSettleTime);
    return m_driver.TransitionDown(layer, time);
}

int GF9450::Transition(int layerDown, int layerUp, uint16_t time)
{
    // Compares the stored windows of both layers, so the choice of the fade depends on the
    // SetOWin() calls made before it.
    if (OWinIsSameForBothImages())
        return m_driver.TransitionSameOWin(layerDown, layerUp, time);
    Sleep(kSettleTime);
    return m_driver.Transition(layerDown, layerUp, time);
}

int GF9450::SetGenlockFlag(tag_eVXPLockType lock, tag_eVXPReferenceTiming reference)
{
    if (lock > tag_eVXPLockType::AltReference) {
        ErrorPrintf("SetGenlockFlag Lock mode %d out of bounds\n", ToInt(lock));
        return eERR_OUT_OF_RANGE;
    }
    if (reference > tag_eVXPReferenceTiming::Last) {
        ErrorPrintf("SetGenlockFlag Ref Timing mode %d out of bounds\n", ToInt(reference));
        return eERR_OUT_OF_RANGE;
    }
    // Both values are checked before either is stored, so a refused call leaves the previous pair
    // whole.
    m_genlockType = lock;
    m_genlockReference = reference;
    return eSUCCESS;
}

int GF9450::SendGenlockCmd(const VideoFormat* format)
{
    // Sends the pair last stored by SetGenlockFlag(), or FreeRun and First if it has not stored
    // one.
    const int status = m_driver.SendGenlockCmd(format, m_genlockType, m_genlockReference);
    if (status < 0)
        ErrorPrintf("VXP: SendGenlockCmd Error(%d)\n", status);
    return status;
}
