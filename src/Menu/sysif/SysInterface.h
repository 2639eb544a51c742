#pragma once

#include "Menu/sysif/MenuSystem.h"

#include <memory>
#include <string>

namespace sysif {
struct UnitMirror;
}

/// Turns the menu's operations into command lines, and keeps the menu's selections and what it has learned of the unit.
/// What each operation means for each id is in the tables that ItemRule.h lists.
class SysInterface : public MenuSystem {
public:
    /// Connects to the console port, over which lists are fetched, and reads the unit's state. Throws
    /// SysInterfaceConnectException.
    SysInterface(const std::string& host, int port);
    ~SysInterface() override;

    bool Cmd(eSysCmdType op, MenuId id, MenuData data = {}) override;
    bool FollowAdjustedInput() override;

    bool PreviewMezzIsPresent() const override;
    bool DVIFlexCableIsPresent() const override;
    bool Output3GSDIIsPresent() const override;

private:
    std::unique_ptr<sysif::UnitMirror> m_unit;
    int m_followedInput; ///< the adjusted input as the menu last heard of it; many operations change the mirror's
};
