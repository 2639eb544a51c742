// The system commands for the Ethernet interface, the controller link and the serial port.

#include "system/CmdsSystem.h"

#include "cmd/CommandForms.h"
#include "platform/Process.h"
#include "settings/ProductSettings.h"
#include "settings/SystemLimits.h"
#include "settings/SystemSetting.h"
#include "system/RemoteCtrl.h"
#include "system/enet_util.h"

namespace {

constexpr ValueOption kUnitIdOption = {'i', kUnitIdLimits.min, kUnitIdLimits.max};

struct SerialSetting {
    ValueOption option;
    int (SystemSetting::*get)() const;
    void (SystemSetting::*set)(int);
};

constexpr SerialSetting kSerialSettings[] = {
    {{'b', kBaudLimits.min, kBaudLimits.max}, &SystemSetting::GetBaud, &SystemSetting::SetBaud},
    {{'p', kParityLimits.min, kParityLimits.max}, &SystemSetting::GetParity, &SystemSetting::SetParity},
    {{'h', kHandShakingLimits.min, kHandShakingLimits.max},
     &SystemSetting::GetHandShaking,
     &SystemSetting::SetHandShaking},
};

/// The text of -s, if it is a dotted quad.
std::optional<std::string> AddressOption(const Command* cmd)
{
    std::string text;
    if (!cmd->GetString('s', text) || !IsDottedQuad(text))
        return std::nullopt;
    return text;
}

int ReportAddress(Command* cmd, const std::optional<IPAddress>& live, const std::string& stored)
{
    if (!live)
        return cmd->Reply(eERR_FAILED);
    return cmd->Reply(eSUCCESS, " -a %s -s %s", IPAddressText(*live).c_str(), stored.c_str());
}

/// Stores one of the three static addresses, and applies them unless DHCP is on.
int SetAddress(Command* cmd, void (SystemSetting::*store)(const std::string&))
{
    const std::optional<std::string> address = AddressOption(cmd);
    if (!address)
        return cmd->Reply(eERR_CMD_PARAM_ERROR);

    SystemSetting* settings = GetSystemSettings();
    (settings->*store)(*address);
    if (settings->GetDHCPMode())
        return cmd->Reply(eSUCCESS);
    return cmd->Reply(SysSetStaticIP(settings->GetIPAddress(), settings->GetSubnetMask(), settings->GetGateway()));
}

} // namespace

int CmdsSystem::HandleEMAC(Command* cmd)
{
    const std::optional<macaddress> address = SysGetMacAddress();
    return address ? cmd->Reply(eSUCCESS, " -a %s", MacAddressText(*address).c_str()) : cmd->Reply(eERR_FAILED);
}

int CmdsSystem::HandleIP(Command* cmd)
{
    if (cmd->IsQuery())
        return ReportAddress(cmd, SysGetIPAddress().value_or(IPAddress{}), GetSystemSettings()->GetIPAddress());
    return SetAddress(cmd, &SystemSetting::SetIPAddress);
}

int CmdsSystem::HandleSUBNET(Command* cmd)
{
    if (cmd->IsQuery())
        return ReportAddress(cmd, SysGetIPNetmask(), GetSystemSettings()->GetSubnetMask());
    return SetAddress(cmd, &SystemSetting::SetSubnetMask);
}

int CmdsSystem::HandleGATEWAY(Command* cmd)
{
    if (cmd->IsQuery())
        return ReportAddress(cmd, SysGetDefaultGateway(), GetSystemSettings()->GetGateway());
    return SetAddress(cmd, &SystemSetting::SetGateway);
}

int CmdsSystem::HandleDHCP(Command* cmd)
{
    if (cmd->IsQuery())
        return kOnOffOption.Report(cmd, GetSystemSettings()->GetDHCPMode());

    const std::optional<int> on = kOnOffOption.Read(cmd);
    if (!on)
        return cmd->Reply(eERR_CMD_PARAM_ERROR);
    GetSystemSettings()->SetDHCPMode(*on);
    return cmd->Reply(*on ? SysSetDHCP() : SysLeaveDHCP());
}

int CmdsSystem::HandleUNITID(Command* cmd)
{
    return ServeSetting(cmd, kUnitIdOption, GetSystemSettings(), &SystemSetting::GetOrvaneUnitID,
                        &SystemSetting::SetOrvaneUnitID);
}

int CmdsSystem::HandleCONMODE(Command* cmd)
{
    if (cmd->IsQuery())
        return kOnOffOption.Report(cmd, ToInt(GetSystemSettings()->GetOrvaneConnectMode()));

    const std::optional<int> mode = kOnOffOption.Read(cmd);
    if (!mode)
        return cmd->Reply(eERR_CMD_PARAM_ERROR);
    GetSystemSettings()->SetOrvaneConnectMode(static_cast<eMode>(*mode));
    GetRemoteControl()->SetOrvaneConnectMode(static_cast<eMode>(*mode));
    GetRemoteControl()->aspmenuControllerConnect();

    // The mode is set whatever came of the attempt: ESTATUS tells that, and the link keeps trying.
    return cmd->Reply(eSUCCESS);
}

int CmdsSystem::HandleORVANEIP(Command* cmd)
{
    if (cmd->IsQuery())
        return cmd->Reply(eSUCCESS, " -s %s", GetSystemSettings()->GetOrvaneIPAddress().c_str());

    const std::optional<std::string> address = AddressOption(cmd);
    if (!address)
        return cmd->Reply(eERR_CMD_PARAM_ERROR);
    GetSystemSettings()->SetOrvaneIPAddress(*address);
    GetRemoteControl()->SetOrvaneIPAddress(*address);
    return cmd->Reply(eSUCCESS);
}

int CmdsSystem::HandleESTATUS(Command* cmd)
{
    if (!cmd->IsQuery())
        return cmd->Reply(eERR_FAILED);
    return cmd->Reply(eSUCCESS, " -m %d", ToInt(GetSystemSettings()->GetOrvaneConnectStatus()));
}

int CmdsSystem::HandleSERIAL(Command* cmd)
{
    SystemSetting* settings = GetSystemSettings();
    if (cmd->IsQuery()) {
        for (const SerialSetting& setting : kSerialSettings) {
            if (cmd->OptionPresent(setting.option.letter))
                return setting.option.Report(cmd, (settings->*setting.get)());
        }
        return cmd->Reply(eERR_CMD_PARAM_ERROR);
    }

    bool anyAccepted = false;
    for (const SerialSetting& setting : kSerialSettings) {
        if (const std::optional<int> value = setting.option.Read(cmd)) {
            (settings->*setting.set)(*value);
            anyAccepted = true;
        }
    }
    if (!anyAccepted)
        return cmd->Reply(eERR_FAILED);

    // The system then starts the daemon again, with the new values.
    RunProgram({{"killall", GetProductSettings()->serialDaemon}});
    return cmd->Reply(eSUCCESS);
}
