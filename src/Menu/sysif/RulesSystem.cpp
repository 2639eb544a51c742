// The System branch, but for the network.

#include "Menu/sysif/ItemRule.h"

#include "settings/SystemLimits.h"

#include <cstdio>

namespace sysif {
namespace {

using Unit = UnitMirror;

constexpr UnsavedFlag kChanged = &Unit::m_SystemChanged;
constexpr Range kBrightnessLevels{kDisplayBrightnessLimits.min, kDisplayBrightnessLimits.max};
constexpr Range kEdidInputs{kAllInputs, kLastDviInput};

// EDID

bool SetEdidInput(const Request& request)
{
    if (!request.Validate() || !request.SendValue())
        return false;
    request.unit.Fetch(MenuId::EdidType);
    return true;
}

bool GetEdidFormat(const Request& request)
{
    const Reply reply = request.Ask();
    const int input = reply.Integer('i');
    if (reply.Failed() || !kEdidInputs.Contains(input))
        return false;

    std::string& name = request.unit.m_EdidFormatName.at(input);
    name = reply.Text('f').value_or(kNoFormatName);
    request.GiveChoice(name, &request.unit.m_EdidFormat.at(input));
    return true;
}

bool ChooseEdidFormat(const Request& request)
{
    if (const int* format = request.data.As<int>())
        request.unit.m_EdidFormat.at(kAllInputs) = *format;
    if (const MenuText name = request.ChosenText())
        request.unit.m_ChosenEdidFormat = *name;
    return true;
}

bool ProgramEdidFormat(const Request& request)
{
    return request.unit.Send(request.rule.lines.front(), request.unit.m_ChosenEdidFormat) == eSUCCESS;
}

bool EdidHasType(UnitMirror& unit)
{
    return unit.m_EdidInput == kAllInputs || unit.m_EdidInput >= kFirstDviInput;
}

bool EdidTypeCanChange(UnitMirror& unit)
{
    return unit.IsDviChoice(unit.m_EdidInput);
}

bool NameEdidTypeInputs(const Request& request)
{
    if (request.unit.m_EdidInput != kAllInputs)
        return request.data.GiveText("");
    return request.data.GiveText(request.unit.m_DviFlexCablePresent ? "(5-8)" : "(5-6)");
}

bool GetEdidType(const Request& request)
{
    if (!request.With({}).ReadValue())
        return false;

    int& type = request.unit.m_EdidType;
    request.GiveChoice(
        NameOf(type, {{ToInt(tag_eEdidInputType::Analog), "Analog"}, {ToInt(tag_eEdidInputType::Digital), "Digital"}},
               nullptr),
        &type);
    return true;
}

bool ChooseEdidType(const Request& request)
{
    const int* type = request.data.As<int>();
    if (type)
        request.unit.m_ChosenEdidType = request.unit.m_EdidType = *type;
    return type != nullptr;
}

bool ProgramEdidType(const Request& request)
{
    return EdidTypeCanChange(request.unit) && request.Act();
}

// Cable equaliser

constexpr const char* kEqualiserSetting = "CBLEQ -i {equaliser} -c {value}";

bool SetEqualiserInput(const Request& request)
{
    const int* input = request.data.As<int>();
    const bool accepted = input && request.unit.IsDviChoice(*input);
    request.unit.m_CableEqInput = accepted ? *input : kAllInputs;
    return accepted;
}

ItemRule EqualiserAtLimit(MenuId id, int IntegerDataObject_t::*limit)
{
    return Action(id, kEqualiserSetting, &Unit::m_CableEq).On(MENU_SET_VALUE, [limit](const Request& request) {
        IntegerDataObject_t& equaliser = request.unit.m_CableEq;
        if (!equaliser.valid)
            return false;
        equaliser.value = equaliser.*limit;
        return request.Act();
    });
}

// Temperature

/// One reading serves both rows. Of the reply's three sensors the last counts.
bool GetFahrenheit(const Request& request)
{
    const Reply reply = request.Ask();
    if (reply.Failed())
        return false;
    request.unit.m_Temperature = reply.Decimal('c');
    request.data.Give(reply.Decimal('f'));
    return true;
}

// Serial port

MenuText BaudName(int baud)
{
    return NameOf(baud, {{0, "9600"}, {1, "38400"}, {2, "57600"}}, "115200");
}

MenuText ParametersName(int parameters)
{
    return NameOf(parameters, {{1, "E71"}, {2, "O71"}, {3, "E72"}, {4, "O72"}}, "N81");
}

ItemRule Serial(ItemRule row, char letter)
{
    row.Query(std::string("SERIAL -? -") + letter, letter)
        .Sends(std::string("SERIAL -") + letter + " {value}")
        .Marks(kChanged);
    return row;
}

/// The tree has its choices; the unit lists none.
ItemRule SerialChoice(MenuId id, char letter, int Unit::*choice, MenuText (*name)(int), const char* what)
{
    const auto get = [=](const Request& request) {
        if (!request.data.As<MenuText>() || !request.With({}).ReadValue())
            return false;
        request.GiveChoice(name(request.unit.*choice), &(request.unit.*choice));
        return true;
    };
    const auto list = [what](const Request&) {
        printf("!!!!  What's the command to get List for Serial %s? !!!!!\n", what);
        return false;
    };
    return Serial(Integer(id, choice), letter).On(MENU_GET_VALUE, get).On(MENU_GET_LIST, list);
}

void ResetSerialChoices(UnitMirror& unit)
{
    unit.m_SerialBaud = Unit::kResetBaud;
    unit.m_SerialParameters = Unit::kResetParameters;
}

// File association

ItemRule FileAssociation(int input)
{
    const auto validate = [input](const Request& request) {
        const IntegerDataObject_t& files = request.unit.m_FileAssociation.at(input);
        const int* file = request.data.As<int>();
        return file && files.valid && Range{files.min, files.max}.Contains(*file);
    };
    const std::string command = "IMAP -i " + std::to_string(input);
    return Integer(IdAfter(MenuId::FileAssociation1, input - kFirstInput), {&Unit::m_FileAssociation, input})
        .Query(command + " -?", 'f', Needs::ValueAndLimits)
        .Sends(command + " -f {value}")
        .On(MENU_CHOICE_VALID, validate);
}

} // namespace

Rules SystemRules()
{
    using Id = MenuId;

    // With -f, VFDBRT and LOCKOUT send the menu no event about its own change, and DIAG no progress texts.
    Rules rules = {
        SavedLevel(Id::System, "SAVE", kChanged),
        Save(Id::SaveSystem, "SAVE", kChanged),
        Integer(Id::VfdBrightness)
            .Query("VFDBRT -? -f", 'b')
            .Sends("VFDBRT -b {value} -f")
            .Limited(Limits::Refused, kBrightnessLevels)
            .Marks(kChanged),
        Integer(Id::Lockout).Sends("LOCKOUT -m {value} -f"),
        Action(Id::ExecutiveMode, "LOCKOUT -m 2 -f").Visible([](UnitMirror& unit) {
            return unit.OutputMode() == eOutMode::FullScreen;
        }),
        Action(Id::DiagnosticsAction, "DIAG -f").Expects(Outcome::Success),

        Integer(Id::EdidInput, &Unit::m_EdidInput)
            .Remembered()
            .Limited(Limits::Refused, kEdidInputs)
            .On(MENU_SET_VALUE, SetEdidInput),
        Item(Id::EdidFormat)
            .Query("EDID -? -i {edid}", 'f')
            .Lists("EDID -i {edid}", &Unit::m_EdidFormatList)
            .On(MENU_GET_VALUE, GetEdidFormat)
            .On(MENU_SET_VALUE, ChooseEdidFormat),
        Action(Id::EdidFormatAction, "EDID -i {edid} -f \"{value}\"").On(MENU_SET_VALUE, ProgramEdidFormat),
        Integer(Id::EdidType, &Unit::m_EdidType)
            .Query("EDIDTYPE -i {edid} -?", 't')
            .Lists("EDIDTYPE -i {edid}", &Unit::m_EdidTypeList)
            .Visible(EdidHasType)
            .Selectable(EdidTypeCanChange)
            .On(MENU_GET_TEXT, NameEdidTypeInputs)
            .On(MENU_GET_VALUE, GetEdidType)
            .On(MENU_SET_VALUE, ChooseEdidType),
        Action(Id::EdidTypeAction, "EDIDTYPE -i {edid} -t {value}", &Unit::m_ChosenEdidType)
            .Expects(Outcome::Success)
            .Marks(kChanged)
            .On(MENU_SET_VALUE, ProgramEdidType),

        Integer(Id::CableEqInput, &Unit::m_CableEqInput).Remembered().On(MENU_SET_VALUE, SetEqualiserInput),
        Integer(Id::CableEqValue, &Unit::m_CableEq)
            .Query("CBLEQ -i {equaliser} -?", 'c', Needs::ValueAndLimits)
            .Sends(kEqualiserSetting)
            .Limited(Limits::FromUnit)
            .Marks(kChanged),
        Action(Id::CableEqDefaultAction, kEqualiserSetting, &Unit::m_CableEq).Before([](UnitMirror& unit) {
            unit.m_CableEq.value = Unit::kDefaultCableEq;
        }),
        EqualiserAtLimit(Id::CableEqMaximumAction, &IntegerDataObject_t::max),
        EqualiserAtLimit(Id::CableEqMinimumAction, &IntegerDataObject_t::min),

        Decimal(Id::TemperatureF, 2).Query("TEMP -?", 'f').On(MENU_GET_VALUE, GetFahrenheit),
        Decimal(Id::TemperatureC, 2, &Unit::m_Temperature).Remembered(),

        SerialChoice(Id::SerialBaud, 'b', &Unit::m_SerialBaud, BaudName, "Baud Rate"),
        SerialChoice(Id::SerialParameters, 'p', &Unit::m_SerialParameters, ParametersName, "Parameters"),
        Serial(Flag(Id::SerialHandshake, &Unit::m_SerialHandshake), 'h').Selectable(Never),
        Action(Id::SerialResetAction, "SERIAL -b 3 -p 0 -h 0").Before(ResetSerialChoices).Marks(kChanged),
    };

    for (int input = kFirstInput; input <= kSdiInput; ++input)
        rules.push_back(FileAssociation(input));
    return rules;
}

} // namespace sysif
