// The Ethernet and Remote Control levels.

#include "Menu/sysif/ItemRule.h"

#include "system/enet_util.h"
#include "util/Text.h"

#include <algorithm>
#include <cstdlib>

namespace sysif {
namespace {

using Unit = UnitMirror;

constexpr UnsavedFlag kChanged = &Unit::m_SystemChanged;

/// The unit keeps an address as it was typed, so its groups may have leading zeros.
bool GetAddress(const Request& request)
{
    const Reply reply = request.Ask();
    if (const MenuText text = reply.Text(request.rule.letter)) {
        const std::optional<Ip4Address> address = ParseDottedAddress(*text);
        if (!address)
            return false;
        request.data.Give(*address);
    }
    return !reply.Failed();
}

bool SetAddress(const Request& request)
{
    const auto* address = request.data.As<Ip4Address>();
    if (!address)
        return false;
    request.Mark();
    request.unit.Send(request.rule.lines.front(), IPAddressText(*address));
    return true;
}

/// The letter is 'a' to show the address in use and 's' for the stored one.
ItemRule Address(MenuId id, const std::string& command, char letter)
{
    return Item(id).Query(command + " -?", letter).On(MENU_GET_VALUE, GetAddress);
}

ItemRule EditableAddress(MenuId id, const std::string& command, char letter)
{
    return Address(id, command, letter).Sends(command + " -s {value}").Marks(kChanged).On(MENU_SET_VALUE, SetAddress);
}

bool GetMacAddress(const Request& request)
{
    const Reply reply = request.Ask();
    if (reply.Failed())
        return false;

    MacAddress address{};
    const std::vector<std::string> fields = Split(reply.Text('a').value_or(""), ':');
    for (size_t i = 0; i < std::min(fields.size(), address.size()); ++i)
        address[i] = static_cast<uint8_t>(strtoul(fields[i].c_str(), nullptr, 16));
    request.data.Give(address);
    return true;
}

/// The command restarts the interface, so it is not sent for nothing. Another channel may have changed the mode since
/// the row last showed it; a failed reading leaves the last one.
bool SetDhcp(const Request& request)
{
    const bool* on = request.data.As<bool>();
    if (on)
        request.With({}).ReadValue();
    return (on && *on == request.unit.m_Dhcp) || request.SendValue();
}

bool NameLinkStatus(const Request& request)
{
    return request.data.Give(NameOf(
        request.Ask().Integer('m'),
        {{ToInt(eRemoteConnectStatusEnum::Connected), "Active"}, {ToInt(eRemoteConnectStatusEnum::Failed), " Retry"}},
        "   n/a"));
}

} // namespace

Rules NetworkRules()
{
    using Id = MenuId;
    return {
        Mode(Flag(Id::Dhcp, &Unit::m_Dhcp), "DHCP").Reports(kOffOrOn).Marks(kChanged).On(MENU_SET_VALUE, SetDhcp),
        Address(Id::CurrentIp, "IP", 'a'),
        Item(Id::MacAddress).Query("EMAC -?", 'a').On(MENU_GET_VALUE, GetMacAddress),
        Item(Id::ConfigNetwork).Visible([](UnitMirror& unit) { return !unit.m_Dhcp; }),
        EditableAddress(Id::StaticIp, "IP", 's'),
        EditableAddress(Id::Netmask, "SUBNET", 'a'),
        EditableAddress(Id::Gateway, "GATEWAY", 'a'),

        Integer(Id::UnitId, &Unit::m_UnitId)
            .Query("UNITID -?", 'i')
            .Sends("UNITID -i {value}")
            .Limited(Limits::FromUnit)
            .Marks(kChanged),
        EditableAddress(Id::ControllerIp, "ORVANEIP", 's'),
        Mode(Flag(Id::ControllerConnect, &Unit::m_ControllerConnect), "CONMODE").Reports(kOffOrOn),
        Item(Id::ControllerStatus)
            .Query("ESTATUS -?", 'm')
            .Selectable(Never)
            .On(MENU_GET_TEXT, NameLinkStatus)
            .On(MENU_GET_VALUE, [](const Request&) { return false; }),
    };
}

} // namespace sysif
