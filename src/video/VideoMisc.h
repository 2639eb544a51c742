#pragma once

// Arithmetic around formats: matching measurements, classes of formats, the commands' limits, windows, frame counts.

#include "common/SysErrors.h"
#include "common/VideoTypes.h"
#include "video/VideoFormatsStd.h"

#include <string>
#include <string_view>

// ---- Matching a measurement

/// How far the line frequency may be off, in parts per 10000.
enum class eMatchTolerance { Narrow = 34, Wide = 100 };

/// Only a digital signal brings its pixel clock along.
constexpr bool MeasuresTotalPixels(tag_eConnectorType connector)
{
    return connector == tag_eConnectorType::DVI || connector == tag_eConnectorType::SDI;
}

constexpr uint32_t LineFrequencyDistance(const MeasuredTiming& a, const MeasuredTiming& b)
{
    return a.hFreq > b.hFreq ? a.hFreq - b.hFreq : b.hFreq - a.hFreq;
}

/// A measurement cannot tell segmented frames from interlace, so 'I' fits both.
bool vidinMatchInterlacedFlag(char measured, char reference);

/// Digital connectors also need equal total pixels. Prints why the lines or the frequency do not match.
bool vidinMatchTiming(const MeasuredTiming& measured, const MeasuredTiming& reference, tag_eConnectorType connector,
                      eMatchTolerance tolerance);

/// The same without total pixels and without messages.
bool vidinMatchTiming(const MeasuredTiming& measured, const MeasuredTiming& reference, eMatchTolerance tolerance);

// The tolerances are fractions of the measured values.
bool vidinMatchBestGuessTimingVTotalOnly(const MeasuredTiming& measured, const MeasuredTiming& reference, float tolV);
bool vidinMatchBestGuessTiming(const MeasuredTiming& measured, const MeasuredTiming& reference, float tolV, float tolH);

constexpr int kGuessExact = 12;
constexpr int kGuessApproximate = 13;

/// Names the standard format of a measurement. One of the two above, or eERR_VIDSIG_UNKNOWN with `name` unchanged.
int vidinBestGuess(tag_eConnectorType connector, const MeasuredTiming& measured, std::string& name);

/// The rate that status reports show: the field rate of an interlaced signal, else the frame rate.
double vidinCalcFrameRate(int vTotal, uint32_t hFreq, char scan);

// ---- Classes of formats

bool FormatIsNTSC(int hActive, int vActive, int vTotal, char scan);
bool FormatIsNTSC(const VideoFormat& format);
bool FormatIsPAL(int hActive, int vActive, int vTotal, char scan);
bool FormatIsPAL(const VideoFormat& format);
bool Format_is_NTSC_or_PAL(const VideoFormat& format);
bool Format_is_HDLowRes(const VideoFormat& format);
bool Format_is_HDHighRes(const VideoFormat& format);
bool FormatIsSDI(const VideoFormat& format); ///< an SDI output can carry it
bool FormatIsSDILevelA_LevelBOutput(const VideoFormat& format);

/// The format that the video processor runs when the 3G board interlaces its picture; other names come back as they
/// are.
std::string GetProgressiveEquivalent(std::string_view name);

/// The format that an output really runs when `name`, of that scan type, is selected. On failure it is the empty
/// record.
int getProgressiveFormat(int output, char scan, std::string_view name, VideoFormat& format);

// ---- The limits that the input commands report

/// The fastest that the video processor takes samples from an ADC, in Hz.
constexpr uint32_t kMaxSampleClockHz = 165'000'000;
constexpr int kMaxSamplesPerLine = 4095; ///< the ADC's clock divider has 12 bits
constexpr int kMaxActiveCount = 2048;    ///< pixels or lines

FormatRange<int> GetHorTotalPixelsMinMax(const VideoFormat& format);
FormatRange<int> GetHorActivePixelsMinMax(const VideoFormat& format);
FormatRange<int> GetHPosMinMax(const VideoFormat& format);
FormatRange<int> GetVertActiveLinesMinMax(const VideoFormat& format);
FormatRange<int> GetVPosMinMax(const VideoFormat& format);

// ---- Windows

/// The narrowest and the widest pictures that still have a pixel and a line in the largest raster. Only an aspect ratio
/// in this range can be shown.
constexpr float kNarrowestAspectRatio = 1.0F / kMaxActiveCount;
constexpr float kWidestAspectRatio = kMaxActiveCount;

constexpr bool IsShowableAspectRatio(float aspect)
{
    return aspect >= kNarrowestAspectRatio && aspect <= kWidestAspectRatio;
}

struct VideoSize {
    int width = 0;
    int height = 0;

    bool operator==(const VideoSize&) const = default;
};

struct VideoWindow {
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;

    bool operator==(const VideoWindow&) const = default;
};

// Where a picture goes that is to fit into `window`, whose x and y count from the position that centres it in `area`.
// The result's x and y count from the area's top left corner, and it keeps a pixel and a line of a window that has
// them. 0, or eERR_FAILED with `out` unchanged.
int CalcOWinBasedOnInputFillMode(float inAR, const VideoWindow& window, VideoSize area, eInputFillMode mode,
                                 VideoWindow& out);
int CalcOWinBasedOnInputAspectRatio(float inAR, const VideoWindow& window, VideoSize area, VideoWindow& out);
int CalcOWin(const VideoWindow& window, VideoSize area, VideoWindow& out);

/// The part of an input's picture that its crop and pan leave. A crop is the total for both sides. A positive pan moves
/// the part right or up. A crop or a pan that would leave the picture goes only as far as its edge.
VideoWindow CalcCroppedWindow(VideoSize inputActive, VideoSize crop, int hPan, int vPan);

/// How many pixels and lines to cut from an input, in all, so that it fills the window; none unless the mode is Zoom.
/// `sampleRatio` is the input's horizontal oversampling. 0 or eERR_FAILED.
int CalcZoomValuesForIWin(float inAR, float sampleRatio, eInputFillMode mode, VideoSize window, VideoSize inputActive,
                          VideoSize& crop);

// ---- Transitions

/// A fade of one frame.
constexpr uint16_t kCut = 1;

/// Whole frames, so possibly 0, which the FPGA's transitions take as 1. Up to 0.01 s, or without a rate, it is 1.
uint16_t SecondsToOutputFrames(float seconds, float frameRate);
