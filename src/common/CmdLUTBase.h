#pragma once

class Command;

/// A command table object: runs the commands whose ids lie in its range.
class CmdLUTBase {
public:
    virtual ~CmdLUTBase() = default;

    /// Does the command's work and sends its whole reply, less the closing 0x04. Called under the command lock.
    virtual int ProcessCmd(Command* cmd) = 0;

    /// The inclusive id range.
    virtual int GetStartNum() const = 0;
    virtual int GetEndNum() const = 0;
};
