// The search for the sampling clock and phase of an analog source.

#include "inputvideo/InputVideo.h"

#include "board/FPGA.h"
#include "devices/AD9984.h"
#include "input/Input.h"
#include "inputvideo/ImplementorSupport.h"
#include "util/SysPrint.h"
#include "video/VideoMisc.h"

#include <cstdlib>
#include <optional>

namespace {

// Widest gap between measured and wanted width that the search starts from. With kMaxSearchSteps
// it bounds how long a search can last.
constexpr int kBallparkPixels = 10;
constexpr int kMaxSearchSteps = 20;

std::optional<int> MeasureWidth(eDest_tag dest)
{
    int width = 0;
    // A negative status becomes nullopt, so that a failed measurement is never taken for a width
    // of 0.
    if (GetFPGA()->GetMeasuredHActive(dest, &width) < 0)
        return std::nullopt;
    return width;
}

bool IsWithin(std::optional<int> width, int target, int tolerance)
{
    return width && std::abs(*width - target) <= tolerance;
}

/// Steps the ADC's samples per line, in one direction only, until the picture is `target` samples wide give or take
/// one.
std::optional<int> SearchTotal(AD9984& adc, eDest_tag dest, uint32_t lineFrequency, int total, int target)
{
    adc.SetClockGeneration(lineFrequency, static_cast<uint16_t>(total));
    std::optional<int> width = MeasureWidth(dest);
    // A first reading that is far off gets one second chance. A failed first reading gets none and
    // ends the search below.
    if (width && !IsWithin(width, target, kBallparkPixels))
        width = MeasureWidth(dest);
    if (!width || !IsWithin(width, target, kBallparkPixels)) {
        WarningPrintf(kLogAutoConfig, "Measured hactive out of the ballpark, cannot auto-config\n");
        return std::nullopt;
    }

    // The direction is fixed from the first accepted width. Too wide a picture means too many
    // samples per line, so the total goes down.
    const bool lowering = *width > target;
    for (int step = 0; !IsWithin(width, target, 1); ++step) {
        const bool atLimit = lowering ? total <= target : total > kMaxSamplesPerLine;
        // The search gives up when a reading fails, when the width has jumped past the target, at
        // the limit of the total, or after 20 steps. With target 1280 while lowering, a jump from
        // 1282 to 1278 ends it, but 1279 would pass.
        if (!width || (*width > target) != lowering || atLimit || step == kMaxSearchSteps) {
            WarningPrintf(kLogAutoConfig, "Failed to match hactive in auto config\n");
            return std::nullopt;
        }
        if (lowering)
            DebugPrintf(kLogAutoConfig, "Speed up ADC clock, measured hactive(%d) target hactive(%d)\n", *width,
                        target);
        total += lowering ? -1 : 1;
        adc.SetClockGeneration(lineFrequency, static_cast<uint16_t>(total));
        width = MeasureWidth(dest);
    }
    return total;
}

} // namespace

// Settles the clock first and then the phase, as the phases are judged by a width that needs the
// right clock. On failure `htotal` keeps its old value, while `phase` is already 0.
int InputVideo::AutoConfig(int& htotal, int& phase, eDest_tag dest)
{
    phase = 0;
    AD9984* adc = BookedADC(this, dest);
    if (!adc)
        return eERR_FAILED;

    const int target = m_Input->GetHActive(dest);
    SetPhaseOffset(phase, dest);
    const std::optional<int> total = SearchTotal(*adc, dest, m_Input->GetHFreq(dest), m_Input->GetHTotal(dest), target);
    if (!total)
        return eERR_FAILED;

    PhaseSweep sweep;
    for (int i = 0; i < kPhaseCount; ++i) {
        SetPhaseOffset(kFirstPhase + i, dest);
        // A phase that cannot be measured is skipped, and the sweep goes on.
        if (const std::optional<int> width = MeasureWidth(dest))
            sweep[i] = {.valid = true, .width = static_cast<uint16_t>(*width)};
    }
    phase = BestGuessPhase(sweep, target);
    DebugPrintf(kLogAutoConfig, "Phase best guessed at (%d)\n", phase);
    SetPhaseOffset(phase, dest);
    htotal = *total;
    return eSUCCESS;
}

int InputVideo::BestGuessPhase(const PhaseSweep& sweep, int hactive)
{
    int phase = 0;
    int longest = 1; // a lone good phase is luck
    int run = 0;
    for (int i = 0; i < kPhaseCount; ++i) {
        run = sweep[i].valid && sweep[i].width == hactive ? run + 1 : 0;
        // Only a longer run replaces the best, so the first of two equal runs wins. Without two
        // good neighbours the result stays 0.
        if (run > longest) {
            longest = run;
            const int start = i + 1 - run;
            // Aims for the middle of the run, away from its edges. Good slots 4 to 8 give run 5
            // and start 4, hence slot 6; slots 4 to 7 also give 6.
            phase = kFirstPhase + start + run / 2;
        }
    }
    return phase;
}
