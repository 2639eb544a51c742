// The Input branch: timing, sizing and aspect ratio.

#include "Menu/sysif/InputBranch.h"

#include "util/Text.h"

#include <algorithm>
#include <cstdio>

namespace sysif {
namespace {

constexpr Range kFillModes{ToInt(eInputFillMode::Native), ToInt(eInputFillMode::Stretch)};
constexpr Range kPhases{-16, 15};
// The one sampling choice that ValidateSampling() accepts for inputs that are not analog RGB.
constexpr int kOneToOneSampling = 1;

bool NativeFill(UnitMirror& unit)
{
    return IsNativeFill(unit.Input());
}

bool IsAnalogNative(const InputMirror& input)
{
    // The timing and phase rows can be adjusted only when both conditions hold.
    return IsAnalogRgb(input) && IsNativeFill(input);
}

bool AnalogNative(UnitMirror& unit)
{
    return IsAnalogNative(unit.Input());
}

bool IsInterlaced(UnitMirror& unit)
{
    const ChoiceList& formats = unit.m_InputFormatList;
    // Looks the current format up by number in the list that was fetched last. An empty list or an
    // unknown number counts as not interlaced, so the mark is right only after the list has been
    // fetched for this input.
    const auto format = std::ranges::find(formats, unit.Input().m_InputFormat, &ListDataObject_t::value);
    return format != formats.end() && format->interlaced;
}

// Makes the step hook for vertical rows. InterlacedStep(4) gives 4 for an interlaced format and 1
// otherwise, judged anew at each call.
Hook InterlacedStep(int lines)
{
    return [lines](const Request& request) { return request.data.Give(IsInterlaced(request.unit) ? lines : 1); };
}

// Timing

ItemRule Timing(MenuId id, const char* command, char letter, IntegerDataObject_t InputMirror::*record)
{
    return InputAdjustment(Integer(id, record), command, letter).Selectable(AnalogNative);
}

/// The input on the adjusted path, if it comes through that front end.
const InputMirror* InputThrough(UnitMirror& unit, ePath_tag frontEnd)
{
    // The adjusted side decides whose status is asked for. The input number is checked before at()
    // uses it, and a failed query, another front end or a number that is no input all give null.
    // The result points into the mirror and is not owned by the caller.
    const MenuId side = unit.m_AdjustPath == eAdjustSelect::Preview ? MenuId::PreviewStatus : MenuId::ProgramStatus;
    ProgramPreviewStatus status;
    if (!unit.Get(side, &status) || status.path != frontEnd || !IsInputNumber(status.input))
        return nullptr;
    return &unit.m_Inputs.at(status.input);
}

// Builds the row for one front end. Both phase rows share the cell m_Phase and differ in the
// letter, as in "ICPHO -i {input} -a b -p 5". A row may be visible yet not selectable: to be
// selected, the input must come through this front end and be analog RGB with native fill.
ItemRule Phase(MenuId id, ePath_tag frontEnd, const std::string& letter)
{
    return Integer(id, &InputMirror::m_Phase)
        .Query("ICPHO -i {input} -? -a " + letter, 'p')
        .Sends("ICPHO -i {input} -a " + letter + " -p {value}")
        .Limited(Limits::Refused, kPhases)
        .Marks(&UnitMirror::m_InputChanged)
        .Visible([frontEnd](UnitMirror& unit) { return AnalogNative(unit) || InputThrough(unit, frontEnd); })
        .Selectable([frontEnd](UnitMirror& unit) {
            const InputMirror* input = InputThrough(unit, frontEnd);
            return input && IsAnalogNative(*input);
        })
        .On(MENU_GET_VALUE, ReadIntoCell(kPhases));
}

bool ValidateSampling(const Request& request)
{
    const int* sampling = request.data.As<int>();
    // Analog RGB accepts any candidate, even a missing one; other signals need an explicit 1.
    return IsAnalogRgb(request.unit.Input()) || (sampling && *sampling == kOneToOneSampling);
}

// Sizing

/// A picture can be panned only in a direction in which it is cropped.
Condition Cropped(IntegerDataObject_t ImageAdjust_t::*crop)
{
    return [crop](UnitMirror& unit) {
        const IntegerDataObject_t& size = unit.Input().m_Sizing.*crop;
        // Compares the mirrored size with its upper limit, without asking the unit. At 720 of 720
        // nothing is cropped and panning is off; at 700 of 720 it is on.
        return size.value < size.max && NativeFill(unit);
    };
}

/// The caller keeps an odd height, or the knob could not step past it.
bool SetEvenHeight(const Request& request)
{
    int* height = request.data.As<int>();
    if (!height)
        return false;

    // Clearing the lowest bit rounds down to an even number: 481 becomes 480, and 480 stays.
    const int even = *height & ~1;
    // SendValue() may clamp what it is given, so it works on a copy and the caller's height stays
    // untouched for now.
    int sent = even;
    if (!request.With(&sent).SendValue())
        return false;
    // A difference means that a limit took effect, and then the caller must follow. With a maximum
    // of 1080, a height of 1083 is tried as 1082, sent as 1080 and handed back as 1080. Without a
    // limit in play, 481 is sent as 480 while the caller keeps 481.
    if (sent != even)
        *height = sent;
    return true;
}

// Both height rows share the cell vCrop and the command IVCROP; the suffix is what sets their
// commands apart.
ItemRule Height(MenuId id, const char* settingSuffix)
{
    return InputAdjustment(Integer(id, &ImageAdjust_t::vCrop), "IVCROP", 'h', settingSuffix)
        .Selectable(NativeFill)
        .On(MENU_SET_VALUE, SetEvenHeight);
}

// Aspect ratio

constexpr double kPresetRatios[] = {1.0, 1.5, 4.0 / 3, 1.25, 1.6, 16.0 / 9};
// Modes count from 1 in the order of the table above, so an added ratio shifts the number of the
// custom mode as well. With six ratios the presets are 1 to 6.
constexpr Range kPresetModes{1, std::size(kPresetRatios)};
// One past the last preset, here 7.
constexpr int kCustomMode = kPresetModes.max + 1;
constexpr const char* kAspectQuery = "IAR -i {input} -?";

bool CustomAspect(UnitMirror& unit)
{
    return unit.Input().m_AspectRatioMode.value >= kCustomMode;
}

void TakePreset(InputMirror& input, int mode)
{
    // Mode 3 picks the element at index 2, which is 4:3. Any other mode leaves the ratio alone, so
    // a change to custom starts from the ratio last in use.
    if (kPresetModes.Contains(mode))
        input.m_AspectRatio.value = kPresetRatios[mode - kPresetModes.min];
}

/// The unit reports a preset with its ratio, and any other ratio alone.
bool ReportsAspect(const Reply& reply)
{
    return !reply.Failed() && NamesAnInput(reply) && (reply.Has('r') || reply.Has('c'));
}

// Takes over whatever the reply contains and leaves the rest as it was. Callers check the reply
// with ReportsAspect() first.
void StoreAspect(InputMirror& input, const Reply& reply)
{
    FloatDataObject_t& ratio = input.m_AspectRatio;
    if (reply.Has("default"))
        ratio.defaultValue = reply.Decimal("default");
    // A missing 'r' reads as 0, which is no preset and changes nothing.
    TakePreset(input, reply.Integer('r'));
    if (!reply.Has('c'))
        return;

    // Comes after the preset, so a ratio that is spelled out wins. Limits are taken only from a
    // reply that has one.
    ratio.value = reply.Decimal('c');
    if (reply.HasLimits()) {
        ratio.min = reply.Decimal("min");
        ratio.max = reply.Decimal("max");
        ratio.valid = true;
    }
}

bool GetAspectMode(const Request& request)
{
    // "Custom" is not asked again: while the ratio equals a preset the unit would report that, and hide the Ratio row.
    InputMirror& input = request.unit.Input();
    // A reference, so that the assignment below updates the mirror too.
    int& mode = input.m_AspectRatioMode.value;
    if (mode != kCustomMode) {
        const Reply reply = request.Ask();
        // An unknown preset number is rejected before anything is stored.
        if (!ReportsAspect(reply) || (reply.Has('r') && !kPresetModes.Contains(reply.Integer('r'))))
            return false;
        StoreAspect(input, reply);
        // A ratio without a preset number means the custom mode.
        mode = reply.Has('r') ? reply.Integer('r') : kCustomMode;
    }
    request.data.Give(mode);
    return true;
}

bool GetAspectRatio(const Request& request)
{
    const Reply reply = request.Ask();
    if (!ReportsAspect(reply))
        return false;
    // Stores the ratio but leaves the mode as it is, so the Ratio row stays visible while its
    // value happens to equal a preset.
    StoreAspect(request.unit.Input(), reply);
    request.data.Give(request.unit.Input().m_AspectRatio.value);
    return true;
}

// Sends what the mirror holds, so the setters must store mode and ratio before they call it. The
// unsaved flag is set here for both of them.
void SendAspect(UnitMirror& unit)
{
    const InputMirror& input = unit.Input();
    unit.m_InputChanged = true;
    // The custom case widens the value to two options: preset 3 ends in "-r 3", and a custom ratio
    // of 1.85 in "-r 7 -c 1.850".
    unit.Send("IAR -i {input} -r {value}", CustomAspect(unit)
                                               ? StringPrintf("%d -c %.3f", kCustomMode, input.m_AspectRatio.value)
                                               : std::to_string(input.m_AspectRatioMode.value));
}

bool SetAspectMode(const Request& request)
{
    const int* mode = request.data.As<int>();
    if (!mode)
        return false;
    // A preset brings its ratio with it, so the Ratio row is right without another query.
    TakePreset(request.unit.Input(), *mode);
    request.unit.Input().m_AspectRatioMode.value = *mode;
    SendAspect(request.unit);
    return true;
}

bool SetAspectRatio(const Request& request)
{
    FloatDataObject_t& record = request.unit.Input().m_AspectRatio;
    if (!record.valid)
        printf("%s[%d]: Limits not known for IAR\n", __FILE__, __LINE__);

    const double* ratio = request.data.As<double>();
    // Validate() clamps the candidate in place, and `ratio` points at that same number. With a
    // maximum of 3.0, a request of 3.2 is therefore stored and sent as 3.0. Unknown limits make it
    // fail, and nothing changes.
    if (!ratio || !request.Validate())
        return false;
    record.value = *ratio;
    SendAspect(request.unit);
    return true;
}

bool ResetAspect(const Request& request)
{
    // Prints the command with its placeholders filled in, then runs the ordinary action.
    puts(request.unit.Expand(request.rule.lines.front()).c_str());
    return request.Act();
}

} // namespace

Rules InputGeometryRules()
{
    using Id = MenuId;
    using In = InputMirror;

    // Rows that share a cell must keep the same units: the height rows share vCrop, and the phase
    // rows m_Phase. The two automatic actions send the same command and pause 100 ms after it. The
    // timing and sizing resets read the fill mode again, as Selectable() conditions here rest on
    // the mirrored one. VTotal is shown but can never be selected. HVSize reads through
    // AfterReading() with the HSize row.
    return {
        Items({Id::TimingAutoConfig, Id::SizingAutoConfig}).Visible(AnalogNative),
        Action(Id::TimingAutoConfigAction, "IAUTOC").Pauses(100ms),
        Action(Id::SizingAutoConfigAction, "IAUTOC").Pauses(100ms),

        InputSetting(Integer(Id::Sampling, &In::m_Sampling), "ISMP", 's', Needs::Value)
            .Checks(NamesAnInput)
            .Reports(kOffOrOn)
            .Limited(Limits::Clamped, kOffOrOn)
            .Lists("ISMP -i {input}", &UnitMirror::m_SamplingList)
            .Selectable(NativeFill)
            .On(MENU_CHOICE_VALID, ValidateSampling),
        Phase(Id::PhaseA, ePath_tag::A, "a"),
        Phase(Id::PhaseB, ePath_tag::B, "b"),
        Timing(Id::HTotal, "IHTOTAL", 't', &In::m_HTotal),
        Timing(Id::HPosition, "IHPOS", 'p', &In::m_HPosition),
        Timing(Id::HActive, "IHATV", 'a', &In::m_HActive),
        InputSetting(Integer(Id::VTotal, &In::m_VTotal), "IVTOTAL", 't').Limited(Limits::FromUnit).Selectable(Never),
        Timing(Id::VPosition, "IVPOS", 'p', &In::m_VPosition).On(MENU_GET_STEP, InterlacedStep(2)),
        Timing(Id::VActive, "IVATV", 'a', &In::m_VActive).On(MENU_GET_STEP, InterlacedStep(2)),
        Action(Id::TimingResetAction, "IADJRST -i {input}").Then(UpdateInputFillMode),

        InputSetting(Integer(Id::FillMode, &In::m_FillMode), "IFILL", 'm')
            .Lists("IFILL -i {input}", &UnitMirror::m_FillModeList)
            .On(MENU_GET_VALUE, ReadIntoCell(kFillModes, "input fill mode")),
        InputAdjustment(Integer(Id::HSize, &ImageAdjust_t::hCrop), "IHCROP", 'w').Selectable(NativeFill),
        Height(Id::VSize, "").On(MENU_GET_STEP, InterlacedStep(4)),
        Height(Id::HVSize, " -l").On(MENU_GET_VALUE, AfterReading(Id::HSize)),
        InputAdjustment(Integer(Id::HPan, &ImageAdjust_t::hPan), "IHPAN", 'p')
            .Selectable(Cropped(&ImageAdjust_t::hCrop)),
        InputAdjustment(Integer(Id::VPan, &ImageAdjust_t::vPan), "IVPAN", 'p')
            .Selectable(Cropped(&ImageAdjust_t::vCrop))
            .On(MENU_GET_STEP, InterlacedStep(2)),
        Action(Id::SizingResetAction, "ISIZERST -i {input}").Then(UpdateInputFillMode),

        Integer(Id::AspectRatioMode)
            .Query(kAspectQuery, 'c')
            .Lists("IAR -i {input}", &UnitMirror::m_AspectRatioList)
            .Selectable(NativeFill)
            .On(MENU_GET_VALUE, GetAspectMode)
            .On(MENU_SET_VALUE, SetAspectMode),
        Decimal(Id::AspectRatioValue, 3, &In::m_AspectRatio)
            .Query(kAspectQuery, 'c')
            .Limited(Limits::FromUnit)
            .Visible(CustomAspect)
            .Selectable(NativeFill)
            .On(MENU_GET_VALUE, GetAspectRatio)
            .On(MENU_SET_VALUE, SetAspectRatio),
        Item(Id::AspectRatioReset).Visible(NativeFill).Selectable(NativeFill),
        Action(Id::AspectRatioResetAction, "IAR -i {input} -d")
            .Visible(NativeFill)
            .Selectable(NativeFill)
            .On(MENU_SET_VALUE, ResetAspect),
    };
}

} // namespace sysif
