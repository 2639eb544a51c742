#include "sim/Reboot.h"

#include "platform/Process.h"
#include "sim/os/ProgramKeeper.h"
#include "sim/panel/TerminalPanel.h"
#include "util/Text.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace sim {

namespace {

constexpr Duration kLookInterval = 10ms;
constexpr int kQuietLooks = 10;
constexpr int kMostLooks = 300;

bool IsRunning(int thread)
{
    return ReadHostFile(StringPrintf("/proc/self/task/%d/stat", thread)).find(") R ") != std::string::npos;
}

/// Gives the thread that ran `reboot` the time to send its reply, however loaded the host is.
void WaitUntilQuiet(int thread)
{
    for (int looks = 0, quiet = 0; looks < kMostLooks && quiet < kQuietLooks; ++looks) {
        SleepRealTime(kLookInterval);
        quiet = IsRunning(thread) ? 0 : quiet + 1;
    }
}

[[noreturn]] void Restart(const std::string& program, std::vector<std::string> commandLine)
{
    std::vector<char*> argv;
    for (std::string& argument : commandLine)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    fflush(stdout);
    ReleaseTerminal(); // the new start takes it again
    execve(program.c_str(), argv.data(), EnvironmentForNextStart().data());
    perror("mxr-sim: reboot");
    ExitProcess(EXIT_FAILURE);
}

} // namespace

void AddReboot(Machine& machine, std::vector<std::string> commandLine)
{
    // The bench file is for the first start: by now somebody may have undone what it did.
    const auto benchOption = std::ranges::find(commandLine, "--bench");
    if (benchOption != commandLine.end())
        commandLine.erase(benchOption, benchOption + 2);

    const std::string program = std::filesystem::read_symlink("/proc/self/exe");
    machine.platform.AddProgram("reboot", [program, commandLine](const Program&) {
        VThread("reboot", [program, commandLine, caller = GetThreadId()] {
            WaitUntilQuiet(caller);
            Restart(program, commandLine);
        }).Detach();
        return 0;
    });
}

} // namespace sim
