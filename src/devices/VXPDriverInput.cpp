// The commands for the processor's input ports.

#include "devices/VXPDriver.h"

#include "common/SysErrors.h"
#include "devices/VXPCodes.h"
#include "platform/Clock.h"
#include "util/SysPrint.h"
#include "util/Truncate.h"
#include "util/psp_util.h"
#include "video/VideoFormat.h"

#include <algorithm>
#include <cstdio>

using namespace vxp;

namespace {

// Builds the commands that set up, query and measure the processor's two input ports. Each method
// checks or masks its values, packs them into the parameter words and hands the frame to SetOnPort
// or QueryPort, which add the port in bit 15 of the first word; the resolution index alone is sent
// without a port. First parameters must therefore stay below 0x8000. Automatic centring and pixel
// measurement take several exchanges and sleep in between, while the caller holds the command
// lock.
constexpr uint16_t kMaxNoiseReduction = 63;
constexpr uint16_t kMaxDetail = 255;
constexpr uint16_t kMaxBlackLevel = 1023;
constexpr uint8_t kMaxDeinterlacerLevel = 15;
constexpr uint8_t kResolutionIndexCount = 125;

// The flags of an input timing
constexpr uint16_t kComputerFormat = 1 << 5;
constexpr uint16_t kProgressive = 1 << 3;
constexpr uint16_t kSegmentedFrame = 1 << 2;

/// Periods are counted in ticks of this clock.
constexpr double kTicksPerSecond = 100e6;

// The progress of automatic centring
constexpr uint16_t kCenteringDone = 0;
constexpr uint16_t kCenteringFailed = 2;
// With the 200 ms pause after each poll, centring holds the caller for about 4 seconds at most,
// plus the time of the exchanges.
constexpr int kCenteringPolls = 20;

/// A count of lines, for the first field and the second. A progressive frame has them all in the first.
struct FieldLines {
    // An odd line goes to the second field: 525 interlaced lines become 262 and 263, while 750
    // progressive ones become 750 and 0.
    FieldLines(int lines, bool progressive)
    {
        const auto count = static_cast<uint16_t>(lines);
        first = progressive ? count : count / 2;
        second = count - first;
    }

    int first;
    int second;
};

bool WithinLimit(const char* name, int value, int limit)
{
    // Only the upper end needs a check, as the callers pass unsigned values.
    if (value > limit)
        ErrorPrintf("VXP: %s %d > max %d\n", name, value, limit);
    return value <= limit;
}

} // namespace

int VXPDriver::SetInputPort(int port, const VXPInputPort& setup)
{
    if (setup.sampleFormat > eSampleFormat::Component)
        return eERR_OUT_OF_RANGE;
    // The fields fill bits 14 to 0 and leave bit 15 to the port. With `bits14to10` 3, `bits7to6`
    // 2, `bit5` set and the rest zero, the word is 0x0C00 | 0x80 | 0x20 = 0x0CA0. Fields that are
    // too wide are cut, except the sample format, which is refused above.
    const int word = (setup.bits14to10 & 0x1F) << 10 | ToInt(setup.sampleFormat) << 8 | (setup.bits7to6 & 3) << 6 |
                     setup.bit5 << 5 | (ToInt(setup.syncMode) & 3) << 3 | (ToInt(setup.map) & 7);
    return SetOnPort(port, {kInputPort, {word}});
}

int VXPDriver::SetInputColorMatrix(int port, tag_eCSCMatrixSelect select, const VXPColorMatrix& coefficients)
{
    if (select > tag_eCSCMatrixSelect::Custom)
        return eERR_OUT_OF_RANGE;
    // The selection takes the first word, the one that also carries the port, so the coefficients
    // follow from the second on and keep all their bits.
    std::array<uint16_t, 1 + std::tuple_size_v<VXPColorMatrix>> parameters{static_cast<uint16_t>(select)};
    std::copy(coefficients.begin(), coefficients.end(), parameters.begin() + 1);
    return SetOnPort(port, {kColorMatrix, parameters});
}

int VXPDriver::SetInputBlackRemoval(int port, const VXPTriple& levels)
{
    // One level above 1023 refuses all three, so the port never gets a part of them.
    if (*std::max_element(levels.begin(), levels.end()) > kMaxBlackLevel)
        return eERR_OUT_OF_RANGE;
    return SetOnPort(port, {kBlackRemoval, levels});
}

int VXPDriver::SetInputPictureLevel(int port, const VXPTriple& gains, const VXPTriple& offsets, const VXPTriple& limits)
{
    // `gains[0]` shares its word with the port bit and must be below 0x8000; nothing here checks
    // or cuts it.
    return SetOnPort(
        port, {kPictureLevel,
               {gains[0], gains[1], gains[2], offsets[0], offsets[1], offsets[2], limits[0], limits[1], limits[2]}});
}

// The levels in the reply are dropped; the status tells only whether the exchange worked.
int VXPDriver::QueryInputPictureLevel(int port)
{
    VXPFrame reply;
    return QueryPort(port, {kPictureLevelQuery, {0}}, reply);
}

int VXPDriver::SetInputAutoConfig(int port, const VXPAutoConfig& config)
{
    // Bit 0 stays 0 and bit 15 is left to the port. `bit14` set and `bits7to5` at 5 give 0x4000 |
    // 0xA0 = 0x40A0.
    const int word = config.bit14 << 14 | (config.bits13to12 & 3) << 12 | config.bit11 << 11 | config.bit10 << 10 |
                     config.bit9 << 9 | config.bit8 << 8 | (config.bits7to5 & 7) << 5 | (config.bits4to3 & 3) << 3 |
                     (config.bits2to1 & 3) << 1;
    return SetOnPort(port, {kAutoConfig, {word}});
}

int VXPDriver::SetInputResolutionIndex(uint8_t index)
{
    // Valid indexes are 0 to 124.
    if (index >= kResolutionIndexCount)
        return eERR_OUT_OF_RANGE;
    DebugPrintf("VXP: SetInputResolutionIndex Index %d\r\n", index);
    return SendCmdGetACK({kResolutionIndex, {index}});
}

int VXPDriver::SetInputResolutionTiming(int port, const VideoFormat& format)
{
    const char scan = format.FormatGetInterlaced();
    const bool progressive = scan == kScanProgressive;
    // A segmented format gets its own flag but not the progressive one, and from here on is
    // handled in two fields like an interlaced one.
    const int flags = (format.IsComputerFormat() ? kComputerFormat : 0) | (progressive ? kProgressive : 0) |
                      (scan == kScanSegmented ? kSegmentedFrame : 0);
    if (!progressive)
        TimeDelay_ms(20);

    // For formats in two fields the vertical frequency counts fields, so a frame lasts two of its
    // periods. At 50 Hz that is 4,000,000 ticks, sent as 0x0900 and 0x003D; a progressive frame at
    // 50 Hz has 2,000,000.
    const int fieldsPerFrame = progressive ? 1 : 2;
    const auto framePeriod = Truncate<uint32_t>(fieldsPerFrame * kTicksPerSecond / format.FormatGetVertFreq());
    // 31,250 Hz gives 3200 ticks. Only the low word is sent, which is enough for line rates above
    // about 1526 Hz. Neither frequency may be zero.
    const auto linePeriod = Truncate<uint32_t>(kTicksPerSecond / format.FormatGetHorFreq());
    const uint32_t clock = ClockInHz(format.FormatGetPixelClock());

    const int htotal = format.FormatGetHorTotalPixels();
    const int hactive = format.FormatGetHorActivePixels();
    const int hstart = format.FormatGetHorPositionPixels();
    const int vtotal = format.FormatGetVertTotalLines();
    const FieldLines vactive(format.FormatGetVertActiveLines(), progressive);
    const FieldLines vstart(format.FormatGetVertPositionLines(), progressive);

    // The order of the 14 parameters is fixed by the command. The total of lines goes out
    // undivided, whereas active lines and start lines are given for each field.
    return SetOnPort(port,
                     {kInputTiming,
                      {flags, Low(framePeriod), High(framePeriod), Low(linePeriod), Low(clock), High(clock), htotal,
                       hactive, vtotal, vactive.first, vactive.second, hstart, vstart.first, vstart.second}});
}

int VXPDriver::QueryInputResolutionTiming(int port)
{
    VXPFrame reply;
    return QueryPort(port, {kInputTimingQuery, {0}}, reply);
}

int VXPDriver::SetNoiseReductionLevel(int port, uint16_t level)
{
    if (!WithinLimit("Noise", level, kMaxNoiseReduction))
        return eERR_OUT_OF_RANGE;
    return SetOnPort(port, {kNoiseReduction, {level}});
}

int VXPDriver::SetDetailEnhancementAndNoiseThreshold(int port, uint16_t detail, uint16_t threshold)
{
    // Both values are checked before anything is sent. When the detail is too high the threshold
    // is not looked at, so only the first is logged.
    if (!WithinLimit("DetailEnh", detail, kMaxDetail) || !WithinLimit("NoiseThresh", threshold, kMaxDetail))
        return eERR_OUT_OF_RANGE;
    return SetOnPort(port, {kDetailEnhancement, {detail, threshold}});
}

int VXPDriver::SetDeinterlacerMode(int port, tag_e_VXP_IFMD mode, uint8_t level)
{
    // The bits that the chip wants set beside each of the two fields.
    constexpr int kWithMode = 0x0002;
    constexpr int kWithLevel = 0x4000;

    if (level > kMaxDeinterlacerLevel)
        return eERR_OUT_OF_RANGE;
    // Mode 1 gives 0x0006 in the first word, and level 15 gives 0x403C in the second.
    return SetOnPort(port, {kDeinterlacerMode, {(ToInt(mode) & 3) << 2 | kWithMode, kWithLevel | level << 2}});
}

int VXPDriver::SetFieldDetectMode(int port, tag_eVXP_FIELDID id, uint8_t first, uint8_t second)
{
    // `id` takes bits 14 and 13, just below the port. The other two are cut to 7 bits without an
    // error, so 200 would go out as 72.
    return SetOnPort(port, {kFieldDetect, {(ToInt(id) & 3) << 13 | (first & 0x7F), second & 0x7F}});
}

int VXPDriver::SetPullDownCompMode(int port, uint8_t mode)
{
    return SetOnPort(port, {kPullDownComp, {mode}});
}

int VXPDriver::SetAspectRatioMode(int port, uint8_t mode)
{
    return SetOnPort(port, {kAspectRatioMode, {mode}});
}

// Sizes go before positions, the order in which GetProductionAperture reads them back. `hsize`
// shares its word with the port bit.
int VXPDriver::SetCleanAperture(int port, const VXPWindow& aperture)
{
    return SetOnPort(port, {kCleanAperture, {aperture.hsize, aperture.vsize, aperture.hpos, aperture.vpos}});
}

int VXPDriver::GetProductionAperture(int port, VXPWindow& aperture)
{
    VXPFrame reply;
    const int status = QueryPort(port, {kProductionApertureQuery, {0}}, reply);
    // On a failure the caller's window stays as it was. The masks keep 13 bits of the horizontal
    // position and 12 of the other values.
    if (status >= 0) {
        aperture.hsize = reply[1] & 0x0FFF;
        aperture.vsize = reply[2] & 0x0FFF;
        aperture.hpos = reply[3] & 0x1FFF;
        aperture.vpos = reply[4] & 0x0FFF;
    }
    return status;
}

// Starts the centring, then asks for its progress until it is done, has failed or the polls run
// out. If the start is refused, nothing is polled.
int VXPDriver::AutoCenter(int port)
{
    int status = SetOnPort(port, {kAutoCenter, {0}});
    for (int poll = 0; poll < kCenteringPolls && status >= 0; ++poll) {
        VXPFrame reply;
        status = QueryPort(port, {kAutoCenterQuery, {0}}, reply);
        Sleep(200ms);
        if (status >= 0 && reply[1] == kCenteringFailed)
            return eERR_FAILED;
        if (reply[1] == kCenteringDone)
            break;
    }
    return status;
}

int VXPDriver::RequestPixelMeasurement(int port, uint16_t x, uint16_t y)
{
    constexpr uint16_t kSinglePixel = 0x001C;
    constexpr uint16_t kMeasureNow = 0x4000;

    // The steps all run even when one fails, and the status noted is returned at the end.
    FirstFailure result;
    printf("GF_CMD_LVL_MEASURE_CONFIG_SET\n");
    result.Note(SetOnPort(port, {kLevelMeasureConfig, {kSinglePixel, x, y}}));
    printf("GF_CMD_LEVEL_MEASUREMENT_SET\n");
    result.Note(SetOnPort(port, {kLevelMeasurement, {kMeasureNow, 1}}));
    // Gives the processor time to measure before the results are asked for.
    Sleep(100ms);

    // The results come as three replies.
    VXPFrame reply;
    printf("GF_CMD_MEASUREMENT_RESULTS_REQUEST\n");
    result.Note(QueryPort(port, {kMeasurementQuery, {0, 1}}, reply));
    // QueryPort has read the first reply; these take the other two out of the mailbox, where the
    // next command would meet them as stale. Sending another command in between would drain them
    // instead. Each overwrites the one before.
    result.Note(WaitForResponse(reply, kDefaultTimeoutMs));
    result.Note(WaitForResponse(reply, kDefaultTimeoutMs));
    return result.Status();
}
