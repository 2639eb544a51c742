#include "video/FormatOptions.h"

#include "cmd/Command.h"
#include "video/VideoFormatsMgr.h"

std::optional<std::string> GetFormatOption(const Command& cmd)
{
    std::string name;
    if (int row = 0; cmd.GetInt('n', row, 0, kStandardFormatCount - 1))
        name = vidfDefaults[row].szName;
    else
        cmd.GetString('f', name);
    return GetVideoFormatMgr()->IsSelectableFormat(name) ? std::optional(name) : std::nullopt;
}

int ReplyFormatList(Command* cmd, uint16_t mask)
{
    for (const FormatListEntry& entry : GetVideoFormatMgr()->GetStdFormatsList(mask))
        cmd->SendListLine(entry.index, entry.name);
    return cmd->Reply(eSUCCESS);
}
