#include "Menu/sysif/UnitMirror.h"

#include "Menu/sysif/ItemRule.h"
#include "video/SDI.h"

#include <utility>

namespace sysif {

UnitMirror::UnitMirror(const std::string& host, int port) : m_connection(host, port)
{
    // Stand-ins until the unit has been asked.
    constexpr int kPresumedFormat = 80;
    m_Inputs[2].m_InputFormat = m_Inputs[3].m_InputFormat = kPresumedFormat;
    for (int input = kFirstDviInput; input <= kInputCount; ++input)
        m_Inputs[input].m_InputType = ToInt(eInputTypes::DVI);
    for (int input = kFirstInput; input <= kLastDviInput; ++input) {
        m_Inputs[input].m_Sampling = 1;
        m_Inputs[input].m_ColorSpace.value = ToInt(eColorSpace::YCbCr);
    }
    for (int input = kFirstInput; input <= kSdiInput; ++input)
        m_FileAssociation[input].value = input;
}

bool UnitMirror::Get(MenuId id, MenuData data)
{
    return Apply(*this, MENU_GET_VALUE, id, data);
}

bool UnitMirror::Set(MenuId id, MenuData data)
{
    return Apply(*this, MENU_SET_VALUE, id, data);
}

bool UnitMirror::Fetch(MenuId list)
{
    return Apply(*this, MENU_GET_LIST, list, {});
}

std::string UnitMirror::Expand(std::string line, const std::string& value) const
{
    const auto fill = [&line](std::string_view name, const std::string& text) {
        if (const size_t place = line.find(name); place != std::string::npos)
            line.replace(place, name.size(), text);
    };
    fill("{input}", std::to_string(m_Input));
    fill("{pip}", std::to_string(m_PipSelect));
    fill("{edid}", std::to_string(m_EdidInput));
    fill("{equaliser}", std::to_string(m_CableEqInput));
    fill("{logo}", std::to_string(m_LogoSelection));
    fill("{value}", value);
    return line;
}

int UnitMirror::Send(const std::string& line, const std::string& value) const
{
    return FinalStatus(SendReceive(Expand(line, value) + '\n'));
}

Reply UnitMirror::Ask(const std::string& query, size_t length, std::string_view flags) const
{
    return Reply(SendReceive(Expand(query) + '\n').substr(0, length), flags);
}

void UnitMirror::ChangeAdjustPath(int path)
{
    const eAdjustSelect chosen =
        path == ToInt(eAdjustSelect::Preview) ? eAdjustSelect::Preview : eAdjustSelect::Program;
    if (std::exchange(m_AdjustPath, chosen) != chosen)
        m_LogoChanged = true;
}

void UnitMirror::ReadAdjustPath()
{
    int path = 0;
    if (!Get(MenuId::AdjustPath, &path))
        return;
    ChangeAdjustPath(path);

    if (m_AdjustPath == eAdjustSelect::Program)
        m_Input = m_SelectedInput;
    else if (ProgramPreviewStatus preview; Get(MenuId::PreviewStatus, &preview) && IsInputNumber(preview.input))
        m_Input = preview.input;
}

void UnitMirror::ReadAdjustedInput()
{
    InputMirror& input = Input();
    Get(MenuId::InputType);
    Get(MenuId::InputFormat, &input.m_InputFormat);
    input.m_ColorSpace.valid = false;
    Get(MenuId::ColorSpace);
    Get(MenuId::Sampling);
    Get(MenuId::SyncSelect, &input.m_SyncSelect);
    Get(MenuId::FillMode);
}

std::optional<eOutMode> UnitMirror::OutputMode()
{
    if (int mode = 0; Get(MenuId::OutputMode, &mode))
        return static_cast<eOutMode>(mode);
    return std::nullopt;
}

bool UnitMirror::LogoIsOnAdjustedPath() const
{
    return m_AdjustPath == eAdjustSelect::Program ? m_LogoOnProgram : m_LogoOnPreview;
}

bool UnitMirror::IsDviChoice(int input) const
{
    return input == kAllInputs || (IsDviInput(input) && (input < kFirstFlexCableInput || m_DviFlexCablePresent));
}

} // namespace sysif
