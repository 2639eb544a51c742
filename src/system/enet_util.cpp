#include "system/enet_util.h"

#include "common/SysErrors.h"
#include "platform/Process.h"
#include "platform/VThread.h"
#include "settings/SystemSetting.h"
#include "util/Files.h"
#include "util/Paths.h"
#include "util/SysPrint.h"
#include "util/Text.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* kInterface = "eth0";
constexpr const char* kInterfacesPreamble = "auto lo eth0\n\niface lo inet loopback\n\n";

constexpr int kMaxRouteDeletions = 100;
constexpr size_t kMaxGroupDigits = 3;
constexpr int kMaxGroup = 255;

/// Held from reading the settings to restarting the interface: the controller link reconfigures the network without the
/// command lock, and must not undo a command that came meanwhile.
VMutex g_configurationMutex;

void StopDHCPClient()
{
    RunProgram({{"killall", "udhcpc"}});
}

void RestartInterface()
{
    RunProgram({{"ifup", "-fv", kInterface}});
}

int WriteInterfacesFile(const std::string& stanza)
{
    return WriteFileAtomically(GetNetworkPath() + "interfaces", kInterfacesPreamble + stanza);
}

// The callers of these three hold g_configurationMutex.

int ConfigureDHCP()
{
    StopDHCPClient();
    if (WriteInterfacesFile("iface eth0 inet dhcp\n") != eSUCCESS)
        return eERR_FAILED;
    RestartInterface();
    return eSUCCESS;
}

enum class DHCPClient { NotRunning, MayBeRunning };

int ConfigureStatic(std::string_view address, std::string_view netmask, std::string_view gateway, DHCPClient client)
{
    if (!IsDottedQuad(address) || !IsDottedQuad(netmask) || !IsDottedQuad(gateway))
        return eERR_FAILED;

    const std::string stanza =
        StringPrintf("iface eth0 inet static\n  address %s\n  netmask %s\n  gateway %s\n",
                     aspmenuIPAddrRemoveFrontZeroes(address).c_str(), aspmenuIPAddrRemoveFrontZeroes(netmask).c_str(),
                     aspmenuIPAddrRemoveFrontZeroes(gateway).c_str());
    if (WriteInterfacesFile(stanza) != eSUCCESS)
        return eERR_FAILED;

    if (client == DHCPClient::MayBeRunning)
        StopDHCPClient();
    SysRemoveDefaultRoutes();
    RestartInterface();
    return eSUCCESS;
}

int ConfigureStoredAddresses(const SystemSetting& settings, DHCPClient client)
{
    return ConfigureStatic(settings.GetIPAddress(), settings.GetSubnetMask(), settings.GetGateway(), client);
}

} // namespace

std::string MacAddressText(const macaddress& address)
{
    return StringPrintf("%02X:%02X:%02X:%02X:%02X:%02X", address[0], address[1], address[2], address[3], address[4],
                        address[5]);
}

std::string IPAddressText(const IPAddress& address)
{
    return StringPrintf("%d.%d.%d.%d", address[0], address[1], address[2], address[3]);
}

std::optional<macaddress> SysGetMacAddress()
{
    const std::optional<macaddress> address = GetPlatform().GetInterface(kInterface).hardwareAddress;
    if (!address)
        DebugPrintf(kLogGeneral, "Failed to get hwaddr\n");
    return address;
}

std::optional<IPAddress> SysGetIPAddress()
{
    const std::optional<IPAddress> address = GetPlatform().GetInterface(kInterface).address;
    if (!address)
        DebugPrintf(kLogGeneral, "Failed to get ifaddr\n");
    return address;
}

std::optional<IPAddress> SysGetIPNetmask()
{
    const std::optional<IPAddress> netmask = GetPlatform().GetInterface(kInterface).netmask;
    if (netmask)
        DebugPrintf(kLogGeneral, "ifnetaddr found (%s))\n", IPAddressText(*netmask).c_str());
    else
        DebugPrintf(kLogGeneral, "Failed to get ifnetaddr\n");
    return netmask;
}

std::optional<IPAddress> SysGetDefaultGateway()
{
    const std::vector<std::string> lines = Split(ReadFile("/proc/net/route").value_or(""), '\n');

    std::optional<IPAddress> found;
    for (size_t i = 1; i < lines.size(); ++i) {
        // The kernel prints an address as the number that its bytes make in memory.
        uint32_t destination = 0;
        uint32_t gateway = 0;
        if (std::sscanf(lines[i].c_str(), "%*s %8X %8X", &destination, &gateway) == 2 && destination == 0)
            found = std::bit_cast<IPAddress>(gateway);
    }
    return found;
}

void SysRemoveDefaultRoutes()
{
    for (int i = 0; i < kMaxRouteDeletions; ++i) {
        const std::optional<IPAddress> gateway = SysGetDefaultGateway();
        if (!gateway)
            return;
        RunProgram({{"route", "delete", "default", "gw", IPAddressText(*gateway)}});
    }
}

int SysSetDHCP()
{
    const VLock lock(g_configurationMutex);
    return ConfigureDHCP();
}

int SysSetStaticIP(std::string_view address, std::string_view netmask, std::string_view gateway)
{
    const VLock lock(g_configurationMutex);
    return ConfigureStatic(address, netmask, gateway, DHCPClient::NotRunning);
}

int SysInitEnet()
{
    const SystemSetting& settings = *GetSystemSettings();
    const VLock lock(g_configurationMutex);
    return settings.GetDHCPMode() ? ConfigureDHCP() : ConfigureStoredAddresses(settings, DHCPClient::NotRunning);
}

int SysLeaveDHCP()
{
    const SystemSetting& settings = *GetSystemSettings();
    const VLock lock(g_configurationMutex);
    return ConfigureStoredAddresses(settings, DHCPClient::MayBeRunning);
}

bool IsDottedQuad(std::string_view text)
{
    const std::vector<std::string> groups = Split(text, '.');
    const auto isGroup = [](const std::string& group) {
        return !group.empty() && group.size() <= kMaxGroupDigits &&
               group.find_first_not_of("0123456789") == std::string::npos;
    };
    return groups.size() == std::tuple_size_v<IPAddress> && !text.ends_with('.') &&
           std::ranges::all_of(groups, isGroup) && aspmenuCheckIPAddrLimit(text) == eSUCCESS;
}

std::optional<IPAddress> ParseDottedAddress(std::string_view text)
{
    if (!IsDottedQuad(text))
        return std::nullopt;
    IPAddress address{};
    std::ranges::copy(aspmenuBreakdownIPAddr(text), address.begin());
    return address;
}

std::array<int, 4> aspmenuBreakdownIPAddr(std::string_view text)
{
    std::array<int, 4> groups{};
    for (int& group : groups) {
        const std::string digits(text.substr(0, std::min(text.find('.'), kMaxGroupDigits)));
        from_string(group, digits, std::dec);
        text.remove_prefix(std::min(digits.size() + 1, text.size()));
    }
    return groups;
}

int aspmenuCheckIPAddrLimit(std::string_view text)
{
    const auto inRange = [](int group) { return group >= 0 && group <= kMaxGroup; };
    return std::ranges::all_of(aspmenuBreakdownIPAddr(text), inRange) ? eSUCCESS : eERR_OUT_OF_RANGE;
}

bool aspmenuCheckIPAddrEmpty(std::string_view text)
{
    return aspmenuBreakdownIPAddr(text) == std::array<int, 4>{};
}

std::string aspmenuIPAddrRemoveFrontZeroes(std::string_view text)
{
    const std::array<int, 4> groups = aspmenuBreakdownIPAddr(text);
    return StringPrintf("%d.%d.%d.%d", groups[0], groups[1], groups[2], groups[3]);
}
