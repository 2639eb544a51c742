#include "video/VideoMisc.h"

#include "board/FPGA.h"
#include "util/SysPrint.h"
#include "util/Truncate.h"
#include "video/VideoFormatsMgr.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

bool LineFrequencyMatches(const MeasuredTiming& measured, const MeasuredTiming& reference, eMatchTolerance tolerance)
{
    const uint64_t allowed = uint64_t{measured.hFreq} * ToInt(tolerance) / 10000;
    return LineFrequencyDistance(measured, reference) < allowed;
}

bool HasFullHDPicture(const VideoFormat& format)
{
    const int width = format.FormatGetHorActivePixels();
    const int height = format.FormatGetVertActiveLines();
    return (width == 1920 || width == 2048) && (height == 1080 || height == 1200);
}

struct ProgressiveEquivalent {
    std::string_view interlaced;
    const char* progressive;
    const char* note;
};

constexpr ProgressiveEquivalent kProgressiveEquivalents[] = {
    {"NTSC (480i)", "720x487p", "NTSC (480i) uses progressive 720x487p"},
    {"PAL (576i)", "720x576p", "PAL (576i) uses progressive 720x576p"},
    {"1920x1080i @50", "1920x1080p @50", "1080i@50 uses progressive 1080p  @50 format"},
    {"1920x1080i @59.94", "1920x1080p @59.94", "1080i@59.94 uses progressive 1080p  @59.94 format"},
    {"1920x1080i @60", "1920x1080p @60", "1080i@60 uses progressive 1080p  @60 format"},
};

int Rounded(float value)
{
    return Truncate<uint16_t>(value + 0.5);
}

float AspectRatioOf(int width, int height)
{
    return static_cast<float>(width) / static_cast<float>(height);
}

} // namespace

bool vidinMatchInterlacedFlag(char measured, char reference)
{
    return measured == reference || (measured == kScanInterlaced && reference == kScanSegmented);
}

bool vidinMatchTiming(const MeasuredTiming& measured, const MeasuredTiming& reference, tag_eConnectorType connector,
                      eMatchTolerance tolerance)
{
    if (MeasuresTotalPixels(connector) && measured.hTotal != reference.hTotal)
        return false;
    if (!vidinMatchInterlacedFlag(measured.scan, reference.scan))
        return false;
    if (measured.vTotal != reference.vTotal) {
        printf("VTotal mismatch: read: (%d) expected: (%d) \n", measured.vTotal, reference.vTotal);
        return false;
    }
    if (!LineFrequencyMatches(measured, reference, tolerance)) {
        printf("HFreq mismatch, exceeds max difference (Meas %u, Comp %u\n", measured.hFreq, reference.hFreq);
        return false;
    }
    return true;
}

bool vidinMatchTiming(const MeasuredTiming& measured, const MeasuredTiming& reference, eMatchTolerance tolerance)
{
    return vidinMatchInterlacedFlag(measured.scan, reference.scan) && measured.vTotal == reference.vTotal &&
           LineFrequencyMatches(measured, reference, tolerance);
}

bool vidinMatchBestGuessTimingVTotalOnly(const MeasuredTiming& measured, const MeasuredTiming& reference, float tolV)
{
    const auto distance = static_cast<float>(std::abs(measured.vTotal - reference.vTotal));
    return vidinMatchInterlacedFlag(measured.scan, reference.scan) &&
           distance <= static_cast<float>(measured.vTotal) * tolV;
}

bool vidinMatchBestGuessTiming(const MeasuredTiming& measured, const MeasuredTiming& reference, float tolV, float tolH)
{
    const auto distance = static_cast<float>(LineFrequencyDistance(measured, reference));
    return vidinMatchBestGuessTimingVTotalOnly(measured, reference, tolV) &&
           distance <= static_cast<float>(measured.hFreq) * tolH;
}

int vidinBestGuess(tag_eConnectorType connector, const MeasuredTiming& measured, std::string& name)
{
    const std::optional<FormatGuess> guess = GetVideoFormatMgr()->BestGuessToFormatTolerance(connector, measured);
    if (!guess)
        return eERR_VIDSIG_UNKNOWN;
    name = guess->name;
    return guess->exact ? kGuessExact : kGuessApproximate;
}

double vidinCalcFrameRate(int vTotal, uint32_t hFreq, char scan)
{
    const double frameRate = static_cast<double>(hFreq) / std::max(vTotal, 1);
    return scan == kScanInterlaced ? 2 * frameRate : frameRate;
}

bool FormatIsNTSC(int hActive, int vActive, int vTotal, char scan)
{
    return hActive == 720 && (vActive == 486 || vActive == 487) && vTotal == 525 && scan == kScanInterlaced;
}

bool FormatIsNTSC(const VideoFormat& format)
{
    return FormatIsNTSC(format.FormatGetHorActivePixels(), format.FormatGetVertActiveLines(),
                        format.FormatGetVertTotalLines(), format.FormatGetInterlaced());
}

bool FormatIsPAL(int hActive, int vActive, int vTotal, char scan)
{
    return hActive == 720 && (vActive == 575 || vActive == 576) && vTotal == 625 && scan == kScanInterlaced;
}

bool FormatIsPAL(const VideoFormat& format)
{
    return FormatIsPAL(format.FormatGetHorActivePixels(), format.FormatGetVertActiveLines(),
                       format.FormatGetVertTotalLines(), format.FormatGetInterlaced());
}

bool Format_is_NTSC_or_PAL(const VideoFormat& format)
{
    return FormatIsNTSC(format) || FormatIsPAL(format);
}

bool Format_is_HDLowRes(const VideoFormat& format)
{
    const int lines = format.FormatGetVertTotalLines();
    if (format.FormatGetHorActivePixels() == 1280 && format.FormatGetVertActiveLines() == 720)
        return lines == 750 && format.FormatGetPixelClock() < 74.3;

    const float rate = format.FormatGetVertFreq();
    const bool progressive = format.FormatGetInterlaced() == kScanProgressive;
    return HasFullHDPicture(format) && lines == 1125 && (progressive ? rate <= 30 : rate >= 23);
}

bool Format_is_HDHighRes(const VideoFormat& format)
{
    const int lines = format.FormatGetVertTotalLines();
    return HasFullHDPicture(format) && (lines == 1125 || lines == 1238 || lines == 1218) &&
           format.FormatGetInterlaced() == kScanProgressive && format.FormatGetVertFreq() >= 47.95;
}

bool FormatIsSDI(const VideoFormat& format)
{
    return Format_is_NTSC_or_PAL(format) || Format_is_HDLowRes(format) || Format_is_HDHighRes(format);
}

bool FormatIsSDILevelA_LevelBOutput(const VideoFormat& format)
{
    const eVidFNumber number = format.FormatGetVidFNumber();
    return number == eVidFNumber::HD1080p50 || number == eVidFNumber::HD1080p5994 || number == eVidFNumber::HD1080p60;
}

std::string GetProgressiveEquivalent(std::string_view name)
{
    for (const ProgressiveEquivalent& entry : kProgressiveEquivalents) {
        if (entry.interlaced == name) {
            puts(entry.note);
            return entry.progressive;
        }
    }
    std::string unchanged(name);
    printf("Using output format selected %s\n", unchanged.c_str());
    return unchanged;
}

int getProgressiveFormat(int output, char scan, std::string_view name, VideoFormat& format)
{
    const bool interlacedByBoard = GetFPGA()->IsMXR3GBoard() && output == kProgramOutput && scan != kScanProgressive;
    int status = eSUCCESS;
    format = VideoFormat(interlacedByBoard ? GetProgressiveEquivalent(name) : std::string(name), &status);
    return status;
}

FormatRange<int> GetHorTotalPixelsMinMax(const VideoFormat& format)
{
    // The margin of 1 % leaves the line a front porch.
    const FormatRange<int> own = format.FormatGetHorTotalPixelsMinMax();
    const int min = Truncate<uint16_t>(own.min * 1.01);
    if (format.FormatGetHorFreq() == 0) {
        WarningPrintf(kLogGeneral, "HFreq of 0 passed to GetHTotalMinMax\n");
        return {min, own.max};
    }
    const auto samples = static_cast<int>(kMaxSampleClockHz / format.FormatGetHorFreq());
    return {min, std::min(samples & ~1, kMaxSamplesPerLine)};
}

FormatRange<int> GetHorActivePixelsMinMax(const VideoFormat& format)
{
    FormatRange<int> range = format.FormatGetHorActivePixelsMinMax();
    if (range.max < kMaxActiveCount)
        --range.max;
    return range;
}

FormatRange<int> GetHPosMinMax(const VideoFormat& format)
{
    FormatRange<int> range = format.FormatGetHPosMinMax();
    --range.max;
    return range;
}

FormatRange<int> GetVertActiveLinesMinMax(const VideoFormat& format)
{
    return format.FormatGetVertActiveLinesMinMax();
}

FormatRange<int> GetVPosMinMax(const VideoFormat& format)
{
    return format.FormatGetVPosMinMax();
}

int CalcOWinBasedOnInputFillMode(float inAR, const VideoWindow& window, VideoSize area, eInputFillMode mode,
                                 VideoWindow& out)
{
    return mode == eInputFillMode::Native ? CalcOWinBasedOnInputAspectRatio(inAR, window, area, out)
                                          : CalcOWin(window, area, out);
}

int CalcOWinBasedOnInputAspectRatio(float inAR, const VideoWindow& window, VideoSize area, VideoWindow& out)
{
    if (inAR == 0 || window.height == 0) {
        DebugPrintf("Error CalcOWinBasedOnInputAspectRatio: iAR(%f) or oVSize(%d) has a value of zero\n", inAR,
                    window.height);
        return eERR_FAILED;
    }
    // A picture without width or height would leave the processor the window of what it showed before.
    VideoWindow picture = window;
    if (inAR < AspectRatioOf(window.width, window.height))
        picture.width = std::max(Rounded(static_cast<float>(window.height) * inAR), std::min(window.width, 1));
    else
        picture.height = std::max(Rounded(static_cast<float>(window.width) / inAR), std::min(window.height, 1));
    return CalcOWin(picture, area, out);
}

int CalcOWin(const VideoWindow& window, VideoSize area, VideoWindow& out)
{
    out = {window.width, window.height, (area.width - window.width) / 2 + window.x,
           (area.height - window.height) / 2 + window.y};
    return eSUCCESS;
}

VideoWindow CalcCroppedWindow(VideoSize inputActive, VideoSize crop, int hPan, int vPan)
{
    // The part keeps a pixel and a line of the picture, and stays inside it.
    const auto kept = [](int active, int cropped) { return active - std::clamp(cropped, 0, std::max(active - 1, 0)); };
    const auto start = [](int active, int size, int centred) { return std::clamp(centred, 0, active - size); };
    const int width = kept(inputActive.width, crop.width);
    const int height = kept(inputActive.height, crop.height);
    return {.width = static_cast<uint16_t>(width),
            .height = static_cast<uint16_t>(height),
            .x = static_cast<uint16_t>(start(inputActive.width, width, inputActive.width / 2 - width / 2 + hPan)),
            .y = static_cast<uint16_t>(start(inputActive.height, height, inputActive.height / 2 - height / 2 - vPan))};
}

int CalcZoomValuesForIWin(float inAR, float sampleRatio, eInputFillMode mode, VideoSize window, VideoSize inputActive,
                          VideoSize& crop)
{
    crop = {};
    if (mode != eInputFillMode::Zoom)
        return eSUCCESS;
    if (inAR == 0 || window.height == 0 || inputActive.height == 0) {
        DebugPrintf("Error CalcZoomValuesForIWin: iAR(%f), oVSize(%d), or iVact(%d) has a value of zero\n", inAR,
                    window.height, inputActive.height);
        return eERR_FAILED;
    }

    const float windowAR = AspectRatioOf(window.width, window.height);
    if (inAR > windowAR) {
        const int kept = Rounded(static_cast<float>(inputActive.height) * windowAR * sampleRatio);
        crop.width = std::max(inputActive.width - kept, 0);
    } else {
        const int kept = Rounded(static_cast<float>(inputActive.width) / (windowAR * sampleRatio));
        crop.height = std::max(inputActive.height - kept, 0);
    }
    return eSUCCESS;
}

uint16_t SecondsToOutputFrames(float seconds, float frameRate)
{
    if (seconds <= 0.01 || frameRate == 0)
        return 1;
    return Truncate<uint16_t>(seconds * frameRate);
}
