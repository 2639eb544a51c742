#pragma once

// The unit's one Ethernet interface: what it has at present, and its configuration. Usable from any thread.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using macaddress = std::array<uint8_t, 6>;
using IPAddress = std::array<uint8_t, 4>; ///< first group first

std::string MacAddressText(const macaddress& address); ///< "00:1A:2B:3C:4D:5E"
std::string IPAddressText(const IPAddress& address);

// The live values. Nothing when the interface lacks one.
std::optional<macaddress> SysGetMacAddress();
std::optional<IPAddress> SysGetIPAddress();
std::optional<IPAddress> SysGetIPNetmask();
std::optional<IPAddress> SysGetDefaultGateway();

// These rewrite the system's interfaces file and restart the interface. They return eERR_FAILED when the file cannot
// be written or a text is no dotted quad; what the system's tools then make of the file is not reported.
int SysSetDHCP();
int SysSetStaticIP(std::string_view address, std::string_view netmask, std::string_view gateway);

/// Applies the system settings: DHCP, or the stored addresses.
int SysInitEnet();

/// Applies the stored addresses in place of a lease, which the DHCP client must then no longer renew.
int SysLeaveDHCP();

void SysRemoveDefaultRoutes();

/// Four groups of one to three digits, each at most 255, with single dots between them and nothing else.
bool IsDottedQuad(std::string_view text);

/// The address in such a text. Leading zeros do not mean octal.
std::optional<IPAddress> ParseDottedAddress(std::string_view text);

/// The four groups, read leniently: three characters at most each, and 0 for one without digits.
std::array<int, 4> aspmenuBreakdownIPAddr(std::string_view text);

/// 0, or eERR_OUT_OF_RANGE when a group lies outside 0..255.
int aspmenuCheckIPAddrLimit(std::string_view text);
bool aspmenuCheckIPAddrEmpty(std::string_view text);

/// The form to hand to the system, which would read a group with a leading zero as octal.
std::string aspmenuIPAddrRemoveFrontZeroes(std::string_view text);
