// The format of an input: installing one, adjusting its timing, and sampling it.

#include "input/Input.h"

#include "board/FPGA.h"
#include "devices/AD9984.h"
#include "devices/GF9450.h"
#include "input/InputManager.h"
#include "inputvideo/InputSettingsIF.h"
#include "inputvideo/InputVideo.h"
#include "inputvideo/ResourceManager.h"
#include "util/SysPrint.h"
#include "video/VideoFormatsMgr.h"
#include "video/VideoMisc.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace {

/// The fastest clock of a format that is re-timed for sampling.
constexpr int kMaxRetimedClockHz = 148'500'000;

// Names are compared character by character, here and in the tables below, so the spaces have to
// be just as the format table writes them.
constexpr std::string_view kUnderSampledFormats[] = {"1920x1080p II @60", "2048x1080p II @60", "1920x1200p II @60"};

// On green these formats have a tri-level sync, which moves the picture by so many pixels from where the table has it.
constexpr int kTrim720 = 40;
constexpr std::string_view kTriLevel720[] = {"1280x720p @48", "1280x720p @50", "1280x720p @59.94", "1280x720p @60"};
constexpr int kTrim1080 = 44;
constexpr std::string_view kTriLevel1080[] = {
    "1920x1080p @23.98", "1920x1080p @24",    "1920x1080p @25",    "1920x1080p @29.97", "1920x1080p @30",
    "1920x1080p @47.95", "1920x1080p @48",    "1920x1080p @50",    "1920x1080p @59.94", "1920x1080p II @60",
    "1920x1080p @60",    "1920x1080sF@23.98", "1920x1080sF@24",    "1920x1080sF@25",    "1920x1080sF@29.97",
    "1920x1080sF@30",    "1920x1080i @50",    "1920x1080i @59.94", "1920x1080i @60"};

// Taking the array by reference lets the compiler deduce its length, so a table can grow without a
// count to keep in step.
template <size_t Count>
bool Contains(const std::string_view (&names)[Count], std::string_view name)
{
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// Returns 0 for a format that needs no trim, which TrimForSyncOnGreen takes as its sign to leave
// the format alone.
int TriLevelTrim(std::string_view name)
{
    if (Contains(kTriLevel720, name))
        return kTrim720;
    return Contains(kTriLevel1080, name) ? kTrim1080 : 0;
}

/// Null when the table has no such name.
std::unique_ptr<VideoFormat> StandardFormat(const std::string& name)
{
    // A constructor cannot return a status, so it reports through this pointer. After a failed
    // lookup the object is freed here and the caller gets null.
    int status = eSUCCESS;
    auto format = std::make_unique<VideoFormat>(name, &status);
    return status == eSUCCESS ? std::move(format) : nullptr;
}

} // namespace

// Takes ownership of a format that must not be null, and replaces the one that was there. Pointers
// from an earlier GetDestVideoFormat should not be used after this call.
void Input::SetVideoFormat(std::unique_ptr<VideoFormat> format, eDest_tag dest)
{
    DebugPrintf("SetVideoFormat(%s) input(%d) dest(%d)\n", format->FormatGetName(), m_InputNum, ToInt(dest));
    if (dest == eDest_tag::Undefined)
        m_pVideoFormat = std::move(format);
    else
        GetInputSettingsIF()->SetVideoFormat(std::move(format), dest);
    // A newly installed format starts at one sample per pixel. This has to come before
    // ReduceToMaxSampleClock, which may set another ratio.
    SetSampleRatio(1.0F, dest);

    UpdateInputVideoType(dest);
    TrimForSyncOnGreen(dest);
    // The limit is divided by a million to match the unit of the pixel clock: 165000000 would be
    // compared as 165.0.
    if (GetDestVideoFormat(dest)->FormatGetPixelClock() > static_cast<float>(GF9450::GetMaxSampleClock()) / 1e6F)
        ReduceToMaxSampleClock(dest);
}

// Expects a format fresh from the table, since a second call on the same one would trim it twice.
void Input::TrimForSyncOnGreen(eDest_tag dest)
{
    VideoFormat* format = GetDestVideoFormat(dest);
    const int trim = TriLevelTrim(format->FormatGetName());
    if (trim == 0 || !HasSyncOnGreen(GetDestType(dest), dest))
        return;
    // A front porch of 110 less 40 gives 70, and one of 30 gives 0. The limit is applied while the
    // value is still an int; -10 cast to uint16_t would become 65526.
    format->FormatSetHorFrPorchPixels(static_cast<uint16_t>(std::max(format->FormatGetHorFrPorchPixels() - trim, 0)));
}

// Installs a standard format by name, with the sync type, aspect ratio and color space that go
// with it. An unknown name returns before anything has changed.
int Input::SetIRes(const std::string& formatName, eDest_tag dest)
{
    std::unique_ptr<VideoFormat> format = StandardFormat(formatName);
    if (!format)
        return eERR_FAILED;
    // Read now, because the format is moved away below and the pointer is null after that.
    const float aspect = format->FormatGetAspectRatio();

    SetSyncType(GetDetectedDefaultSyncType(GetDestType(dest), dest), dest);
    SetVideoFormat(std::move(format), dest);
    // The largest crop depends on the format, so this follows the installation. It comes before
    // SetAspectRatio, which sends the stored crop again in Native mode.
    DropOversizedCrop(dest);
    SetAspectRatio(aspect, dest);
    SetColorSpace(GetDefaultColorSpace(GetDestType(dest), dest), dest);

    // Loads the format as it is now installed, which may have been trimmed or re-timed, and not
    // the plain one from the table.
    const int status = Drives(dest) ? m_pInputVideo->SetIRes(GetDestVideoFormat(dest), dest, true) : eSUCCESS;
    // Flat frame and valid video are dealt with for main destinations only, and only once the
    // format has been loaded.
    if (status < 0 || !IsMainDest(dest))
        return status;

    // A frozen destination refuses, but a preview output that kept a flat frame under the freeze ends it.
    if (GetInputManager()->GetFlatFrameMode(dest) || GetInputManager()->GetFreezeMode(dest))
        GetInputManager()->SetFlatFrameMode(false, dest, m_InputNum);
    // NeedToAcquire looks at this flag: while it is false, any detected sync leads to another
    // acquisition.
    SetValidVideo(true, dest);
    return status;
}

// The format itself refuses, and logs, a value outside its limits. What it holds then is loaded all the same.

int Input::SetHTotal(int pixels, eDest_tag dest)
{
    // The total goes through its own InputVideo call, whereas size and position below share
    // SetTiming.
    GetDestVideoFormat(dest)->FormatSetHorTotalPixels(pixels);
    return ApplyTiming(&InputVideo::SetHTotal, dest);
}

int Input::SetHActive(int pixels, eDest_tag dest)
{
    GetDestVideoFormat(dest)->FormatSetHorActivePixels(pixels);
    return ApplyTiming(&InputVideo::SetTiming, dest);
}

int Input::SetHPos(int pixels, eDest_tag dest)
{
    GetDestVideoFormat(dest)->FormatSetHorPositionPixels(pixels);
    return ApplyTiming(&InputVideo::SetTiming, dest);
}

int Input::SetVActive(int lines, eDest_tag dest)
{
    GetDestVideoFormat(dest)->FormatSetVertActiveLines(VerifyValidVActive(lines, dest));
    return ApplyTiming(&InputVideo::SetTiming, dest);
}

int Input::SetVPos(int lines, eDest_tag dest)
{
    GetDestVideoFormat(dest)->FormatSetVertPositionLines(VerifyValidVPos(lines, dest));
    return ApplyTiming(&InputVideo::SetTiming, dest);
}

// Changes all four values before a single load, so the hardware is never given a mixture of old
// and new ones.
int Input::SetSizeAndPos(int hPos, int vPos, int hActive, int vActive, eDest_tag dest)
{
    VideoFormat* format = GetDestVideoFormat(dest);
    format->FormatSetHorActivePixels(hActive);
    format->FormatSetHorPositionPixels(hPos);
    format->FormatSetVertActiveLines(VerifyValidVActive(vActive, dest));
    format->FormatSetVertPositionLines(VerifyValidVPos(vPos, dest));
    return ApplyTiming(&InputVideo::SetTiming, dest);
}

// With two fields the active lines have to be even, so an odd number is rounded down: 1081 becomes
// 1080.
int Input::VerifyValidVActive(int lines, eDest_tag dest) const
{
    const int valid = HasTwoFields(dest) ? lines & ~1 : lines;
    if (valid != lines)
        DebugPrintf("Forced VActive to even value for VXP %d now %d\n", lines, valid);
    return valid;
}

// With two fields the position has to be odd, so an even one is raised: 20 becomes 21, and 21
// stays.
int Input::VerifyValidVPos(int lines, eDest_tag dest) const
{
    const int valid = HasTwoFields(dest) ? lines | 1 : lines;
    if (valid != lines)
        DebugPrintf("Forced VPos to odd value for VXP %d now %d\n", lines, valid);
    return valid;
}

// The shared end of the timing setters; the argument names the InputVideo member that loads the
// format. When the input does not drive the destination, only a crop that no longer fits is
// dropped.
int Input::ApplyTiming(int (InputVideo::*load)(eDest_tag, VideoFormat*, bool), eDest_tag dest)
{
    if (!Drives(dest)) {
        DropOversizedCrop(dest);
        return eSUCCESS;
    }
    const int status = (*m_pInputVideo.*load)(dest, GetDestVideoFormat(dest), true);
    // After a successful load the crop and pan are worked out anew, so a crop set by hand does not
    // outlast a timing change. After a failed one they stay as they are.
    return status < 0 ? status : ResetCropAndPan(dest);
}

int Input::SetSampleMode(int mode, eDest_tag dest)
{
    int status = CalcandSetSampleModeParams(mode, dest);
    if (status >= 0)
        status = ApplyTiming(&InputVideo::SetHTotal, dest);
    if (status < 0 || !Drives(dest))
        return status;

    // The clamp is placed in samples.
    int position = 0;
    int width = 0;
    AD9984* adc = GetResourceManager()->GetADC(m_InputNum, dest);
    // The ADC fills in position and width, and the FPGA is given the same two values, so both
    // refer to the same samples.
    status = adc->SetClampPosAndWidth(GetDestVideoFormat(dest)->FormatGetType(), GetSampleRatio(dest), position, width);
    return status < 0 ? status : GetFPGA()->SetBlackReferencePosition(dest, position, width);
}

// Starts from the table's format each time, so one re-timing is never built on another. Timing
// adjustments made by hand are lost with the old format.
int Input::CalcandSetSampleModeParams(int mode, eDest_tag dest)
{
    std::unique_ptr<VideoFormat> standard = StandardFormat(GetIRes(dest));
    if (!standard)
        return eERR_FAILED;

    // Stored first: a format that is too fast to sample one to one changes the mode again as it is installed.
    Store(&tag_sInputSettings::SampleMode, mode, dest);
    SetVideoFormat(std::move(standard), dest);
    if (mode == kSampleFastest)
        GetDestVideoFormat(dest)->SetToMaxSampleClock(kMaxSamplesPerLine, kMaxRetimedClockHz);
    // RetimingRatio reads the stored mode back, so it also notices when SetVideoFormat has changed
    // the mode to kSampleFastest.
    SetSampleRatio(RetimingRatio(dest), dest);
    return eSUCCESS;
}

// Stores the mode along with the re-timed format, because RetimingRatio answers 1 for any other
// mode.
void Input::ReduceToMaxSampleClock(eDest_tag dest)
{
    VideoFormat* format = GetDestVideoFormat(dest);
    DebugPrintf("Reducing max sample clock from %f\n", format->FormatGetPixelClock());
    Store(&tag_sInputSettings::SampleMode, kSampleFastest, dest);
    SetSampleRatio(format->SetToMaxSampleClock(kMaxSamplesPerLine, kMaxRetimedClockHz), dest);
}

/// The sample ratio as far as the format tells it: a file stores the re-timed format, but not the ratio.
float Input::RetimingRatio(eDest_tag dest) const
{
    VideoFormat standard;
    if (GetDestSettings(dest).SampleMode != kSampleFastest ||
        GetVideoFormatMgr()->GetVideoDataByName(GetIRes(dest), standard) != eSUCCESS)
        return 1.0F;
    // Compares the line as it is now with the table's line of the same name: 1100 pixels against
    // 2200 give 0.5.
    return static_cast<float>(GetHTotal(dest)) / static_cast<float>(standard.FormatGetHorTotalPixels());
}

// Does nothing for a destination without a state, for which GetSampleRatio then answers 1.
void Input::SetSampleRatio(float ratio, eDest_tag dest)
{
    if (DestState* state = StateOf(dest))
        state->overSampleRatio = ratio;
}

float Input::GetSampleRatio(eDest_tag dest) const
{
    if (const DestState* state = StateOf(dest))
        return state->overSampleRatio;
    printf("\n\n\nGetOverSampleRatio dest was %d\n\n\n", ToInt(dest));
    return 1.0F;
}

bool Input::IsUnderSampleFormat(eDest_tag dest) const
{
    return Contains(kUnderSampledFormats, GetIRes(dest));
}

// Sizing is reset for every input. Sample mode, phase and format follow only for analog signals
// that do not go through the decoder.
int Input::ResetTimingAdjustments(eDest_tag dest)
{
    ResetInputSizingParams(dest);

    // A copy, because the format that holds the name is replaced by the calls below.
    const std::string name = GetIRes(dest);
    const eInputTypes type = GetDestType(dest);
    if (!IsAnalog(type) || IsAnalogThruDecoder(name, type))
        return eSUCCESS;

    // The mode is reset before the format is installed again, so that SetVideoFormat can still
    // change it to kSampleFastest for a format with too fast a clock.
    SetSampleMode(kSampleOneToOne, dest);
    SetPhaseOffset(ePath_tag::A, 0, dest);
    SetPhaseOffset(ePath_tag::B, 0, dest);

    std::unique_ptr<VideoFormat> standard = StandardFormat(name);
    if (!standard)
        return eERR_FAILED;
    SetVideoFormat(std::move(standard), dest);
    // Follows the installation, so that what is recalled includes the new format and the phase
    // offsets of 0.
    return RecallSettings(dest, true);
}
