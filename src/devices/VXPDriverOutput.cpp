// The commands for the processor's output: its timing, its layers and their fades.

#include "devices/VXPDriver.h"

#include "common/SysErrors.h"
#include "devices/VXPCodes.h"
#include "util/SysPrint.h"
#include "util/psp_util.h"
#include "video/VideoFormat.h"
#include "video/VideoMisc.h"

#include <cstdio>

using namespace vxp;

namespace {

// kOutputContent writes a run of parameters; its first word says where the run begins.
struct ImageParameters {
    uint16_t select;
    uint16_t window;
    uint16_t border;
};
constexpr ImageParameters kFirstImage{0x0001, 0x0003, 0x0008};
constexpr ImageParameters kSecondImage{0x0029, 0x002B, 0x0030};
constexpr uint16_t kBackgroundParameters = 0x0011;

constexpr const ImageParameters& ParametersOf(int image)
{
    return image == 1 ? kFirstImage : kSecondImage;
}

// The reply to kOutputContentQuery
constexpr uint16_t kImage2OnTop = 1 << 10;
constexpr uint16_t kImage2FromPortA = 1 << 5;
constexpr uint16_t kImage1FromPortB = 1 << 4;

constexpr uint16_t kMaxWindowValue = 2048;
constexpr int kMaxLatency = 4095;
constexpr uint32_t kGenlockReferenceClock = 27'000'000;

constexpr uint16_t kFadeTimeMask = 0x3FF;
constexpr uint16_t kStartFade = 2;
constexpr int kFadePolls = 2000;
constexpr uint16_t kFadePollInterval_us = 10'000;

bool InWindowRange(const char* name, int value, int min)
{
    const bool inRange = value >= min && value <= kMaxWindowValue;
    if (!inRange)
        ErrorPrintf("%s out of range(%d)\n", name, value);
    return inRange;
}

} // namespace

int VXPDriver::SetOutputResolution(const VideoFormat* format)
{
    // The timing is too long for one command: the second word of each says where its part begins.
    constexpr uint16_t kCustomTiming = 0x067F;
    constexpr uint16_t kSecondPart = 14;
    constexpr int kSecondPartTimeoutMs = 200;

    if (!format)
        return eERR_MISSING_OBJECT;

    const uint32_t clock = ClockInHz(format->FormatGetPixelClock());
    const int hfront = format->FormatGetHorFrPorchPixels();
    const int vfront = format->FormatGetVertFrPorchLines();
    const int vtotal = format->FormatGetVertTotalLines();
    const int vactive = format->FormatGetVertActiveLines();

    int result = SendCmdGetACK(
        {kOutputTiming,
         {kCustomTiming, 0, Low(clock), High(clock), format->FormatGetHorTotalPixels(),
          format->FormatGetHorActivePixels(), vtotal, vactive, hfront, hfront + format->FormatGetHorSyncPixels(),
          vfront, vfront + format->FormatGetVertSyncLines(), vactive, vtotal - vactive, 0, 0}});
    const int second = SendCmdGetACK({kOutputTiming, {kCustomTiming, kSecondPart, 0, 0, 0, 0x0020, 0, 0, 0, 0, 0}},
                                     kSecondPartTimeoutMs);
    if (second < 0)
        result = second;
    if (result < 0)
        DebugPrintf(kLogTiming, "SetOutputResolution Error (%d)\r\n", result);
    return result;
}

int VXPDriver::QueryOutputResolutionTiming()
{
    FirstFailure result;
    for (const int part : {0xF001, 0xF005}) {
        VXPFrame reply;
        result.Note(SendCmdGetResp({kOutputTimingQuery, {part}}, reply));
        printf("\r\nRx buff: ");
        for (const uint16_t word : reply.words)
            printf("%x, ", word);
    }
    return result.Status();
}

int VXPDriver::SetOutputWindow(int layer, const VXPWindow& window)
{
    if (layer < 0 || layer >= kVXPLayerCount)
        return eERR_OUT_OF_RANGE;
    const int status = SendCmdGetACK(
        {kOutputContent, {ParametersOf(layer + 1).window, window.hsize, window.vsize, window.hpos, window.vpos}});
    if (status < 0)
        DebugPrintf("SetOutputWindow failed on layersel(%d) with hpos(%d) hsize(%d) vpos(%d) vsize(%d)\n", layer,
                    window.hpos, window.hsize, window.vpos, window.vsize);
    return status;
}

int VXPDriver::SetOutputImageParam(int layer, bool secondImage, tag_eVXPImageSelect select, const VXPWindow& window)
{
    constexpr uint16_t kOpaque = 0x00FF;

    if (layer < 0 || layer >= kVXPLayerCount || !InWindowRange("HActive", window.hsize, 1) ||
        !InWindowRange("VActive", window.vsize, 1) || !InWindowRange("HPos", window.hpos, 0) ||
        !InWindowRange("VPos", window.vpos, 0))
        return eERR_OUT_OF_RANGE;
    const ImageParameters& image = secondImage ? kSecondImage : kFirstImage;
    return SendCmdGetACK(
        {kOutputContent,
         {image.select, ToInt(select), layer, window.hsize, window.vsize, window.hpos, window.vpos, kOpaque, 0}});
}

int VXPDriver::SetImageSelect(int image, tag_eVXPImageSelect select)
{
    return SendCmdGetACK({kOutputContent, {ParametersOf(image).select, ToInt(select)}});
}

int VXPDriver::SetImageBorder(int image, eMode mode, uint8_t size, const VXPTriple& color)
{
    return SendCmdGetACK(
        {kOutputContent, {ParametersOf(image).border, ToInt(mode), color[0], color[1], color[2], size}});
}

int VXPDriver::QueryOutputImageContent()
{
    VXPFrame reply;
    if (const int status = SendCmdGetResp({kOutputContentQuery, {0}}, reply); status < 0)
        return status;
    const uint16_t content = reply[1];
    printf("\r\nOutputImageContent value: %x\n", content);
    printf("Image2 Priority: %s\n", content & kImage2OnTop ? "Image2 on top of Image1" : "Image2 below Image1");
    printf("Image2 Source: %s\n", content & kImage2FromPortA ? "Port A" : "Port B");
    printf("Image1 Source: %s\n", content & kImage1FromPortB ? "Port B" : "Port A");
    return eSUCCESS;
}

int VXPDriver::SetBackground(uint8_t red, uint8_t green, uint8_t blue)
{
    return SendCmdGetACK({kOutputContent, {kBackgroundParameters, red, green, blue}});
}

/// An engineering test: the text and its place are fixed, whatever the arguments.
int VXPDriver::SetTextString(int layer, int hpos, int vpos, int index)
{
    printf("SetTextString for layer %d  index %d hpos %d vpos %d\n", layer, index, hpos, vpos);
    return SendCmdGetACK({kTextString, {100, 100, 100, 20, 0x7F00, 0xFF00, 0x7F00, 0, 0, 0x0080, 0}});
}

int VXPDriver::SendGenlockCmd(const VideoFormat* format, tag_eVXPLockType lock, tag_eVXPReferenceTiming reference)
{
    const bool locked = lock > tag_eVXPLockType::FreeRun;
    const bool fixedClock = lock == tag_eVXPLockType::Reference || lock == tag_eVXPLockType::AltReference;
    const uint32_t formatClock = format ? ClockInHz(format->FormatGetPixelClock()) : 0;
    const uint32_t clock = fixedClock ? kGenlockReferenceClock : formatClock;
    return SendCmdGetACK({kGenlock,
                          {locked ? ToInt(lock) : 0, locked ? ToInt(reference) : 0, 0, 0, 0, locked && !fixedClock,
                           Low(clock), High(clock)}});
}

int VXPDriver::SendLowLatencyCmd(char scan, uint16_t outVTotal, uint16_t outVActive)
{
    constexpr int kMarginLines = 100;

    if (scan != kScanProgressive && scan != kScanInterlaced && scan != kScanSegmented) {
        DebugPrintf("SendLowLatencyCmd: cInputInterlaced out of bounds\n");
        return eERR_OUT_OF_RANGE;
    }
    if (outVTotal < outVActive) {
        DebugPrintf("SendLowLatencyCmd: OutVTotal %d < OutVActive %d!\n", outVTotal, outVActive);
        return eERR_OUT_OF_RANGE;
    }

    const int frameLines = scan == kScanProgressive ? outVTotal : 2 * outVTotal;
    auto latency = static_cast<uint16_t>(frameLines - outVActive + kMarginLines);
    if (scan != kScanProgressive)
        latency = static_cast<uint16_t>((frameLines - latency) / 9);
    if (latency > kMaxLatency) {
        DebugPrintf("SendLowLatencyCmd: Latency %d out of bounds\r\n", latency);
        return eERR_OUT_OF_RANGE;
    }

    const int status = SendCmdGetACK({kLowLatency, {latency}});
    if (status < 0)
        DebugPrintf("SendLowLatencyCmd %d failed %d\r\n", latency, status);
    return status;
}

int VXPDriver::SetMemoryBitDepth(tag_eMemoryBitDepth depth)
{
    constexpr uint32_t kMemoryControl = 0x003C;
    constexpr uint16_t k8Bits = 0x8170;
    constexpr uint16_t k10Bits = 0x8100;

    const bool narrow = depth == tag_eMemoryBitDepth::Bits8;
    if (!narrow && depth != tag_eMemoryBitDepth::Bits10)
        return eERR_OUT_OF_RANGE;
    DebugPrintf("Set to %dbit\r\n", narrow ? 8 : 10);
    return SendCmdGetACK({kMemoryBitDepth, {Low(kMemoryControl), High(kMemoryControl), narrow ? k8Bits : k10Bits}});
}

int VXPDriver::SetUpFade(int layer, FadeDirection direction, uint16_t time)
{
    return SendCmdGetACK({kFadeSetup, {(layer & 7) << 8 | ToInt(direction), time & kFadeTimeMask, 0, 0, 0, 0}});
}

int VXPDriver::StartFades(std::initializer_list<int> layers)
{
    // The third layer is that of the on-screen text.
    std::array<uint16_t, 3> actions{};
    for (const int layer : layers) {
        if (layer >= 0 && layer < static_cast<int>(actions.size()))
            actions[layer] = kStartFade;
    }
    return SendCmdGetACK({kFadeStart, actions});
}

int VXPDriver::WaitForFades(std::initializer_list<int> layers, const char* name)
{
    for (int poll = 0; poll < kFadePolls; ++poll) {
        TimeDelay_us(kFadePollInterval_us);
        FirstFailure result;
        bool fading = false;
        for (const int layer : layers) {
            VXPFrame reply;
            result.Note(SendCmdGetResp({kFadeQuery, {layer}}, reply));
            fading = fading || reply[2] != 0;
        }
        if (!fading || result.Status() < 0)
            return result.Status();
    }
    DebugPrintf("Timeout waiting for %s\n", name);
    return eERR_TIMEOUT;
}

int VXPDriver::Fade(int layer, FadeDirection direction, uint16_t time)
{
    const int first = layer == kVXPBothLayers ? 0 : layer;
    const int last = layer == kVXPBothLayers ? 1 : layer;

    FirstFailure result;
    for (int each = first; each <= last && each < kVXPLayerCount; ++each)
        result.Note(SetUpFade(each, direction, time));
    result.Note(StartFades({first, last}));
    result.Note(WaitForFades({first}, direction == FadeDirection::Down ? "fade down" : "fade up"));
    return result.Status();
}

int VXPDriver::TransitionDown(int layer, uint16_t time)
{
    return Fade(layer, FadeDirection::Down, time);
}

int VXPDriver::TransitionUp(int layer, uint16_t time)
{
    return Fade(layer, FadeDirection::Up, time);
}

int VXPDriver::Transition(int layerDown, int layerUp, uint16_t time)
{
    FirstFailure result;
    result.Note(SetUpFade(layerDown, FadeDirection::Down, time));
    result.Note(SetUpFade(layerUp, FadeDirection::Up, time));
    result.Note(StartFades({layerDown, layerUp}));
    result.Note(WaitForFades({layerDown, layerUp}, "fade"));
    return result.Status();
}

int VXPDriver::TransitionSameOWin(int layerDown, int layerUp, uint16_t time)
{
    // Layer 1 cuts while layer 0 covers it.
    FirstFailure result;
    if (layerDown == 0) {
        result.Note(TransitionUp(1, kCut));
        result.Note(TransitionDown(0, time));
    } else if (layerUp == 0) {
        result.Note(TransitionUp(0, time));
        result.Note(TransitionDown(1, kCut));
    } else {
        DebugPrintf("ERROR layerdown %d, layerup %d\n", layerDown, layerUp);
    }
    return result.Status();
}
