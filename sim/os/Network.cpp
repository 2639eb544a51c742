/*
 * Models the configuration of eth0 as the programs ifup and route and the bench command "net"
 * change it. They share the address, netmask, gateways and up flag under one mutex, and after a
 * change they rewrite the unit's /proc/net/route from that state. GetState gives the platform its
 * view of the interface from the same fields.
 */
#include "sim/os/Network.h"

#include "util/Text.h"

#include <algorithm>
#include <arpa/inet.h>
#include <bit>
#include <cstdlib>
#include <map>
#include <sstream>

namespace sim {

namespace {

using Address = std::array<uint8_t, 4>;

constexpr std::array<uint8_t, 6> kHardwareAddress = {0x02, 0x4D, 0x58, 0x52, 0x00, 0x01};

// What the DHCP server hands out.
constexpr Address kLeasedAddress = {10, 0, 2, 15};
constexpr Address kLeasedNetmask = {255, 255, 255, 0};
constexpr Address kLeasedGateway = {10, 0, 2, 2};

constexpr unsigned kRouteUp = 0x1;
constexpr unsigned kRouteViaGateway = 0x2;

/// As the real tools read an address: a group with a leading zero is octal.
std::optional<Address> ParseAddress(const std::string& text)
{
    // inet_aton also takes short forms, "10.1" being 10.0.0.1. Its result is in network order, so
    // the cast yields the bytes in the order in which they are written.
    in_addr address{};
    if (inet_aton(text.c_str(), &address) == 0)
        return std::nullopt;
    return std::bit_cast<Address>(address);
}

/// The kernel prints an address as the number that its bytes make in memory.
std::string RouteLine(uint32_t destination, uint32_t gateway, unsigned flags, uint32_t netmask)
{
    return StringPrintf("eth0\t%08X\t%08X\t%04X\t0\t0\t0\t%08X\t0\t0\t0\n", destination, gateway, flags, netmask);
}

/// The options of eth0 in an interfaces file, with its method under the key "inet".
std::map<std::string, std::string> ParseStanza(const std::string& interfaces)
{
    std::map<std::string, std::string> options;
    const size_t start = interfaces.find("iface eth0 ");
    if (start == std::string::npos)
        return options;

    std::istringstream words(interfaces.substr(start));
    for (std::string key, value; words >> key >> value;)
        options[key] = value;
    return options;
}

} // namespace

Network::Network(Machine& machine) : m_root(machine.root)
{
    // Writes a table with only its heading, so that the file exists before ifup has run. No lock
    // is needed yet, because no callback that could compete is registered.
    PublishRoutes();

    machine.platform.SetInterfaceModel(
        [this](const std::string& name) { return name == "eth0" ? GetState() : InterfaceState{}; });
    machine.platform.AddProgram("ifup", [this](const Program& program) { return Ifup(program); });
    machine.platform.AddProgram("route", [this](const Program& program) { return Route(program); });

    machine.bench.Add("net", [this](BenchRequest& request) {
        const bool up = request.Choice({"up", "down"}) == 0;
        request.End();

        const VLock lock(m_mutex);
        // The address and gateways are kept while the network is down, so "up" brings the same
        // routes back unless ifup has run in between.
        m_up = up;
        PublishRoutes();
        return Lines{};
    });
}

InterfaceState Network::GetState() const
{
    const VLock lock(m_mutex);
    // The hardware address is reported even when the interface is down or not configured.
    if (!m_up || !m_address)
        return {kHardwareAddress, std::nullopt, std::nullopt};
    return {kHardwareAddress, m_address, m_netmask};
}

int Network::Ifup(const Program& program)
{
    if (program.arguments.back() != "eth0")
        return EXIT_FAILURE;

    // Read anew on each call, so an edited file takes effect with the next ifup.
    std::map<std::string, std::string> options = ParseStanza(ReadHostFile(m_root.HostPath("/etc/network/interfaces")));
    const bool dhcp = options["inet"] == "dhcp";
    const std::optional<Address> address = dhcp ? kLeasedAddress : ParseAddress(options["address"]);
    const std::optional<Address> netmask = dhcp ? kLeasedNetmask : ParseAddress(options["netmask"]);
    const std::optional<Address> gateway = dhcp ? kLeasedGateway : ParseAddress(options["gateway"]);
    // The gateway may be missing, but without an address or netmask the call fails before any
    // state has changed.
    if (!address || !netmask)
        return EXIT_FAILURE;

    const VLock lock(m_mutex);
    m_address = address;
    m_netmask = *netmask;

    // A lease replaces the default routes, and an interface without an address has lost them. A static one only adds.
    if (dhcp || !m_up)
        m_gateways.clear();
    // Running ifup again with the same static settings must not add a second route, which one
    // "route delete" would then appear to remove twice.
    if (gateway && std::ranges::find(m_gateways, *gateway) == m_gateways.end())
        m_gateways.push_back(*gateway);
    PublishRoutes();
    return EXIT_SUCCESS;
}

int Network::Route(const Program& program)
{
    const std::string& last = program.arguments.back();
    const std::optional<Address> gateway = ParseAddress(last);
    // Only this exact form is supported; it is rebuilt around the last argument and compared as a
    // whole.
    if (!gateway || program.arguments != Lines{"route", "delete", "default", "gw", last})
        return EXIT_FAILURE;

    const VLock lock(m_mutex);
    const bool deleted = std::erase(m_gateways, *gateway) > 0;
    PublishRoutes();
    return deleted ? EXIT_SUCCESS : EXIT_FAILURE;
}

void Network::PublishRoutes() const
{
    std::string table = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    if (m_up && m_address) {
        const auto netmask = std::bit_cast<uint32_t>(m_netmask);
        table += RouteLine(std::bit_cast<uint32_t>(*m_address) & netmask, 0, kRouteUp, netmask);
        for (const Address& gateway : m_gateways)
            table += RouteLine(0, std::bit_cast<uint32_t>(gateway), kRouteUp | kRouteViaGateway, 0);
    }
    WriteHostFile(m_root.HostPath("/proc/net/route"), table);
}

} // namespace sim
