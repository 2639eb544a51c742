// The status screen and the top level.

#include "Menu/tree/MenuTree.h"

#include "Menu/tree/Branches.h"

// Builds the whole tree. The top-level items become the level below the first status line, and
// building that line yields the root. The other three status lines are then added to the root and
// share its next node, so all four lead to the same SETUP level and it is built just once.
std::unique_ptr<MenuNode> MenuBuildTree(const MenuSystem& system)
{
    using namespace tree;

    const Item MenuNode_StatusProgramType = String(MenuId::StatusProgramType, "PROGRAM:").ReadOut();
    const Item MenuNode_StatusProgramFormat = String(MenuId::StatusProgramFormat, nullptr).ReadOut();
    const Item MenuNode_StatusPreviewType = String(MenuId::StatusPreviewType, "NEXT:").ReadOut();
    const Item MenuNode_StatusPreviewFormat = String(MenuId::StatusPreviewFormat, nullptr).ReadOut();

    const std::vector<Item> topLevel = {
        MenuNode_Input(),           MenuNode_Output(),         MenuNode_LogoSetup(),
        MenuNode_PIPSetup(),        MenuNode_UserPreference(), MenuNode_System(),
        MenuNode_SoftwareVersion(), MenuNode_FactoryReset(),   MenuNode_FirmwareUpgrade(),
    };
    // This must come before the loop, which takes the next node from the finished root.
    std::unique_ptr<MenuNode> root = MenuNode_StatusProgramType.Level("SETUP", topLevel).Build(system);

    // SEL opens the menu from whichever line the knob has reached.
    for (const Item& line : {MenuNode_StatusProgramFormat, MenuNode_StatusPreviewType, MenuNode_StatusPreviewFormat})
        root->AddNodeAtEnd(line.Build(system))->ShareNextNode(root->GetNextNode());
    return root;
}
