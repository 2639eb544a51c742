#include "platform/Process.h"

#include "platform/Descriptor.h"
#include "platform/File.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fnmatch.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Names = std::vector<std::string>;

std::atomic<void (*)()> s_exitHook = nullptr;

void sigpipe_handler(int)
{
}

/// Returns the child's id, or -1. `output`, if open, becomes its standard output.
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

    pid_t child = -1;
    const int error = posix_spawnp(&child, argv.front(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? child : -1;
}

std::string ReadToEnd(const Descriptor& descriptor)
{
    std::string text;
    char chunk[512];
    for (ssize_t count; (count = TEMP_FAILURE_RETRY(read(descriptor.Get(), chunk, sizeof chunk))) > 0;)
        text.append(chunk, count);
    return text;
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

    const pid_t child = Spawn(program, writeEnd);
    if (child < 0)
        return -1;
    writeEnd.Close();
    if (program.output)
        *program.output = ReadToEnd(readEnd);

    int status = 0;
    if (TEMP_FAILURE_RETRY(waitpid(child, &status, 0)) < 0 || !WIFEXITED(status))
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
