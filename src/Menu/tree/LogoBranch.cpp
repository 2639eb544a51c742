// SETUP > Logo: the three stored pictures.

#include "Menu/tree/Branches.h"

namespace tree {

// Builds the Logo level, where the user selects a stored picture, sees its status, and saves the
// program picture to it or deletes it. Both operations are labels that enter a further item.
// Saving goes straight to an action, which has a message for the case that HDCP forbids it, while
// deleting passes through a confirmation first.
Item MenuNode_LogoSetup()
{
    constexpr ActionSettings kSaveResults = {
        .failureText = "HDCP content on Program\nLogo save not allowed\n<ESC> = Continue\n\n"};

    const Item MenuNode_LogoSetup_Logo = List(MenuId::LogoSelection, "Selection", kReloaded).Live();
    const Item MenuNode_LogoStatus = String(MenuId::LogoStatus, nullptr).ReadOnly();
    const Item MenuNode_LogoSetup_SaveLogoAction = Action(MenuId::SaveLogoAction, nullptr, kSaveResults).Unselectable();
    const Item MenuNode_LogoSetup_SaveLogo =
        Label(MenuId::SaveLogo, "Save Program to Logo").Enters(MenuNode_LogoSetup_SaveLogoAction);
    // The question and the label below each hold one %s for the logo's name; keep it in both.
    const Item MenuNode_LogoSetup_DeleteLogoConfirm = Confirm(MenuId::DeleteLogoConfirm, "Permanently Delete\n%s?",
                                                              kYesOrNo, "\nLOGO is being deleted\nPlease wait...");
    const Item MenuNode_LogoSetup_DeleteLogo =
        Label(MenuId::DeleteLogo, "Delete %s").Enters(MenuNode_LogoSetup_DeleteLogoConfirm);

    return SubMenu(MenuId::Logo, "Logo")
        .Level("LOGO", {MenuNode_LogoSetup_Logo, MenuNode_LogoStatus, MenuNode_LogoSetup_SaveLogo,
                        MenuNode_LogoSetup_DeleteLogo});
}

} // namespace tree
