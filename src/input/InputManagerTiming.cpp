// Whether the source on a destination is still the one that is set up there.

#include "input/InputManager.h"

#include "board/FPGA.h"
#include "common/SysErrors.h"
#include "devices/Decoder.h"
#include "input/Input.h"
#include "inputvideo/InputSettingsIF.h"
#include "inputvideo/Measurement.h"
#include "inputvideo/ResourceManager.h"
#include "platform/Clock.h"
#include "settings/SystemSetting.h"
#include "util/Restart.h"
#include "util/SysPrint.h"
#include "video/VideoMisc.h"

namespace {

// These types are judged by measuring the signal in NeedToAcquire. The others are judged by asking
// the decoder, if they are decoder types at all.
bool IsMeasuredType(eInputTypes type)
{
    return type == eInputTypes::RGB || type == eInputTypes::SDI || type == eInputTypes::DVI;
}

/// A decoder that the bus keeps from answering tells nothing of its source: the next pass looks again.
bool DecoderSeesAnotherSource(const Input& input, eInputTypes type, eDest_tag dest)
{
    // The checks run in order: bus error, lost lock, wrong decoder type, then the detected
    // standard. A bus error counts as "same source", so it never starts an acquisition.
    Decoder* decoder = GetResourceManager()->GetDecoder(input.GetInputNum(), dest);
    bool lostLock = false;
    if (decoder->LostLock(lostLock) < 0)
        return false;
    if (lostLock || !input.MatchDecoderType(type, dest))
        return true;

    // SECAM (eERR_FAILED), which no input's format names, is another source.
    std::string standard;
    if (const int status = decoder->GetDetectedFormat(standard); status < 0 && status != eERR_FAILED)
        return false;
    return standard != input.GetIRes(dest);
}

} // namespace

// The global gate, which InputMonitor reads on each pass and again under the command lock.
// Executive mode opens it even when the auto-acquire mode is AllOff.
bool InputManager::NeedToCheckTiming() const
{
    const SystemSetting* settings = GetSystemSettings();
    return m_monitorEnabled && !m_factoryReset && !RestartPromised() &&
           (settings->GetAutoAcquireMode() != eAutoAcquireMode::AllOff || settings->IsExecutiveMode());
}

// The gate for one input, asked after NeedToCheckTiming. Executive mode overrides the input's own
// switch here too, so both gates open together.
bool InputManager::MayAcquire(const Input& input)
{
    return input.IsAutoAcquireEnabled() || GetSystemSettings()->IsExecutiveMode();
}

// Tests go from cheap to slow. An unknown input or a missing sync gives false, and a sync on a
// destination without valid video gives true without measuring.
bool InputManager::NeedToAcquire(int input, eDest_tag dest)
{
    const Input* source = GetInput(input);
    if (!source || !GetFPGA()->SyncDetected(input, dest))
        return false;
    if (!source->GetValidVideo(dest))
        return true;

    const eInputTypes type = GetInputSettingsIF()->GetType(dest);
    if (IsMeasuredType(type)) {
        MeasuredTiming measured;
        MeasureDest(dest, measured);
        // A horizontal frequency of 0 means that nothing was measured, so it is no sign of another
        // source. Otherwise one good match in the retries below is enough to keep the present
        // set-up.
        return measured.hFreq != 0 && !MeasuredTimingMatchesFileTiming(input, dest);
    }
    return IsDecoderType(type) && DecoderSeesAnotherSource(*source, type, dest);
}

MeasuredTiming InputManager::GetExpectedTiming(int input, eDest_tag dest) const
{
    return MeasuredTiming::Of(*GetInput(input)->GetDestVideoFormat(dest));
}

// A single match ends the loop, so a passing disturbance does not count as a new source. A real
// mismatch costs ten measurements and ten sleeps of 10 ms, at least 100 ms in the caller's thread.
bool InputManager::MeasuredTimingMatchesFileTiming(int input, eDest_tag dest)
{
    constexpr int kTries = 10;
    // GetExpectedTiming dereferences the input without a check, so the number has to be tested
    // first.
    if (!IsInputNumber(input))
        return false;

    const MeasuredTiming expected = GetExpectedTiming(input, dest);
    MeasuredTiming measured;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        MeasureDest(dest, measured);
        if (vidinMatchTiming(measured, expected, eMatchTolerance::Wide))
            return true;
        Sleep(10ms);
    }

    DebugPrintf(kLogSwitching, "MeasuredTimingMatchesFileTiming: File vs. Measured mismatch for dest (%d)\n",
                ToInt(dest));
    DebugPrintf(kLogSwitching, "Expected: htot(%d) hfreq(%u) vtotal(%d) interlaced(%c) format(%s)\n", expected.hTotal,
                static_cast<unsigned>(expected.hFreq), expected.vTotal, expected.scan,
                GetInput(input)->GetIRes(dest).c_str());
    DebugPrintf(kLogSwitching, "Measured: htot(%d) hfreq(%u) vtotal(%d) interlaced(%c)\n", measured.hTotal,
                static_cast<unsigned>(measured.hFreq), measured.vTotal, measured.scan);
    return false;
}

bool InputManager::MeasuredTimingMatchesFileTimingAndType(int input, eDest_tag dest)
{
    const Input* source = GetInput(input);
    const eInputTypes type = GetInputSettingsIF()->GetType(dest);
    // Measured types need no decoder check. For the rest the type is tested first, so a wrong one
    // returns without the slow measuring.
    const bool typeMatches = IsMeasuredType(type) || (source && source->MatchDecoderType(type, dest));
    return typeMatches && MeasuredTimingMatchesFileTiming(input, dest);
}
