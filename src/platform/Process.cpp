#include "platform/Process.h"

#include "platform/Descriptor.h"
#include "platform/File.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fnmatch.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Names = std::vector<std::string>;

std::atomic<void (*)()> s_exitHook = nullptr;

void sigpipe_handler(int)
{
}

using Deadline = std::optional<RealClock::time_point>;

/// How often a program with a time limit is asked whether it has ended.
constexpr Duration kExitPoll = 10ms;

/// Returns the child's id, or -1. `output`, if open, becomes its standard output. A program with a time limit leads a
/// process group of its own, so that whatever it starts can be stopped with it.
pid_t Spawn(const Program& program, const Descriptor& output)
{
    std::vector<char*> argv;
    for (const std::string& argument : program.arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (output)
        posix_spawn_file_actions_adddup2(&actions, output.Get(), STDOUT_FILENO);
    if (!program.workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, program.workingFolder.c_str());

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (program.timeLimit) {
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
    }

    pid_t child = -1;
    const int error = posix_spawnp(&child, argv.front(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? child : -1;
}

/// Whether time is left, and if so how much, in whole milliseconds rounded up (-1: no limit).
std::optional<int> MillisecondsLeft(const Deadline& deadline)
{
    if (!deadline)
        return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - RealClock::now()).count();
    if (left <= 0)
        return std::nullopt;
    return static_cast<int>(std::min<long long>(left, INT_MAX));
}

/// False when the deadline came first.
bool ReadToEnd(const Descriptor& descriptor, const Deadline& deadline, std::string& text)
{
    char chunk[512];
    for (;;) {
        const std::optional<int> left = MillisecondsLeft(deadline);
        if (!left)
            return false;
        pollfd request{.fd = descriptor.Get(), .events = POLLIN, .revents = 0};
        const int ready = poll(&request, 1, *left);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0)
            return false;
        const ssize_t count = ready < 0 ? -1 : TEMP_FAILURE_RETRY(read(descriptor.Get(), chunk, sizeof chunk));
        if (count <= 0)
            return true;
        text.append(chunk, count);
    }
}

enum class Exit { Ended, Unknown, TooLate };

Exit WaitForExit(pid_t child, const Deadline& deadline, int& status)
{
    for (;;) {
        const pid_t ended = TEMP_FAILURE_RETRY(waitpid(child, &status, deadline ? WNOHANG : 0));
        if (ended != 0)
            return ended == child ? Exit::Ended : Exit::Unknown;
        const std::optional<int> left = MillisecondsLeft(deadline);
        if (!left)
            return Exit::TooLate;
        SleepRealTime(std::min<Duration>(kExitPoll, std::chrono::milliseconds(*left)));
    }
}

} // namespace

int RunProgram(const Program& program)
{
    return program.arguments.empty() ? -1 : GetPlatform().Run(program);
}

int SpawnAndWait(const Program& program)
{
    int ends[2] = {-1, -1};
    if (program.output && pipe2(ends, O_CLOEXEC) != 0)
        return -1;
    const Descriptor readEnd(ends[0]);
    Descriptor writeEnd(ends[1]);

    const Deadline deadline =
        program.timeLimit ? Deadline(RealClock::now() + *program.timeLimit) : Deadline(std::nullopt);
    const pid_t child = Spawn(program, writeEnd);
    if (child < 0)
        return -1;
    writeEnd.Close();

    std::string output;
    int status = 0;
    const bool readInTime = !program.output || ReadToEnd(readEnd, deadline, output);
    const Exit ending = readInTime ? WaitForExit(child, deadline, status) : Exit::TooLate;
    if (program.output)
        *program.output = std::move(output);
    if (ending == Exit::TooLate) {
        kill(-child, SIGKILL);
        TEMP_FAILURE_RETRY(waitpid(child, &status, 0));
        return -1;
    }
    if (ending != Exit::Ended || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

Program ExpandWildcards(const Program& program)
{
    if (!program.expandWildcards)
        return program;

    Program expanded = program;
    expanded.arguments.clear();
    for (const std::string& argument : program.arguments) {
        const std::string folder = argument.substr(0, argument.rfind('/') + 1);
        const size_t before = expanded.arguments.size();
        for (const std::string& name : folder.empty() ? Names() : ListFolder(folder).value_or(Names())) {
            if (fnmatch(argument.c_str() + folder.size(), name.c_str(), FNM_PERIOD) == 0)
                expanded.arguments.push_back(folder + name);
        }
        if (expanded.arguments.size() == before)
            expanded.arguments.push_back(argument);
    }
    return expanded;
}

void ExitProcess(int status)
{
    fflush(stdout);
    fflush(stderr);
    if (const auto hook = s_exitHook.load())
        hook();
    _exit(status);
}

void SetExitHook(void (*hook)())
{
    s_exitHook = hook;
}

int GetProcessId()
{
    return getpid();
}

int GetThreadId()
{
    return gettid();
}

void InstallSigpipeHandler()
{
    // A handler rather than SIG_IGN, which the programs that we start would inherit.
    struct sigaction action {};
    action.sa_handler = sigpipe_handler;
    sigaction(SIGPIPE, &action, nullptr);
}
