#include "cmd/CommandHandler.h"

#include "cmd/Command.h"
#include "util/Paths.h"

int CommandHandler::HandleListRequest(Command* cmd)
{
    return HandleListRequest(cmd, cmd->GetCommandStr());
}

int CommandHandler::HandleListRequest(Command* cmd, const std::string& name)
{
    return cmd->Reply(cmd->SendNamedFile(GetListPath(), name, ".list"));
}
