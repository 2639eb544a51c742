// The Input branch: signal type, format, colour and processing.

#include "Menu/sysif/InputBranch.h"

#include "video/SDI.h"

#include <cctype>
#include <cstdio>

namespace sysif {
namespace {

constexpr Range kInputTypes{ToInt(eInputTypes::RGB), ToInt(eInputTypes::YPbPr)};
constexpr Range kSyncTypes{0, 3};
constexpr Range kSyncSlices{8, 256};
// Given in place of a list number when there is nothing to choose or show.
constexpr int kNoChoice = -1;
constexpr const char* kLogoEntry = "LOGO";

bool AnalogRgb(UnitMirror& unit)
{
    return IsAnalogRgb(unit.Input());
}

bool RgbSpace(UnitMirror& unit)
{
    return unit.Input().m_ColorSpace.value == ToInt(eColorSpace::RGB);
}

bool NotRgbSpace(UnitMirror& unit)
{
    return !RgbSpace(unit);
}

bool HasHue(UnitMirror& unit)
{
    const int type = unit.Input().m_InputType;
    return type == ToInt(eInputTypes::YC) || type == ToInt(eInputTypes::CVBS);
}

/// The unit narrows the limits to one value while a unit-wide mode overrides the input's own.
bool AcquiresPerInput(UnitMirror& unit)
{
    const IntegerDataObject_t& mode = unit.Input().m_InputAutoAcquire;
    // Until limits have been read the input counts as acquiring on its own. With limits of 1 and 1
    // it does not; with 0 and 1 it does.
    return !mode.valid || mode.min != mode.max;
}

// Type. The numbers in this validity rule and in the format's are not those of the unit's lists. Lists never ask, and
// must not start to filter their choices by them.

bool ValidateType(const Request& request)
{
    // Reports on standard output that the check was reached at all, since lists do not ask it.
    printf("MENU_CHOICE_VALID MENU_ID_INPUT_TYPE\nIf you see this message, please tell me what you did!\n");

    // Entry n - 1 holds the inputs that allow choice n, as choices count from 1. Choice 1 is valid
    // on inputs 2 to 5 and choice 2 on input 7 alone. The bounds test must precede the indexing.
    constexpr Range kInputsOfChoice[] = {{2, 5}, {7, 7}, {6, 6}, {1, 1}, {2, 3}};
    const int* choice = request.data.As<int>();
    return choice && *choice >= 1 && *choice <= std::ssize(kInputsOfChoice) &&
           kInputsOfChoice[*choice - 1].Contains(request.unit.m_Input);
}

// Sets the type without the clamping of SendValue(). Inputs above kLastDviInput are refused before
// anything changes.
bool SetType(const Request& request)
{
    const int* type = request.data.As<int>();
    if (!type || request.unit.m_Input > kLastDviInput)
        return false;

    // The mirror and the unsaved mark are updated before the command goes out, and stay so if it
    // fails; the result tells the caller about the failure.
    request.unit.Input().m_InputType = *type;
    request.Mark();
    return request.unit.Send(request.rule.lines.front(), std::to_string(*type)) == eSUCCESS;
}

// Format

bool ValidateFormat(const Request& request)
{
    const int* format = request.data.As<int>();
    if (!format)
        return false;

    // These two numbers are treated alike throughout: inputs 1, 6 and 7 accept them, inputs 2 and
    // 3 refuse them, and 4 and 5 take any number. So 75 is valid on input 1 and on input 2, but
    // not on input 6.
    const bool zeroOrTwo = *format == 0 || *format == 2;
    switch (request.unit.m_Input) {
    case 1:
        return zeroOrTwo || Range{70, 88}.Contains(*format);
    case 2:
    case 3:
        return !zeroOrTwo && !Range{84, 88}.Contains(*format);
    case 4:
    case 5:
        return true;
    case 6:
    case 7:
        return zeroOrTwo;
    default:
        return false;
    }
}

/// "1920x1080i @60", or "1920x1080sF @24" for segmented frames.
bool NamesInterlacedFormat(const std::string& name)
{
    // Looks at the first occurrence of the letter only. The digit before it is what tells "1080i"
    // from a word such as "Composite", where the i follows a letter. The test for place > 0
    // protects the index.
    const auto followsDigit = [&name](char letter) {
        const size_t place = name.find(letter);
        return place != std::string::npos && place > 0 && isdigit(static_cast<unsigned char>(name[place - 1]));
    };
    return followsDigit('i') || followsDigit('s');
}

bool ListFormats(const Request& request)
{
    // While the logo is on the adjusted path the list is this single entry, and the unit is not
    // asked.
    if (request.unit.LogoIsOnAdjustedPath()) {
        request.data.Give(ChoiceList{{kLogoEntry}});
        return true;
    }
    // Fetches with empty data, so that the list goes to the caller below, after its entries have
    // been marked.
    if (!request.With({}).FetchList())
        return false;

    // The reply holds just names, so the interlaced mark is derived here. The step sizes of the
    // timing and sizing rows depend on it through m_InputFormatList.
    for (ListDataObject_t& format : request.unit.m_InputFormatList)
        format.interlaced = NamesInterlacedFormat(format.text);
    request.data.Give(request.unit.m_InputFormatList);
    return true;
}

// Reads the format as a name. The mirror entry that is updated belongs to the input named in the
// reply, which need not be looked up from the adjusted path.
bool GetFormat(const Request& request)
{
    if (request.unit.LogoIsOnAdjustedPath()) {
        request.data.Give(0);
        request.data.GiveText(kLogoEntry);
        return true;
    }

    const Reply reply = request.Ask();
    // A caller that wants a number learns here that there is no signal. The reading goes on,
    // because the name is still stored and given as text.
    if (const bool noSignal = reply.Integer('s') != 0; noSignal)
        request.data.Give(kNoChoice);
    // The input number must be checked before it serves as an index, for at() throws on one that
    // is out of range.
    if (reply.Failed() || !NamesAnInput(reply))
        return false;

    InputMirror& input = request.unit.m_Inputs.at(reply.Integer('i'));
    input.m_InputFormatName = reply.Text('f').value_or(kNoFormatName);
    // The caller gets the name, and a list caller also the address of the mirrored format number,
    // which SetFormat() keeps up to date.
    request.GiveChoice(input.m_InputFormatName, &input.m_InputFormat);
    return true;
}

bool SetFormat(const Request& request)
{
    const int* format = request.data.As<int>();
    if (!format)
        return false;

    // The number is kept even when the caller supplies no text. The command needs the name, so
    // without one nothing is sent or marked and the set still succeeds.
    request.unit.Input().m_InputFormat = *format;
    if (const MenuText name = request.ChosenText()) {
        request.Mark();
        request.unit.Send(request.rule.lines.front(), *name);
    }
    return true;
}

// Colour space

bool GetColorSpace(const Request& request)
{
    if (request.ReadValue())
        return true;
    printf("%s[%d]: Can't read limits for ICSP\n", __FILE__, __LINE__);
    return false;
}

// Makes sure the limits have been asked for. Once they are valid the unit is not queried again;
// before that, reading the value brings them along.
bool KnowColorSpaces(UnitMirror& unit)
{
    return unit.Input().m_ColorSpace.valid || unit.Get(MenuId::ColorSpace);
}

bool ValidateColorSpace(const Request& request)
{
    return KnowColorSpaces(request.unit) && request.Validate();
}

bool CountColorSpaces(const Request& request)
{
    // This must stay a reference: KnowColorSpaces() may fill in the limits, and they are read
    // after it. Limits of 0 and 3 give 4 choices, and unknown limits give 0.
    const IntegerDataObject_t& space = request.unit.Input().m_ColorSpace;
    return request.data.Give(KnowColorSpaces(request.unit) ? space.max - space.min + 1 : 0);
}

bool SetColorSpace(const Request& request)
{
    // The message is for diagnosis; SendValue() still decides whether the value goes out.
    if (!request.unit.Input().m_ColorSpace.valid)
        printf("%s[%d]: Limits not known for ICSP\n", __FILE__, __LINE__);
    return request.SendValue();
}

// Colour balance

bool ValidateRedContrast(const Request& request)
{
    // Reports missing limits and then leaves the answer to the usual check.
    if (!request.unit.Input().m_RedContrast.valid)
        printf("%s[%d]: Limits not known for IRCNT (red)\n", __FILE__, __LINE__);
    return request.Validate();
}

// The three colours share one command, and the letter both selects the colour and carries its
// value. Two decimals are sent.
ItemRule Balance(MenuId id, const char* command, char colour, FloatDataObject_t InputMirror::*record)
{
    return InputAdjustment(Decimal(id, 2, record), command, colour).Visible(RgbSpace);
}

// Runs ahead of the reset commands and puts the stored defaults into the mirror, so the menu has
// them without another query. The limits are left alone.
void ResetHueAndSaturation(UnitMirror& unit)
{
    for (IntegerDataObject_t* record : {&unit.Input().m_Hue, &unit.Input().m_Saturation})
        record->value = record->defaultValue;
}

// Does the same for all six colour balance records, in step with the six lines of the reset
// action.
void ResetBalance(UnitMirror& unit)
{
    InputMirror& input = unit.Input();
    for (FloatDataObject_t* record : {&input.m_RedContrast, &input.m_GreenContrast, &input.m_BlueContrast,
                                      &input.m_RedBrightness, &input.m_GreenBrightness, &input.m_BlueBrightness})
        record->value = record->defaultValue;
}

// Sync

bool GetSyncType(const Request& request)
{
    // These two choices of the format list leave no sync type to choose.
    const InputMirror& input = request.unit.Input();
    const bool fixedByFormat = input.m_InputFormat == 1 || input.m_InputFormat == 3;
    // The hook is built and called on the spot. For other signal types, or formats 1 and 3, the
    // unit is not asked and the caller gets -1 as a successful answer.
    if (IsAnalogRgb(input) && !fixedByFormat)
        return ReadIntoCell(kSyncTypes)(request);

    request.data.Give(kNoChoice);
    return true;
}

} // namespace

bool IsAnalogRgb(const InputMirror& input)
{
    return input.m_InputType == ToInt(eInputTypes::RGB);
}

bool IsNativeFill(const InputMirror& input)
{
    return input.m_FillMode == ToInt(eInputFillMode::Native);
}

// A reply without an input number reads as 0 here. Callers use this test before they index
// m_Inputs, and rows use it as their check on a reply.
bool NamesAnInput(const Reply& reply)
{
    return IsInputNumber(reply.Integer('i'));
}

// Completes a row that has one command for both reading and setting. "IFILL" with 'm' is queried
// as "IFILL -i {input} -?" and set with "IFILL -i {input} -m {value}"; the placeholders remain in
// the row and are filled in when it is used.
ItemRule InputSetting(ItemRule row, const std::string& command, char letter, Needs needs)
{
    row.Query(command + " -i {input} -?", letter, needs)
        .Sends(command + " -i {input} -" + letter + " {value}")
        .Marks(&UnitMirror::m_InputChanged);
    return row;
}

// Like InputSetting(), but for commands whose limits are handled by WithLimits(). The suffix is
// for the setting line.
ItemRule InputAdjustment(ItemRule row, const std::string& command, char letter, const std::string& settingSuffix)
{
    return WithLimits(std::move(row), command, "-i {input}", letter, settingSuffix).Marks(&UnitMirror::m_InputChanged);
}

// Makes a reading hook for values with a fixed range. A reply without the letter leaves the cell
// alone, and the caller is given the earlier value. A number out of range does the same when
// `what` is null; with a name in `what` it is reported and the reading fails.
Hook ReadIntoCell(Range range, const char* what)
{
    return [range, what](const Request& request) {
        const Reply reply = request.Ask();
        // The cell is dereferenced unchecked, so a row with this hook needs an int cell.
        int& cell = *request.rule.cell.Value<int>(request.unit);
        if (reply.Has(request.rule.letter)) {
            const int value = reply.Integer(request.rule.letter);
            if (range.Contains(value)) {
                cell = value;
            } else if (what) {
                printf("Invalid %s (%d) returned from VidiZad\n", what, value);
                return false;
            }
        }
        if (reply.Failed())
            return false;
        request.data.Give(cell);
        return true;
    };
}

void UpdateInputFillMode(UnitMirror& unit)
{
    // Called for its effect on the mirror: the resets of timing and sizing may change the fill
    // mode, on which the conditions of many rows depend.
    unit.Get(MenuId::FillMode);
}

Rules InputRules()
{
    using Id = MenuId;
    using In = InputMirror;
    // Rows that send through hooks or as actions have to name this flag themselves; InputSetting()
    // and InputAdjustment() already set it.
    constexpr UnsavedFlag kChanged = &UnitMirror::m_InputChanged;

    // The Input row answers with the unsaved flag. Rows without a hook for an operation take the
    // default path in Request. Both reset actions first change the mirror through Before(), then
    // send fixed values: six zeros for the colour balance, and 0 for hue with 100 for saturation.
    return {
        Item(Id::Input).On(MENU_GET_VALUE,
                           [](const Request& request) { return request.data.Give(request.unit.m_InputChanged); }),
        Items({Id::SizingAdjust, Id::TimingAdjust, Id::ColorBalance, Id::AspectRatio, Id::Processing,
               Id::InputSaveConfig, Id::InputRecallConfig, Id::InputDeleteConfig})
            .Visible(NotLogo),

        Item(Id::InputFormat)
            .Query("IRES -? -i {input}", 'f')
            .Sends("IRES -i {input} -f \"{value}\"")
            .Marks(kChanged)
            .Lists("IRES -i {input}", &UnitMirror::m_InputFormatList)
            .On(MENU_CHOICE_VALID, ValidateFormat)
            .On(MENU_GET_VALUE, GetFormat)
            .On(MENU_SET_VALUE, SetFormat)
            .On(MENU_GET_LIST, ListFormats),
        InputSetting(Integer(Id::InputType, &In::m_InputType), "ITYPE", 't')
            .Lists("ITYPE -i {input}", &UnitMirror::m_InputTypeList)
            .Visible(NotLogo)
            .On(MENU_CHOICE_VALID, ValidateType)
            .On(MENU_GET_VALUE, ReadIntoCell(kInputTypes, "input type"))
            .On(MENU_SET_VALUE, SetType),
        InputAdjustment(Integer(Id::ColorSpace, &In::m_ColorSpace), "ICSP", 'c')
            .Lists("ICSP -i {input}", &UnitMirror::m_ColorSpaceList)
            .Visible(NotLogo)
            .On(MENU_CHOICE_VALID, ValidateColorSpace)
            .On(MENU_CHOICE_COUNT, CountColorSpaces)
            .On(MENU_GET_VALUE, GetColorSpace)
            .On(MENU_SET_VALUE, SetColorSpace),
        InputSetting(Flag(Id::InputAutoAcquire, &In::m_InputAutoAcquire), "IAUTOACQ", 'm', Needs::Value)
            .Checks(NamesAnInput)
            .Selectable(AcquiresPerInput),

        InputAdjustment(Decimal(Id::Contrast, 1, &In::m_Contrast), "ICNT", 'c').Visible(NotLogo),
        InputAdjustment(Decimal(Id::Brightness, 1, &In::m_Brightness), "IBRT", 'b').Visible(NotLogo),

        // No command reports its limits, so it refuses every value.
        Decimal(Id::InputGamma, 1, &In::m_InputGamma).On(MENU_SET_VALUE, [](const Request&) { return false; }),

        Balance(Id::RedContrast, "IRCNT", 'r', &In::m_RedContrast).On(MENU_CHOICE_VALID, ValidateRedContrast),
        Balance(Id::GreenContrast, "IRCNT", 'g', &In::m_GreenContrast),
        Balance(Id::BlueContrast, "IRCNT", 'b', &In::m_BlueContrast),
        Balance(Id::RedBrightness, "IRBRT", 'r', &In::m_RedBrightness),
        Balance(Id::GreenBrightness, "IRBRT", 'g', &In::m_GreenBrightness),
        Balance(Id::BlueBrightness, "IRBRT", 'b', &In::m_BlueBrightness),
        Item(Id::RgbReset).Visible(RgbSpace),
        Action(Id::RgbResetAction, "IRBRT -i {input} -r 0")
            .Sends("IRBRT -i {input} -g 0")
            .Sends("IRBRT -i {input} -b 0")
            .Sends("IRCNT -i {input} -r 0")
            .Sends("IRCNT -i {input} -g 0")
            .Sends("IRCNT -i {input} -b 0")
            .Before(ResetBalance)
            .Marks(kChanged),

        InputAdjustment(Integer(Id::Hue, &In::m_Hue), "IHUE", 'h').Visible(NotRgbSpace).Selectable(HasHue),
        InputAdjustment(Integer(Id::Saturation, &In::m_Saturation), "ISAT", 's').Visible(NotRgbSpace),
        Item(Id::HueSaturationReset).Visible(NotRgbSpace),
        Action(Id::HueSaturationResetAction, "IHUE -i {input} -h 0")
            .Sends("ISAT -i {input} -s 100")
            .Before(ResetHueAndSaturation)
            .Marks(kChanged),

        InputSetting(Integer(Id::SyncSelect, &In::m_SyncSelect), "ISYNC", 's')
            .Lists("ISYNC -i {input}", &UnitMirror::m_SyncSelectList)
            .Selectable(AnalogRgb)
            .On(MENU_CHOICE_VALID, [](const Request& request) { return AnalogRgb(request.unit); })
            .On(MENU_GET_VALUE, GetSyncType),
        InputSetting(Integer(Id::SyncSlice, &In::m_SyncSlice), "ISLICE", 't', Needs::Value)
            .Checks(NamesAnInput)
            .Limited(Limits::Refused, kSyncSlices)
            .Selectable(AnalogRgb),
        InputSetting(Flag(Id::PulldownComp, &In::m_PulldownComp), "PCOMP", 'm').Checks(NamesAnInput),
    };
}

} // namespace sysif
