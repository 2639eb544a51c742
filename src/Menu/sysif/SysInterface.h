#pragma once

#include "Menu/sysif/MenuSystem.h"

#include <string>

/// Turns the menu's operations into command lines, and keeps the menu's selections and what it has learned of the unit.
class SysInterface : public MenuSystem {
public:
    /// Connects to the console port, over which lists are fetched, and reads the unit's state. Throws
    /// SysInterfaceConnectException.
    SysInterface(const std::string& host, int port);
    ~SysInterface() override;

    bool Cmd(eSysCmdType op, MenuId id, MenuData data = {}) override;
    bool FollowAdjustedInput() override;

    bool PreviewMezzIsPresent() const override { return m_PreviewMezzPresent; }
    bool DVIFlexCableIsPresent() const override { return m_DviFlexCablePresent; }
    bool Output3GSDIIsPresent() const override { return m_Output3GSdiPresent; }

private:
    bool m_PreviewMezzPresent = false;
    bool m_DviFlexCablePresent = false;
    bool m_Output3GSdiPresent = false;
};
