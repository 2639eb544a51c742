#include "cmd/CmdMgr.h"

#include "cmd/AlphaToNumericLUT.h"
#include "cmd/Command.h"
#include "cmd/UserInterfaceTx.h"
#include "util/Options.h"
#include "util/Paths.h"
#include "util/Restart.h"
#include "util/Text.h"

#include <cctype>
#include <climits>
#include <cstdlib>

namespace {

constexpr size_t kMaxTables = 10;
constexpr size_t kMaxArguments = 15;

/// A word that does not begin with a letter is an id: its leading digits, or 0 when it has none.
bool GetCommandId(const std::string& word, int* id)
{
    if (word[0] >= 'A' && word[0] <= 'Z')
        return CmdFoundInLUT(word, id);

    const long long number = strtoll(word.c_str(), nullptr, 10);
    *id = static_cast<int>(number);
    return number >= INT_MIN && number <= INT_MAX;
}

} // namespace

GenericMUTEX& GetCmdMutex()
{
    static auto* const instance = new GenericMUTEX("CommandMutex");
    return *instance;
}

void CmdMutexInit()
{
    GetCmdMutex();
}

int CmdMutexLock()
{
    return GetCmdMutex().getMutex();
}

int CmdMutexUnlock()
{
    return GetCmdMutex().releaseMutex();
}

CommandUnlock::CommandUnlock()
{
    CmdMutexUnlock();
}

CommandUnlock::~CommandUnlock()
{
    CmdMutexLock();
}

CmdMgr* GetCmdMgr()
{
    static auto* const instance = new CmdMgr;
    return instance;
}

int CmdMgr::RegisterLUT(CmdLUTBase* table, int first, int last)
{
    if (m_tables.size() == kMaxTables)
        return eERR_BUFFER_OVERFLOW;
    m_tables.push_back({table, first, last});
    return eSUCCESS;
}

std::vector<std::string> CmdMgr::getArgs(std::string_view line)
{
    return SplitArguments(line, kMaxArguments);
}

int CmdMgr::ProcessSingleCmd(UserInterfaceTx* channel, std::string_view line)
{
    if (line.ends_with('\n'))
        line.remove_suffix(1);
    std::vector<std::string> arguments = getArgs(line);

    bool handled = false;
    if (arguments.empty()) {
        channel->TxData("\n");
    } else {
        // A connection closes under the command lock or on the thread of its lines: a line runs before that or never.
        const CommandLock lock;
        if (!channel->IsOpen())
            return eERR_FAILED;
        handled = ProcessCommandLine(std::move(arguments), channel);
        channel->TxData({&kEndOfReply, 1});
    }
    channel->Deliver();
    return handled ? eSUCCESS : eERR_FAILED;
}

bool CmdMgr::ProcessCommandLine(std::vector<std::string> arguments, UserInterfaceTx* channel)
{
    // Every reply begins with the name, and an unknown one is what the peer sent.
    arguments.front() = Printable(std::move(arguments.front()));
    for (char& c : arguments.front())
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));

    int id = 0;
    const bool known = GetCommandId(arguments.front(), &id);
    Command cmd(id, std::move(arguments), channel);

    if (!known)
        cmd.Reply(eERR_CMD_NOT_FOUND);
    else if (cmd.IsHelpRequest())
        HandleHelpRequest(&cmd);
    else if (RestartPromised()) // the records in memory are not what the next start will find, so not even a query
        cmd.Reply(eERR_INIT_NOT_DONE);
    else if (!m_initializationComplete && !(cmd.IsQuery() && HasQueryForm(id)))
        cmd.Reply(eERR_INIT_NOT_DONE);
    else
        Dispatch(&cmd);
    return known;
}

void CmdMgr::Dispatch(Command* cmd)
{
    for (const Registration& entry : m_tables) {
        if (entry.table && cmd->GetCommand() >= entry.first && cmd->GetCommand() <= entry.last) {
            entry.table->ProcessCmd(cmd);
            return;
        }
    }
    cmd->Reply(eERR_CMD_NOT_FOUND);
}

int CmdMgr::HandleHelpRequest(Command* cmd)
{
    return cmd->Reply(cmd->SendNamedFile(GetHelpPath(), cmd->GetCommandStr(), ".help"));
}
