#pragma once

#include <string>

class Command;

/// Serves one command of an input or an output.
class CommandHandler {
public:
    virtual ~CommandHandler() = default;

    /// Does the work and sends the reply.
    virtual int HandleCommand(Command* cmd) = 0;

    /// Answers --list with the command's file in the list folder.
    virtual int HandleListRequest(Command* cmd);

    /// Answers --list with the file `name`.list.
    int HandleListRequest(Command* cmd, const std::string& name);
};
