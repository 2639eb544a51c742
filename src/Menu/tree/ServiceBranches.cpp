// SETUP > Tech Support, Factory Reset and Firmware Upgrade.

#include "Menu/tree/Branches.h"

#include "settings/ProductSettings.h"

namespace tree {
namespace {

// Describes three service branches as plain Item values; nothing here makes a node or starts an
// upgrade or a reset. Each function works from the inside out: an action or a question is made
// first, a label enters it, and the labels become the rows of a submenu, to which Level() hands
// its header. The order of the row lists, not of the local variables, sets the order on screen.
constexpr ActionSettings kUpgradeResults = {.postDialogDelay = 1s,
                                            .successText = "Successfully\nprogrammed.\nESC = Continue",
                                            .failureText = "Error \nprogramming.\nESC = Continue\n"};

// The question travels as the header, and Enters() leaves it alone because it passes a null one.
// Confirm() already makes the item unselectable, so callers add nothing.
Item ResetQuestion(MenuId id, const char* question)
{
    return Confirm(id, question, "<SEL>=Yes\n<ESC>=No", "Resetting...");
}

Item MenuNode_FirmwareUpgradeUSB()
{
    const Item MenuNode_FirmwareUpgradeUSBList =
        List(MenuId::UsbFile, nullptr, {.noValueText = "None", .alwaysReload = true});
    // Action() does not make its item unselectable as Confirm() does, hence the modifier.
    const Item MenuNode_FirmwareUpgradeUSBUpgradeAction =
        Action(MenuId::UsbUpgradeAction, "Firmware Upgrade\nPlease wait...\nDo NOT power cycle", kUpgradeResults)
            .Unselectable();
    const Item MenuNode_FirmwareUpgradeUSbUpgrade =
        Label(MenuId::UsbUpgrade, "Upgrade").Enters(MenuNode_FirmwareUpgradeUSBUpgradeAction);
    // No choices are given, so the hint is passed as the text for a missing value.
    const Item MenuNode_FirmwareUpgradeUSBString =
        List(MenuId::UsbHint, nullptr, {.noValueText = "FAT32 filesystem only"});

    return SubMenu(MenuId::UsbUpgradeMenu, "USB Upgrade")
        .Level("USB FIRMWARE UPGRADE", {MenuNode_FirmwareUpgradeUSBList, MenuNode_FirmwareUpgradeUSbUpgrade,
                                        MenuNode_FirmwareUpgradeUSBString});
}

Item MenuNode_FirmwareUpgradeWeb()
{
    constexpr const char* kWait = "Please wait...";
    // A check has a third outcome besides success and failure: finding nothing new has its own
    // text.
    constexpr ActionSettings kCheckResults = {.postDialogDelay = 1s,
                                              .successText = "New firmware\ndetected.\n\nESC = Continue\n",
                                              .failureText =
                                                  "Error connecting to\nserver.\nCheck connections.\nESC = Continue\n",
                                              .noNewsText = "No new firmware\navailable.\n\nESC = Continue\n"};

    const Item MenuNode_FirmwareUpgradeWebCheckAction =
        Action(MenuId::WebCheckAction, kWait, kCheckResults).Unselectable();
    const Item MenuNode_FirmwareUpgradeWebCheck =
        Label(MenuId::WebCheck, "Check").Enters(MenuNode_FirmwareUpgradeWebCheckAction);
    const Item MenuNode_FirmwareUpgradeWebUpgradeAction =
        Action(MenuId::WebUpgradeAction, kWait, kUpgradeResults).Unselectable();
    // The %s goes into the item unformatted; building the tree does not fill it in.
    const Item MenuNode_FirmwareUpgradeWebUpgrade =
        Label(MenuId::WebUpgrade, "Upgrade to %s").Enters(MenuNode_FirmwareUpgradeWebUpgradeAction);

    return SubMenu(MenuId::WebUpgradeMenu, "Web Upgrade")
        .Level("WEB FIRMWARE UPGRADE", {MenuNode_FirmwareUpgradeWebCheck, MenuNode_FirmwareUpgradeWebUpgrade});
}

} // namespace

Item MenuNode_SoftwareVersion()
{
    const ProductSettings* product = GetProductSettings();
    // Static because the item keeps just the pointer from c_str(): a plain local would be gone
    // before Build() runs. It is set on the first call, so a later change to supportWeb does not
    // reach it. The space in front gives the same indent as in " Version" and " Phone".
    static const std::string webAddress = ' ' + product->supportWeb;

    const Item MenuNode_SoftWareVersionString = String(MenuId::SoftwareVersion, " Version", "1.0").ReadOut();
    // This pointer leads into the settings' own string, which must stay unchanged while the tree
    // is in use.
    const Item MenuNode_TechSupportString =
        String(MenuId::SupportPhone, " Phone", product->supportPhone.c_str()).ReadOut();
    const Item MenuNode_TechWebString = String(MenuId::SupportWeb, webAddress.c_str(), "").ReadOut();

    return SubMenu(MenuId::TechSupport, "Tech Support")
        .Level("TECH SUPPORT", {MenuNode_SoftWareVersionString, MenuNode_TechSupportString, MenuNode_TechWebString});
}

Item MenuNode_FactoryReset()
{
    // The two resets differ just in their ids and questions, so each id must stay with its own
    // wording.
    const Item MenuNodeFactoryResetNoEDIDConfirm =
        ResetQuestion(MenuId::FactoryResetNoEdidConfirm, "Clear all saved\nconfigs except EDID?");
    const Item MenuNode_FactoryResetNoEDID =
        Label(MenuId::FactoryResetNoEdid, "Reset All, Save EDID").Enters(MenuNodeFactoryResetNoEDIDConfirm);
    const Item MenuNodeFactoryResetAllConfirm =
        ResetQuestion(MenuId::FactoryResetAllConfirm, "Clear all saved\nconfigurations?");
    const Item MenuNode_FactoryResetAll =
        Label(MenuId::FactoryResetAll, "Reset All").Enters(MenuNodeFactoryResetAllConfirm);

    return SubMenu(MenuId::FactoryReset, "Factory Reset")
        .Level("FACTORY RESET", {MenuNode_FactoryResetNoEDID, MenuNode_FactoryResetAll});
}

Item MenuNode_FirmwareUpgrade()
{
    return SubMenu(MenuId::FirmwareUpgrade, "Firmware Upgrade")
        .Level("FIRMWARE UPGRADE", {MenuNode_FirmwareUpgradeUSB(), MenuNode_FirmwareUpgradeWeb()});
}

} // namespace tree
