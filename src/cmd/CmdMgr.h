#pragma once

#include "common/CmdLUTBase.h"
#include "util/GenericMUTEX.h"

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

class UserInterfaceTx;

/// Closes the reply to every line that is not empty.
constexpr char kEndOfReply = '\x04';

/// The command lock: held for each command line, whatever its channel, and by whoever else drives the video hardware.
/// Its holder never waits for anything that needs a menu lock.
GenericMUTEX& GetCmdMutex();

/// Holds the command lock for a scope.
class CommandLock : public MutexGuard {
public:
    [[nodiscard]] CommandLock() : MutexGuard(GetCmdMutex()) {}
};

/// Lets go of the command lock for a scope, so that commands can run during a pause of its holder.
class CommandUnlock {
public:
    [[nodiscard]] CommandUnlock();
    ~CommandUnlock();

    CommandUnlock(const CommandUnlock&) = delete;
    CommandUnlock& operator=(const CommandUnlock&) = delete;
};

void CmdMutexInit();
int CmdMutexLock();
int CmdMutexUnlock();

/// Runs the command lines of every channel, one at a time.
class CmdMgr {
public:
    /// Hands the ids first..last to `table`. For start-up only, before any channel is open.
    int RegisterLUT(CmdLUTBase* table, int first, int last);

    /// Until this is set, only help requests and queries are served.
    void SetInitializationComplete(bool complete) { m_initializationComplete = complete; }

    /// Runs one line (its newline is optional) and delivers the whole reply. The caller must not hold the command lock.
    /// Returns eERR_FAILED for an empty line or an unknown name; the command's own status is in the reply. A channel
    /// that has closed gets neither a run nor a reply. Once a restart is promised, only help requests are served.
    int ProcessSingleCmd(UserInterfaceTx* channel, std::string_view line);

    static std::vector<std::string> getArgs(std::string_view line);

private:
    struct Registration {
        CmdLUTBase* table;
        int first;
        int last;
    };

    bool ProcessCommandLine(std::vector<std::string> arguments, UserInterfaceTx* channel);
    void Dispatch(Command* cmd);
    static int HandleHelpRequest(Command* cmd);

    std::vector<Registration> m_tables;
    std::atomic<bool> m_initializationComplete = false;
};

CmdMgr* GetCmdMgr();
