// Finding out what signal an input delivers, and setting a destination up for it.

#include "input/Input.h"

#include "board/FPGA.h"
#include "devices/AD9984.h"
#include "devices/Decoder.h"
#include "input/InputConfigManager.h"
#include "input/InputManager.h"
#include "inputvideo/InputVideo.h"
#include "inputvideo/Measurement.h"
#include "inputvideo/ResourceManager.h"
#include "platform/Clock.h"
#include "util/SysPrint.h"
#include "video/VideoMisc.h"

#include <algorithm>
#include <optional>

namespace {

// The ADC's clock for a signal of unknown timing.
constexpr uint32_t kLowestLineFrequency = 15000;
constexpr uint16_t kProbeSamplesPerLine = 2200;
constexpr int kProbeAttempts = 11;
constexpr Duration kAdcSettleTime = 40ms;

constexpr uint16_t kSdiDataWidth = 1;
constexpr Duration kSdiSettleTime = 80ms;

std::optional<eInputTypes> TypeOfDecoderSignal(eDecoderSignal signal)
{
    switch (signal) {
    case eDecoderSignal::CVBS:
        return eInputTypes::CVBS;
    case eDecoderSignal::YC:
        return eInputTypes::YC;
    case eDecoderSignal::YPbPr:
        return eInputTypes::YPbPr;
    default:
        return std::nullopt;
    }
}

bool ConfigMatches(int config, eInputTypes type, const MeasuredTiming& measured)
{
    const InputConfigManager* configs = GetInputConfigManager();
    const InputConfigManager::Timing saved = configs->GetTiming(config);
    return configs->IsSavedFile(config) && configs->GetType(config) == type &&
           vidinMatchTiming(measured, {.vTotal = saved.VTotal, .hFreq = saved.HFreq, .scan = saved.InterlacedFlag},
                            eMatchTolerance::Wide);
}

} // namespace

int Input::Acquire(eDest_tag dest)
{
    if (!m_pInputVideo) {
        ErrorPrintf("No input video for input(%d) in Input::Acquire\n", m_InputNum);
        return eERR_FAILED;
    }

    // The hardware's refusals, once the source is known: the records hold what was found.
    FirstFailure hardware;
    int config = 0;
    int status = HasConfigFile() ? GetMatchedConfiguration(dest, &config) : eERR_FAILED;
    if (status < 0 || config == 0 || RecallMatchedConfiguration(config, dest, hardware) < 0) {
        std::unique_ptr<VideoFormat> format;
        status = GetDetectedFormat(format, dest);
        if (status >= 0 && format)
            hardware.Note(InstallDetectedFormat(std::move(format), dest));
        else
            status = eERR_FAILED;
    }

    const bool acquired = status >= 0;
    if (acquired)
        AutoSaveSettings(dest);
    if (acquired && hardware.Status() < 0) {
        // The recall has left the picture owed its set-up from what was found, which the input monitor gives once the
        // hardware answers.
        SetValidVideo(true, dest);
        return hardware.Status();
    }
    GetInputManager()->SetFlatFrameMode(!acquired, dest, m_InputNum);
    SetValidVideo(acquired, dest);
    return status;
}

/// Fails only when the file cannot be read. The input map stays as it is: the next selection goes back to it.
int Input::RecallMatchedConfiguration(int config, eDest_tag dest, FirstFailure& hardware)
{
    DebugPrintf("Matched to custom library file %d\n", config);
    const int previous = m_FileNum;
    UseConfig(config);
    if (const int status = LoadSettings(); status < 0) {
        // Or the detected format would be saved over a configuration that is not this input's.
        UseConfig(previous);
        return status;
    }
    CopyStoredToLive(dest);
    hardware.Note(RecallSettings(dest, true));
    return eSUCCESS;
}

/// Fails when the hardware did not take the format; it is recorded all the same.
int Input::InstallDetectedFormat(std::unique_ptr<VideoFormat> format, eDest_tag dest)
{
    DebugPrintf("Acquired (%s) on input (%d)\n", format->FormatGetName(), m_InputNum);
    const eInputTypes type = GetDestType(dest);
    Store(&tag_sInputSettings::SyncType, GetDetectedDefaultSyncType(type, dest), dest);
    Store(&tag_sInputSettings::ColorSpace, GetDefaultColorSpace(type, dest), dest);
    SetVideoFormat(std::move(format), dest);

    // The recall in the reset takes the sample ratio from the standard table, where a measured format has no row.
    const float ratio = GetSampleRatio(dest);
    const int status = ResetSettings(dest);
    SetSampleRatio(ratio, dest);

    if (type == eInputTypes::RGB)
        AutoAutoConfig(dest);
    return status;
}

int Input::GetDetectedFormat(std::unique_ptr<VideoFormat>& format, eDest_tag dest)
{
    if (!m_pInputVideo || m_InputNum == kLogoInput || !GetFPGA()->SyncDetected(m_InputNum, dest))
        return eERR_FAILED;

    if (IsSDI()) {
        SetType(eInputTypes::SDI, dest);
        SetupSDI();
        return m_pInputVideo->Acquire(format, dest);
    }

    if (HasDigitalSync()) {
        DebugPrintf(kLogSwitching, "GetDetectedFormat: DigitalSync detected, acquire digital\n");
        SetType(eInputTypes::DVI, dest);
        if (const int status = m_pInputVideo->Acquire(format, dest); status >= 0)
            return status;
    }

    DebugPrintf(kLogSwitching, "GetDetectedFormat: NOT DVI Conn or DigitalSync NOT detected, acquire analog\n");
    const int status = DetectAnalogFormat(format, dest);
    if (status < 0)
        SetTypeAfterFailedDetection(dest);
    return status;
}

int Input::DetectAnalogFormat(std::unique_ptr<VideoFormat>& format, eDest_tag dest)
{
    const ePath_tag path = GetResourceManager()->GetPath(m_InputNum, dest);
    tag_eAnalogFormat kind{};
    std::string name;
    if (GetFPGA()->GetAnalogFormat(m_InputNum, path, &kind, &name) < 0)
        return eERR_FAILED;

    if (kind == tag_eAnalogFormat::Other) {
        SetType(eInputTypes::RGB, dest);
        SetupADC(path, dest);
        return m_pInputVideo->Acquire(format, dest);
    }

    // NTSC and PAL go through the decoder, and need no measuring.
    eInputTypes type{};
    if (DetermineDecoderType(&type, dest) < 0)
        return eERR_FAILED;
    if (const int status = RouteThroughDecoder(type, dest); status < 0)
        return status;
    int status = eSUCCESS;
    format = std::make_unique<VideoFormat>(name, &status);
    return status < 0 ? eERR_FAILED : eSUCCESS;
}

/// The decoder tells its standard whatever the path carries, so its answer does not show that the destination gets
/// the picture: a calibration, for one, borrows the path. The destination is routed for the decoder's signal again.
int Input::RouteThroughDecoder(eInputTypes type, eDest_tag dest)
{
    if (type != GetDestType(dest))
        StoreType(type, dest);
    if (DerivedInputVideoType(dest) != m_InputVideoType) {
        if (const int status = CreateInputVideo(dest); status < 0)
            return status;
    }
    return m_pInputVideo->Route(dest, true);
}

bool Input::HasDigitalSync() const
{
    bool present = false;
    if (IsDVIConn())
        GetFPGA()->InputHasDigitalSync(m_InputNum, present);
    return present;
}

/// Leaves the type that fits the destination's present format, rather than the last one tried.
void Input::SetTypeAfterFailedDetection(eDest_tag dest)
{
    const eFormatType formatType = GetDestVideoFormat(dest)->FormatGetType();
    if (IsDVIConn() && formatType == eFormatType::Computer)
        SetType(eInputTypes::DVI, dest);
    else if (formatType != eFormatType::SDInterlaced)
        SetType(eInputTypes::RGB, dest);
}

int Input::DetermineDecoderType(eInputTypes* type, eDest_tag dest) const
{
    const std::optional<eInputTypes> sensed = TypeOfDecoderSignal(GetFPGA()->GetDecoderType(dest, m_InputNum));
    if (!sensed)
        return eERR_FAILED;
    *type = *sensed;
    return eSUCCESS;
}

bool Input::MatchDecoderType(eInputTypes type, eDest_tag dest) const
{
    return TypeOfDecoderSignal(GetFPGA()->GetDecoderType(dest, m_InputNum)) == type;
}

int Input::SetupSDI()
{
    GetFPGA()->SetSDIDataWidth(kSdiDataWidth);
    Sleep(kSdiSettleTime);
    return eSUCCESS;
}

/// The measurement runs on the ADC's clock, which in turn needs the line frequency: repeat until the two agree.
int Input::SetupADC(ePath_tag path, eDest_tag dest)
{
    AD9984* adc = GetResourceManager()->GetADC(path);
    adc->SetClockGeneration(kLowestLineFrequency, kProbeSamplesPerLine);
    adc->SetSyncType(AD9984::SyncAuto);
    Sleep(kAdcSettleTime);

    for (int attempt = 0; attempt < kProbeAttempts; ++attempt) {
        MeasuredTiming before;
        MeasuredTiming after;
        MeasureDest(dest, before);
        adc->SetClockGeneration(std::max(before.hFreq, kLowestLineFrequency), kProbeSamplesPerLine);
        Sleep(kAdcSettleTime);
        const int status = MeasureDest(dest, after);
        if (vidinMatchTiming(before, after, eMatchTolerance::Narrow))
            return status;
    }
    WarningPrintf(kLogSwitching, "SetupADC failed to get consistent FPGA measurements\n");
    return eERR_FAILED;
}

int Input::GetMatchedConfiguration(eDest_tag dest, int* config)
{
    if (!GetFPGA()->SyncDetected(m_InputNum, dest)) {
        DebugPrintf("%s: Sync not detected\n", __func__);
        return eERR_FAILED;
    }

    if (m_InputNum == kLogoInput) {
        *config = 0;
        return eSUCCESS;
    }

    if (IsSDI()) {
        SetType(eInputTypes::SDI, dest);
        SetupSDI();
        return InputConfigTimingMatch(dest, config);
    }

    if (HasDigitalSync()) {
        SetType(eInputTypes::DVI, dest);
        if (InputConfigTimingMatch(dest, config) >= 0)
            return eSUCCESS;
    }

    const int status = MatchAnalogConfiguration(dest, config);
    if (*config == 0)
        SetTypeAfterFailedDetection(dest);
    return status;
}

int Input::MatchAnalogConfiguration(eDest_tag dest, int* config)
{
    const ePath_tag path = GetResourceManager()->GetPath(m_InputNum, dest);
    SetType(eInputTypes::RGB, dest);
    SetupADC(path, dest);
    int status = InputConfigTimingMatch(dest, config);

    eInputTypes type{};
    if (status >= 0 || DetermineDecoderType(&type, dest) < 0)
        return status;

    SetType(type, dest);
    bool locked = false;
    status = GetResourceManager()->GetDecoder(path)->InputLocked(locked);
    return locked ? InputConfigTimingMatch(dest, config) : status;
}

int Input::InputConfigTimingMatch(eDest_tag dest, int* config) const
{
    const eInputTypes type = GetDestType(dest);
    MeasuredTiming measured;
    MeasureDest(dest, measured);
    DebugPrintf("InputConfigTimingMatch dest(%d) Htot(%d) Vtot(%d) Hfreq(%u) Int(%c) Type(%d)\n", ToInt(dest),
                measured.hTotal, measured.vTotal, measured.hFreq, measured.scan, ToInt(type));

    if (ConfigMatches(m_FileNum, type, measured)) {
        DebugPrintf("Matched to current mapped filenum %d\n", m_FileNum);
        *config = m_FileNum;
        return eSUCCESS;
    }
    for (int candidate = 1; candidate <= kInputConfigCount; ++candidate) {
        if (ConfigMatches(candidate, type, measured)) {
            *config = candidate;
            return eSUCCESS;
        }
    }
    *config = 0;
    return eERR_FAILED;
}

int Input::GetSyncMatchStatus(eSyncMatchStatus* status, eDest_tag dest)
{
    *status = eSyncMatchStatus::NoSync;
    if (dest == eDest_tag::Undefined)
        return eERR_FAILED;
    if (GetFPGA()->SyncDetected(m_InputNum, dest)) {
        const bool matches = GetInputManager()->MeasuredTimingMatchesFileTiming(m_InputNum, dest);
        *status = matches ? eSyncMatchStatus::Match : eSyncMatchStatus::OtherTiming;
    }
    return eSUCCESS;
}

int Input::IsSyncMatchStatusChanged(bool* changed, eDest_tag dest)
{
    eSyncMatchStatus now = GetInputStatus();
    if (const int status = GetSyncMatchStatus(&now, dest); status < 0)
        return status;
    *changed = now != GetInputStatus();
    SetInputStatus(now);
    return eSUCCESS;
}
