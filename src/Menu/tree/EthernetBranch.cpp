// SETUP > System > Ethernet: the unit's addresses and the link to the presentation controller.

#include "Menu/tree/Branches.h"

namespace tree {
namespace {

/// The editor finds its three companions by their place behind it, and moves the cursor's columns itself.
Item AddressMenu(MenuId id, const char* title, const char* header, const Item& editor)
{
    // The cursor and the confirmation carry the same ids in all four address menus, so a rule for
    // either id has to suit whichever editor stands in front of it.
    const Item MenuNode_EditIP_Cursor = Cursor(MenuId::AddressCursor, 3, 7);
    // It has no id and starts empty, yet it must stay in the level: it keeps the second place
    // behind the editor.
    const Item errorLine = StatusLine(MenuId::None, "");
    const Item MenuNode_ConfirmIPChanges = Confirm(MenuId::AddressConfirm, "APPLY CHANGES?\n", kYesOrNo);

    // The editor comes first, then cursor, error line and confirmation. Inserting or swapping a
    // row here would make the editor pick the wrong companion in each address menu.
    return SubMenu(id, title).Level(header, {editor, MenuNode_EditIP_Cursor, errorLine, MenuNode_ConfirmIPChanges});
}

Item MenuNode_ConfigNetwork()
{
    const Item MenuNode_EditIP = Address(MenuId::StaticIp, nullptr);
    const Item MenuNode_SetStaticIP = AddressMenu(MenuId::StaticIpMenu, "Set Static IP", "STATIC IP", MenuNode_EditIP);
    const Item MenuNode_EditNetmask = Address(MenuId::Netmask, nullptr, {255, 255, 255, 0});
    const Item MenuNode_SetNetmask = AddressMenu(MenuId::NetmaskMenu, "Set Netmask", "NETMASK", MenuNode_EditNetmask);
    const Item MenuNode_EditGateway = Address(MenuId::Gateway, nullptr);
    const Item MenuNode_SetGateway = AddressMenu(MenuId::GatewayMenu, "Set Gateway", "GATEWAY", MenuNode_EditGateway);

    return SubMenu(MenuId::ConfigNetwork, "Config Network")
        .Level("CONFIG NETWORK", {MenuNode_SetStaticIP, MenuNode_SetNetmask, MenuNode_SetGateway});
}

Item MenuNode_RemoteControl()
{
    const Item MenuNode_RemoteControlUnitID = Integer(MenuId::UnitId, "Unit ID");
    const Item MenuNode_RemoteControlEditIP = Address(MenuId::ControllerIp, nullptr);
    const Item MenuNode_SetRemoteControlIP =
        AddressMenu(MenuId::ControllerIpMenu, "IP", "IP", MenuNode_RemoteControlEditIP);
    // Keep the %s when rewording: it marks the place of the status text, and the spaces before it
    // set the column.
    const Item MenuNode_RemoteControlStatus = Label(MenuId::ControllerStatus, "Status       %s");
    const Item MenuNode_RemoteControlConnect = Boolean(MenuId::ControllerConnect, "Connect", kInitiallyOn);
    // User Preference ends with the same shared item, so a change in its builder shows in both
    // branches.
    const Item MenuNode_RemoteControlSystemSaveConfig = MenuNode_SystemSaveConfig();

    return SubMenu(MenuId::RemoteControl, "Remote Control")
        .Level("VEXOR REMOTE CONTROL",
               {MenuNode_RemoteControlUnitID, MenuNode_SetRemoteControlIP, MenuNode_RemoteControlStatus,
                MenuNode_RemoteControlConnect, MenuNode_RemoteControlSystemSaveConfig});
}

} // namespace

Item MenuNode_Ethernet()
{
    const Item MenuNode_DHCP = Boolean(MenuId::Dhcp, "DHCP");
    // The address shown here has an id of its own, apart from the StaticIp that the editor below
    // Config Network works on.
    const Item MenuNodeStaticIPAddress = Address(MenuId::CurrentIp, "IP").ReadOnly();
    const Item MenuNode_MACAddress = Mac(MenuId::MacAddress, "M").ReadOnly();

    return SubMenu(MenuId::Ethernet, "Ethernet")
        .Level("ETHERNET", {MenuNode_DHCP, MenuNode_ConfigNetwork(), MenuNode_RemoteControl(), MenuNodeStaticIPAddress,
                            MenuNode_MACAddress});
}

} // namespace tree
