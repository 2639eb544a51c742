// The saved part of the system settings: one list of fields, from which defaults, load, save and dump work.

#include "settings/SystemSetting.h"

#include "board/FPGA.h"
#include "board/UnitIdentity.h"
#include "common/SysErrors.h"
#include "settings/SystemLimits.h"
#include "settings/xml_util.h"
#include "system/enet_util.h"
#include "util/SysPrint.h"
#include "util/Text.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>

// Ties one setting's names to closures that work on its member. The closures hide the member's
// type, so settings of different types can stand in one list, and load, save and dump need no case
// for each.
class SystemSettingField {
public:
    std::string element;
    std::string label; ///< in the dump; a field without one is left out
    std::function<void()> setDefault;
    std::function<bool(const std::string&)> parse; ///< false, with nothing changed, for a text that is no valid value
    // Must be a text that `parse` reads back, for Save() writes it and the next Load() parses it.
    std::function<std::string()> fileText;
    std::function<std::string()> dumpText;
};

namespace {

using Field = SystemSettingField;

constexpr const char* kRootElement = "SystemSettings";
constexpr float kHighestFloat = std::numeric_limits<float>::max();
// For a floating type min() is the smallest normal positive number, not the lowest one, so as a
// lower limit it refuses 0 and negative numbers.
constexpr float kLeastPositiveFloat = std::numeric_limits<float>::min();

/// The dump begins with these and goes on in the order of the file.
constexpr std::string_view kDumpedFirst[] = {
    "PreviewInput", "ProgramInput",   "DisplayBrightness", "AutoAcquireMode", "AutoConfigMode",
    "AutoSaveMode", "AutoTakeMode",   "DHCPMode",          "IPAddress",       "SubnetMask",
    "GateWay",      "TransitionTime", "ContextMode",       "LockoutMode",
};

struct Names {
    std::string element;
    std::string label;
};

/// For a field whose member is named after its element.
Names Plain(const std::string& element)
{
    return {element, "m_" + element};
}

/// For the entry of input, output or PIP `number`. The "%d" in `element` stands for that number.
Names Numbered(const char* element, const char* array, int number)
{
    // Elements count from 1 and array entries from 0: "InputMap%d", "m_InputMapNum" and 3 give the
    // names InputMap3 and m_InputMapNum[2].
    return {StringPrintf(element, number), StringPrintf("%s[%d]", array, number - 1)};
}

// Serves int, bool and enumeration members by way of int. `value` is captured by reference, so the
// member must outlive the field.
template <typename T>
Field Integer(const Names& names, std::atomic<T>& value, std::type_identity_t<T> initial, int min, int max,
              std::function<bool(int)> allowed = nullptr)
{
    const auto parse = [&value, min, max, allowed](const std::string& text) {
        int number = 0;
        // `allowed` is asked last, so it sees numbers within min and max alone.
        if (!from_string(number, text, std::dec) || number < min || number > max || (allowed && !allowed(number)))
            return false;
        // Stored after the last check, so a refused text leaves the old value standing.
        value = static_cast<T>(number);
        return true;
    };
    const auto text = [&value] { return to_string(static_cast<int>(value.load())); };
    return {names.element, names.label, [&value, initial] { value = initial; }, parse, text, text};
}

Field Integer(const Names& names, std::atomic<int>& value, int initial, SettingLimits<int> limits)
{
    return Integer(names, value, initial, limits.min, limits.max);
}

// Each number from `first` to `last` is accepted, so the enumeration must have no gap between
// them: with Black to Custom, 1 to 4 load, while 0 and 5 are refused.
template <typename Enum>
Field Choice(const Names& names, std::atomic<Enum>& value, Enum initial, Enum first, Enum last)
{
    return Integer(names, value, initial, ToInt(first), ToInt(last));
}

/// 0 or 1, and nothing else.
Field Switch(const Names& names, std::atomic<bool>& value, bool initial)
{
    // A 2 is refused and the old value stays, where YesNo() would take it as true.
    return Integer(names, value, initial, 0, 1);
}

/// Any number but 0 is yes.
Field YesNo(const Names& names, std::atomic<bool>& value, bool initial)
{
    // The whole range of int passes and the cast to bool does the rest: 5 and -1 both load as true
    // and are saved again as 1.
    return Integer(names, value, initial, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

Field Real(const Names& names, std::atomic<float>& value, float initial, float min, float max, const char* dumpFormat)
{
    const auto parse = [&value, min, max](const std::string& text) {
        float number = 0;
        if (!from_string(number, text, std::dec) || number < min || number > max)
            return false;
        value = number;
        return true;
    };
    // With %5.2f the dump shows 33.333 as 33.33; the file's text does not depend on that format.
    return {names.element,
            names.label,
            [&value, initial] { value = initial; },
            parse,
            [&value] { return FloatText(value.load()); },
            [&value, dumpFormat] { return StringPrintf(dumpFormat, value.load()); }};
}

// A window that keeps its aspect ratio may be sized beyond the commands' own limits, so these are wide.
Field PipSize(const Names& names, std::atomic<float>& percent)
{
    // The default is 100 percent, and 150 loads as well, while 0 does not.
    return Real(names, percent, 100, kLeastPositiveFloat, kHighestFloat, "%5.2f");
}

Field PipPosition(const Names& names, std::atomic<float>& percent)
{
    return Real(names, percent, 0, -kHighestFloat, kHighestFloat, "%5.2f");
}

Field Address(const Names& names, Guarded<std::string>& value, const char* initial)
{
    const auto parse = [&value](const std::string& text) {
        if (!IsDottedQuad(text))
            return false;
        value.Set(text);
        return true;
    };
    const auto text = [&value] { return value.Get(); };
    // `initial` is captured as a pointer, not copied, so it must be a string literal or live as
    // long as the field.
    return {names.element, names.label, [&value, initial] { value.Set(initial); }, parse, text, text};
}

/// For a setting of an input or a board that this unit lacks, as a larger unit may have saved it: only the default
/// loads, and any other value is warned of.
template <typename T>
Field OnlyDefault(const Names& names, std::atomic<T>& value, std::type_identity_t<T> initial)
{
    const int number = static_cast<int>(initial);
    // Minimum and maximum are both the default. For CblEq with its default of 12, the text 12
    // loads, while 11 or 13 gets a warning.
    return Integer(names, value, initial, number, number);
}

/// For a setting that this unit offers no choice in: whatever the file says, it has its default.
Field Fixed(Field field)
{
    // An empty `parse` tells LoadField() to set the default without a warning.
    field.parse = nullptr;
    return field;
}

void LoadField(const ticpp::Element& root, const Field& field)
{
    const std::optional<ticpp::Element> element = root.FindChildElement(field.element);
    if (!element)
        return;
    // Tested before the text is read, because calling an empty std::function throws.
    if (!field.parse)
        return field.setDefault();
    // Caught for each field on its own, so that an element without readable text does not keep the
    // rest from loading.
    try {
        const std::string text = element->GetText();
        // `parse` has changed nothing when it fails, so fileText() still gives the value that
        // stays in force.
        if (!field.parse(text))
            WarningPrintf(kLogGeneral, "SystemSettings.xml: %s \"%s\" is not valid, keeping %s\n",
                          field.element.c_str(), text.c_str(), field.fileText().c_str());
    } catch (const ticpp::Exception& exception) {
        ReportXmlException("loading", kRootElement, exception);
    }
}

} // namespace

/// In the order of the file: names, member, default, range.
std::vector<Field> SystemSetting::Fields()
{
    // Asked at each call: several ranges and defaults below depend on whether the preview board is
    // there.
    const bool mezzanine = GetFPGA()->PreviewMezzInstalled();
    // The file is loaded before start-up has taken the unit type from the board.
    const bool large = GetFPGA()->ReadsAsLargeUnit();
    // Lets Integer() refuse an input that lies within the range but that this unit's family lacks.
    const auto fitted = [large](int input) { return UnitFamilyHasInput(input, large); };

    std::vector<Field> fields = {
        Address(Plain("IPAddress"), m_IPAddress, "192.168.0.1"),
        Address(Plain("SubnetMask"), m_SubnetMask, "255.255.255.0"),
        Address({"GateWay", "m_Gateway"}, m_Gateway, "192.168.0.2"),
        Integer(Plain("DisplayBrightness"), m_DisplayBrightness, 5, kDisplayBrightnessLimits),
        Real(Plain("TransitionTime"), m_TransitionTime, 1, kTransitionTimeLimits.min, kTransitionTimeLimits.max, "%f"),
        YesNo(Plain("AutoSaveMode"), m_AutoSaveMode, true),
        YesNo(Plain("AutoTakeMode"), m_AutoTakeMode, false),
        Choice(Plain("AutoAcquireMode"), m_AutoAcquireMode, eAutoAcquireMode::AllOn, eAutoAcquireMode::AllOff,
               eAutoAcquireMode::PerInput),
        YesNo(Plain("AutoConfigMode"), m_AutoConfigMode, false),
        Switch(Plain("ContextMode"), m_ContextMode, true),
        Choice(Plain("LockoutMode"), m_LockoutMode, eLockoutMode::Unlocked, eLockoutMode::Unlocked,
               eLockoutMode::Executive),
        Switch(Plain("DHCPMode"), m_DHCPMode, false),
        Integer(Plain("ProgramInput"), m_ProgramInput, kFirstInput, kFirstInput, kInputCount, fitted),
        Integer(Plain("PreviewInput"), m_PreviewInput, kFirstInput, kFirstInput, kInputCount, fitted),
        Integer(Plain("Baud"), m_Baud, 0, kBaudLimits),
        Integer(Plain("Parity"), m_Parity, 0, kParityLimits),
        Integer(Plain("HandShaking"), m_HandShaking, 0, kHandShakingLimits),
        Switch({"BlackMode", ""}, m_BlackMode, false),
        Choice(Plain("Background"), m_Background, eBackground::Black, eBackground::Black, eBackground::Custom),
        Choice({"BackgroundPvw", "m_PvwBackground"}, m_PvwBackground, eBackground::Black, eBackground::Black,
               mezzanine ? eBackground::Custom : eBackground::Black),
        Integer(Plain("BackgroundRed"), m_BackgroundRed, 0, kBackgroundColorLimits),
        Integer(Plain("BackgroundGreen"), m_BackgroundGreen, 0, kBackgroundColorLimits),
        Integer(Plain("BackgroundBlue"), m_BackgroundBlue, 75, kBackgroundColorLimits),
        Integer(Plain("SelectedLogo"), m_SelectedLogo, 0, 0, kLogoCount),
    };
    const auto add = [&fields](Field field) { fields.push_back(std::move(field)); };

    // Every model keeps an association for each of inputs 1-9, so that a file serves larger units too.
    for (int n = kFirstInput; n <= kInputCount; ++n)
        add(Integer(Numbered("InputMap%d", "m_InputMapNum", n), m_InputMapNum[n - 1], n, 1, kInputConfigCount));

    // Without a preview output, adjustments can only be watched on program.
    const Field adjustSelect =
        Choice(Plain("AdjustSelect"), m_AdjustSelect, mezzanine ? eAdjustSelect::Preview : eAdjustSelect::Program,
               eAdjustSelect::Preview, eAdjustSelect::Program);
    // Without the preview board Fixed() drops a saved choice in silence, unlike the preview source
    // below, where a saved Program then draws a warning.
    add(mezzanine ? adjustSelect : Fixed(adjustSelect));
    add(Choice(Plain("PreviewSource"), m_PreviewSource, ePreviewSource::Preview, ePreviewSource::Preview,
               mezzanine ? ePreviewSource::Program : ePreviewSource::Preview));

    // An input that is not fitted still gets its field, so the list has the same elements on every
    // unit and just the accepted values differ.
    for (int n = kFirstDviInput; n <= kLastDviInput; ++n) {
        const Names names = Numbered("HDCPMode%d", "m_HDCPInputMode", n);
        add(fitted(n) ? YesNo(names, m_HDCPInputMode[n - 1], false)
                      : OnlyDefault(names, m_HDCPInputMode[n - 1], false));
    }
    for (const int n : {kProgramOutput, kPreviewOutput}) {
        const Names names = Numbered("HDCPOutputMode%d", "m_HDCPOutputMode", n);
        // The program output is always there; the preview output comes with the mezzanine.
        const bool exists = n == kProgramOutput || mezzanine;
        add(exists ? YesNo(names, m_HDCPOutputMode[n - 1], false) : OnlyDefault(names, m_HDCPOutputMode[n - 1], false));
    }
    for (int n = kFirstDviInput; n <= kLastDviInput; ++n) {
        const Names names = Numbered("CblEq%d", "m_CblEq", n);
        add(fitted(n) ? Integer(names, m_CblEq[n - 1], 12, kCableEqLimits) : OnlyDefault(names, m_CblEq[n - 1], 12));
    }

    add(Integer(Plain("UnitID"), m_UnitID, 25, kUnitIdLimits));
    add(Choice(Plain("OrvaneMode"), m_OrvaneMode, eMode::Off, eMode::Off, eMode::On));
    add(Address({"OrvaneIP", "m_OrvaneIPAddress"}, m_OrvaneIPAddress, "192.168.0.1"));
    add(Choice(Plain("OutMode"), m_OutMode, eOutMode::FullScreen, eOutMode::FullScreen,
               mezzanine ? eOutMode::Matrix : eOutMode::Pip));
    add(Choice(Plain("PipUnits"), m_PipUnits, eUnitEnum::Pixel, eUnitEnum::Percent, eUnitEnum::Pixel));

    for (int n = 1; n <= kPipWindowCount; ++n) {
        add(YesNo(Numbered("Pip%dMode", "m_PipMode", n), m_PipMode[n - 1], true));
        // PIP 1 starts with configuration 1 and PIP 2 with configuration 2.
        add(Integer(Numbered("Pip%dCfgFile", "m_PipCfgFile", n), m_PipCfgFile[n - 1], n, 1, kPipConfigCount));
        add(PipSize(Numbered("Pip%dHSizePct", "m_PipHSizePercent", n), m_PipHSizePercent[n - 1]));
        add(PipSize(Numbered("Pip%dVSizePct", "m_PipVSizePercent", n), m_PipVSizePercent[n - 1]));
        add(PipPosition(Numbered("Pip%dHPosPct", "m_PipHPosPercent", n), m_PipHPosPercent[n - 1]));
        add(PipPosition(Numbered("Pip%dVPosPct", "m_PipVPosPercent", n), m_PipVPosPercent[n - 1]));
    }
    return fields;
}

// The constructor calls this before Load(), which relies on values being there already.
void SystemSetting::SetDefaults()
{
    for (const Field& field : Fields())
        field.setDefault();
}

void SystemSetting::Load()
{
    try {
        // A file that cannot be read or parsed is reported and changes nothing; at start-up that
        // leaves the defaults in force.
        const ticpp::Document document = m_File.Load();
        if (const std::optional<ticpp::Element> root = document.FindChildElement(kRootElement)) {
            // Elements are found by name, so their order in the file is free, and elements without
            // a field are passed over.
            for (const Field& field : Fields())
                LoadField(*root, field);
        }
    } catch (const ticpp::Exception& exception) {
        ReportXmlException("loading", kRootElement, exception);
    }
}

int SystemSetting::Save()
{
    try {
        const ticpp::Document document = SettingsFile::NewDocument("System");
        const ticpp::Element root = AddElement(document, kRootElement);
        // Writes the values now in memory, so a text that Load() refused is replaced in the file
        // by the value that was kept.
        for (const Field& field : Fields())
            AddStringElement(root, field.element, field.fileText());
        // The document is complete before the file is touched, so an exception while building it
        // leaves the old file as it was.
        return m_File.Save(document);
    } catch (const ticpp::Exception& exception) {
        return ReportXmlException("saving", kRootElement, exception);
    }
}

void SystemSetting::Print()
{
    // A field that is not listed gets the end of the array as its rank, behind each listed one.
    const auto rank = [](const Field& field) {
        return std::find(std::begin(kDumpedFirst), std::end(kDumpedFirst), field.element);
    };
    std::vector<Field> fields = Fields();
    // Unlisted fields all rank the same, so the sort must be stable to keep them in file order.
    std::stable_sort(fields.begin(), fields.end(), [&](const Field& a, const Field& b) { return rank(a) < rank(b); });

    for (const Field& field : fields) {
        // A label with an index is padded one column less than a plain one: m_CblEq[0] gets 11
        // spaces to fill 21 columns, m_Baud 16 to fill 22.
        const int width = field.label.ends_with(']') ? 21 : 22;
        // BlackMode has an empty label: it is saved but not printed.
        if (!field.label.empty())
            printf("%-*s(%s)\n", width, field.label.c_str(), field.dumpText().c_str());
    }
}
