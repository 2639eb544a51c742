#pragma once

// Every function describes one item with all that lies below it. What a row shows and does, and when it is listed, is
// up to the rules of its id in sysif/.

#include "Menu/tree/TreeItem.h"

namespace tree {

// The top level
Item MenuNode_Input();
Item MenuNode_Output();
Item MenuNode_LogoSetup();
Item MenuNode_PIPSetup();
Item MenuNode_UserPreference();
Item MenuNode_System();
Item MenuNode_SoftwareVersion();
Item MenuNode_FactoryReset();
Item MenuNode_FirmwareUpgrade();

Item MenuNode_Ethernet();

// Items that stand in more than one branch
Item MenuNode_Background();
Item MenuNode_Background_Color_Submenu(int initialLevel);
Item MenuNode_SystemSaveConfig();

} // namespace tree
