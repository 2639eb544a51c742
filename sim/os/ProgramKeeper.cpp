#include "sim/os/ProgramKeeper.h"

#include "platform/Clock.h"
#include "platform/Descriptor.h"
#include "sim/RootFolder.h"
#include "util/Text.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace sim {

namespace {

/// The environment variable that marks the programs of one start. Every program inherits it, and passes it on.
constexpr const char* kMarkName = "MXR_SIM_START";

/// How long a start waits for the keeper of the one before. Its work takes a few milliseconds; a folder that stays
/// locked has a simulator that is still running in it.
constexpr Duration kEarlierStartLimit = 10s;

/// A killed process that is still found after this is stuck in the kernel, and will end by itself.
constexpr Duration kKillLimit = 5s;

constexpr Duration kLookInterval = 1ms;

/// Besides itself, the keeper keeps its standard descriptors and these two.
constexpr int kWatchedDescriptor = 3;
constexpr int kLockDescriptor = 4;
constexpr int kMostDescriptors = 65536;

std::vector<pid_t> MarkedProcesses(const std::string& mark)
{
    std::vector<pid_t> marked;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const pid_t pid = std::stoi(name);
        if (pid == getpid())
            continue;
        // A process that has ended shows an empty environment.
        for (const std::string& variable : Split(ReadHostFile(entry.path() / "environ"), '\0')) {
            if (variable == mark) {
                marked.push_back(pid);
                break;
            }
        }
    }
    return marked;
}

/// Until none is left: a program may have started another one just before it was killed.
void KillMarkedProcesses(const std::string& mark)
{
    const RealClock::time_point deadline = RealClock::now() + kKillLimit;
    for (std::vector<pid_t> marked = MarkedProcesses(mark); !marked.empty() && RealClock::now() < deadline;
         marked = MarkedProcesses(mark)) {
        for (const pid_t pid : marked)
            kill(pid, SIGKILL);
        SleepRealTime(kLookInterval);
    }
}

/// What the unit kept in memory is gone with the power: at the end of a start, not at the beginning of the next, so
/// that what is laid into the folder between the two (by hand, or by a test) is there when the unit starts.
void EmptyMemoryFolder(const fs::path& folder)
{
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        fs::remove_all(entry.path(), error); // a link goes, not what it names
}

void KeepOnlyDescriptors(int watched, int lock)
{
    // Out of the way first: either may have the number that the other is to get.
    constexpr int kAside = 100;
    watched = fcntl(watched, F_DUPFD, kAside);
    lock = fcntl(lock, F_DUPFD, kAside);

    const int null = open("/dev/null", O_RDWR);
    for (const int standard : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        dup2(null, standard); // nobody who reads the simulator's output waits for the keeper's end
    dup2(watched, kWatchedDescriptor);
    dup2(lock, kLockDescriptor);
    if (close_range(kLockDescriptor + 1, UINT_MAX, 0) != 0) {
        for (int descriptor = kLockDescriptor + 1; descriptor < kMostDescriptors; ++descriptor)
            close(descriptor);
    }
}

/// The keeper's whole life. It is no longer the simulator's child, and has a process group of its own, so that
/// nothing that is meant for the simulator (a signal to its group, a terminal's Control-C) ends the keeper first.
[[noreturn]] void Keep(int watched, int lock, const std::string& mark, const fs::path& memoryFolder)
{
    setpgid(0, 0);
    if (chdir("/") != 0) {
        // It only keeps the folder in use a moment longer.
    }
    KeepOnlyDescriptors(watched, lock);

    // The simulator alone holds the other end, which closes when it ends or replaces itself.
    for (char byte = 0;;) {
        const ssize_t count = read(kWatchedDescriptor, &byte, 1);
        if (count == 0 || (count < 0 && errno != EINTR))
            break;
    }
    KillMarkedProcesses(mark);
    EmptyMemoryFolder(memoryFolder);
    _exit(EXIT_SUCCESS); // and the lock goes with the descriptor
}

/// Held by the keeper of a start, from before the start begins until its programs have ended.
Descriptor LockFolder(const std::string& rootFolder)
{
    fs::create_directories(rootFolder);
    Descriptor folder(open(rootFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder)
        throw std::runtime_error("cannot open " + rootFolder);

    const RealClock::time_point deadline = RealClock::now() + kEarlierStartLimit;
    while (flock(folder.Get(), LOCK_EX | LOCK_NB) != 0) {
        if (RealClock::now() > deadline)
            throw std::runtime_error(rootFolder + " is in use by another simulator");
        SleepRealTime(kLookInterval);
    }
    return folder;
}

} // namespace

void StartProgramKeeper(const std::string& rootFolder)
{
    const Descriptor lock = LockFolder(rootFolder);
    // Checked here as well as by the root folder itself, which comes later: the keeper would empty this machine's /tmp.
    const fs::path root = fs::canonical(rootFolder); // the keeper leaves the working folder
    if (root == "/")
        throw std::runtime_error("the root folder must not be this machine's own");
    const fs::path memoryFolder = root / "tmp";

    const std::string value =
        StringPrintf("%d.%lld", getpid(), static_cast<long long>(RealClock::now().time_since_epoch().count()));
    setenv(kMarkName, value.c_str(), 1);
    const std::string mark = std::string(kMarkName) + '=' + value;

    int ends[2] = {-1, -1};
    if (pipe2(ends, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot watch the unit's programs");
    const Descriptor watched(ends[0]);
    const int watchedBy = ends[1]; // open for the life of the process, and only in it

    // Twice, so that the keeper is not the simulator's child: nobody here waits for its end, and after a reboot it
    // would stay a zombie.
    const pid_t middle = fork();
    if (middle == 0) {
        close(watchedBy);
        const pid_t keeper = fork();
        if (keeper == 0)
            Keep(watched.Get(), lock.Get(), mark, memoryFolder);
        _exit(keeper > 0 ? EXIT_SUCCESS : EXIT_FAILURE);
    }
    int status = 0;
    if (middle < 0 || waitpid(middle, &status, 0) != middle || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("cannot start the keeper of the unit's programs");
}

std::vector<char*> EnvironmentForNextStart()
{
    const std::string prefix = std::string(kMarkName) + '=';
    std::vector<char*> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (!std::string_view(*variable).starts_with(prefix))
            environment.push_back(*variable);
    }
    environment.push_back(nullptr);
    return environment;
}

} // namespace sim
