#include "Menu/sysif/SysInterface.h"

#include "Menu/sysif/ItemRule.h"

SysInterface::SysInterface(const std::string& host, int port) : m_unit(std::make_unique<sysif::UnitMirror>(host, port))
{
    sysif::UnitMirror& unit = *m_unit;
    unit.Get(MenuId::SerialHandshake);
    unit.Get(MenuId::PreviewMezzPresent, &unit.m_PreviewMezzPresent);
    unit.Get(MenuId::DviFlexCablePresent, &unit.m_DviFlexCablePresent);
    unit.Get(MenuId::Output3GSdiPresent, &unit.m_Output3GSdiPresent);

    unit.Get(MenuId::SelectedInput);
    unit.m_Input = unit.m_SelectedInput;
    if (unit.m_PreviewMezzPresent)
        unit.ReadAdjustPath();
    unit.ReadAdjustedInput();
    m_followedInput = unit.m_Input;

    unit.Get(MenuId::EdidFormat);
    unit.Get(MenuId::AutoTake);
}

SysInterface::~SysInterface() = default;

bool SysInterface::Cmd(eSysCmdType op, MenuId id, MenuData data)
{
    return sysif::Apply(*m_unit, op, id, data);
}

bool SysInterface::FollowAdjustedInput()
{
    m_unit->Get(MenuId::SelectedInput);
    m_unit->ReadAdjustPath();
    if (m_unit->m_Input == m_followedInput)
        return false;

    m_followedInput = m_unit->m_Input;
    m_unit->ReadAdjustedInput();
    return true;
}

bool SysInterface::PreviewMezzIsPresent() const
{
    return m_unit->m_PreviewMezzPresent;
}

bool SysInterface::DVIFlexCableIsPresent() const
{
    return m_unit->m_DviFlexCablePresent;
}

bool SysInterface::Output3GSDIIsPresent() const
{
    return m_unit->m_Output3GSdiPresent;
}
