// What the unit is and has, and the Tech Support, Factory Reset and Firmware Upgrade branches.

#include "Menu/sysif/ItemRule.h"

#include "Menu/sysif/KernelDate.h"
#include "common/SysErrors.h"
#include "platform/Process.h"
#include "settings/ProductSettings.h"
#include "system/FWUpdate_util.h"

#include <algorithm>
#include <cstdio>

namespace sysif {
namespace {

using Unit = UnitMirror;

constexpr size_t kMaxTextLength = 31;
constexpr const char* kUnknown = "Unknown";
constexpr int kNoUsbFile = 0;
constexpr int kNothingNewer = 0;

// Identity

/// A text that is always given, if only as "Unknown".
ItemRule Text(MenuId id, const char* query, char letter, std::string (*onFailure)() = nullptr)
{
    return Item(id).Query(query, letter).On(MENU_GET_VALUE, [onFailure](const Request& request) {
        const Reply reply = request.Ask();
        if (reply.Failed())
            request.data.GiveText(onFailure ? onFailure() : kUnknown);
        else
            request.data.GiveText(reply.Text(request.rule.letter).value_or(kUnknown).substr(0, kMaxTextLength));
        return true;
    });
}

bool GetKernelDate(const Request& request)
{
    std::string version;
    RunProgram({.arguments = {"uname", "-v"}, .output = &version});
    request.data.GiveText(KernelBuildDate(version));
    return true;
}

/// Whether the connector that the letter and the number name is fitted.
ItemRule Fitted(MenuId id, const std::string& command, char letter, int connector)
{
    const auto checkEcho = [=](const Reply& reply) {
        if (!reply.Has(letter) || reply.Integer(letter) == connector)
            return true;
        printf("ERROR: invalid response to %s query\n", command.c_str());
        return false;
    };
    return Flag(id).Query(command + " -" + letter + ' ' + std::to_string(connector) + " -?", 'm').Checks(checkEcho);
}

/// Whether the unit counts at least so many of something. A reply without the count stands for one.
ItemRule Counted(MenuId id, const char* query, char letter, int least)
{
    return Flag(id).Query(query, letter).On(MENU_GET_VALUE, [=](const Request& request) {
        const Reply reply = request.Ask();
        return !reply.Failed() && request.data.Give((reply.Has(letter) ? reply.Integer(letter) : 1) >= least);
    });
}

// Upgrade

bool ListPackages(const Request& request)
{
    UnitMirror& unit = request.unit;
    const bool listed = request.FetchList();
    if (listed && !unit.m_UsbFileList.empty()) {
        // The choice may have been made on another stick.
        if (std::ranges::count(unit.m_UsbFileList, unit.m_UsbFileNumber, &ListDataObject_t::value) == 0)
            unit.m_UsbFileNumber = 1;
        return true;
    }

    unit.m_UsbFileNumber = kNoUsbFile;
    if (listed)
        request.data.Give(ChoiceList{{"None"}});
    return listed;
}

bool ListUsbHint(const Request& request)
{
    request.data.Give(ChoiceList{{"FAT32 filesystem only"}});
    return true;
}

bool NewerFirmwareFound(UnitMirror& unit)
{
    return unit.m_WebCheckStatus == kNewerFirmwareAvailable;
}

bool CheckForFirmware(const Request& request)
{
    UnitMirror& unit = request.unit;
    const Reply reply = unit.Ask(request.rule.lines.front());
    if (const MenuText version = reply.Text('a'))
        unit.m_FirmwareVersion = version->substr(0, kMaxTextLength);

    switch (static_cast<eFirmwareState>(reply.Integer('m'))) {
    case eFirmwareState::NewerAvailable:
        unit.m_WebCheckStatus = kNewerFirmwareAvailable;
        break;
    case eFirmwareState::ServerUnreachable:
        unit.m_WebCheckStatus = eERR_FAILED;
        break;
    default:
        unit.m_WebCheckStatus = kNothingNewer;
    }
    return !reply.Failed() && NewerFirmwareFound(unit);
}

bool NameNewFirmware(const Request& request)
{
    request.data.GiveText(request.unit.m_FirmwareVersion);
    return true;
}

} // namespace

Rules ServiceRules()
{
    using Id = MenuId;
    constexpr int kDviConnectorsWithFlexCable = kFirstFlexCableInput - kFirstDviInput + 1;

    return {
        Text(Id::SoftwareVersion, "VER -?", 's'),
        Text(Id::SystemName, "SYSNAME -?", 'n'),
        Text(Id::SupportPhone, "TECHNUM -?", 's', [] { return GetProductSettings()->supportPhone; }),
        Item(Id::KernelDate).On(MENU_GET_VALUE, GetKernelDate),
        Integer(Id::BoardAssembly).Query("ASSY -?", 'a', Needs::Value),
        Fitted(Id::SdiInputPresent, "IAVAIL", 'i', kSdiInput),
        Fitted(Id::PreviewMezzPresent, "OAVAIL", 'o', kPreviewOutput),
        Counted(Id::DviFlexCablePresent, "IDVISTAT -?", 'i', kDviConnectorsWithFlexCable),
        Counted(Id::Output3GSdiPresent, "OSDISTAT -?", 's', 1),

        Action(Id::FactoryResetAll, "RESET -f").Pauses(1s),
        Action(Id::FactoryResetNoEdid, "RESET -q").Pauses(1s),

        Integer(Id::UsbFile, &Unit::m_UsbFileNumber)
            .Remembered()
            .Lists("USBUTIL ", &Unit::m_UsbFileList)
            .On(MENU_GET_LIST, ListPackages),
        Item(Id::UsbHint)
            .On(MENU_GET_VALUE, [](const Request& request) { return request.data.Give(0); })
            .On(MENU_GET_LIST, ListUsbHint),
        Item(Id::UsbUpgrade).Visible([](UnitMirror& unit) { return unit.m_UsbFileNumber > kNoUsbFile; }),
        Action(Id::UsbUpgradeAction, "USBUTIL -i {value}", &Unit::m_UsbFileNumber).Expects(Outcome::Success),

        Action(Id::WebCheckAction, "FWCHECK").On(MENU_SET_VALUE, CheckForFirmware),
        Item(Id::WebCheckStatus)
            .On(MENU_SET_VALUE,
                [](const Request& request) { return request.data.Give(request.unit.m_WebCheckStatus); }),
        Item(Id::WebUpgrade).Visible(NewerFirmwareFound).On(MENU_GET_TEXT, NameNewFirmware),
        Action(Id::WebUpgradeAction, "FWUPDATE").Expects(Outcome::Success),
    };
}

} // namespace sysif
