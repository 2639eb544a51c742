#include "support/UnitTest.h"

#include "common/SysErrors.h"
#include "sim/RootFolder.h"
#include "util/Text.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr const char* kOutputFile = "/output.txt";
constexpr size_t kOutputShownOnFailure = 4000;

/// What the simulator says when another program holds one of the unit's ports as it starts.
constexpr const char* kPortInUse = "try another --port-offset";

/// A unit whose ports keep being taken moves this often before the test gives up.
constexpr int kMostMoves = 5;

/// No table holds this id, so it tells whether the start-up gate is open and does nothing else.
constexpr const char* kProbe = "999";

std::string SimulatorPath()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "mxr-sim";
}

int Spawn(std::vector<std::string> arguments, const std::string& outputPath)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    const Descriptor output(open(outputPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666));
    const pid_t child = fork();
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL); // a test that crashes leaves no unit behind
        dup2(output.Get(), STDOUT_FILENO);
        dup2(output.Get(), STDERR_FILENO);
        execvp(argv.front(), argv.data());
        _exit(127);
    }
    if (child < 0)
        throw std::runtime_error("cannot start mxr-sim");
    return child;
}

} // namespace

Unit::~Unit()
{
    if (m_pid != 0 && waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
        m_pid = 0;
        ADD_FAILURE() << "the unit has died";
    }
    PowerCut();

    // A sanitizer that was killed in mid-report has not ended the unit yet.
    const std::string output = Output();
    EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output.substr(output.find("Sanitizer"));
    EXPECT_EQ(output.find("] pthread_mutex_"), std::string::npos) << "a lock was misused";
    if (testing::Test::HasFailure())
        printf("--- the unit's last output ---\n%s\n",
               output.c_str() + output.size() - std::min(output.size(), kOutputShownOnFailure));
}

void Unit::Launch()
{
    std::string requests;
    for (const std::string& request : m_config.bench)
        requests += request + '\n';
    PutFile("/bench.txt", requests);

    std::vector<std::string> arguments = {SimulatorPath(),
                                          "--root",
                                          Folder(),
                                          "--model",
                                          std::to_string(m_config.model),
                                          "--panel",
                                          m_config.panel,
                                          "--port-offset",
                                          std::to_string(PortOffset()),
                                          "--speed",
                                          std::to_string(m_config.speed),
                                          "--bench",
                                          HostPath("/bench.txt")};
    if (m_config.board3G)
        arguments.emplace_back("--3g");
    if (const char* emulator = getenv("MXR_EMULATOR")) { // for a build for another processor
        const std::vector<std::string> words = Split(emulator, ' ');
        arguments.insert(arguments.begin(), words.begin(), words.end());
    }
    m_outputBeforeLaunch = Output().size();
    m_pid = Spawn(std::move(arguments), HostPath(kOutputFile));
}

bool Unit::EndedForAPortInUse()
{
    if (m_pid != 0 && waitpid(m_pid, nullptr, WNOHANG) == m_pid)
        m_pid = 0;
    return m_pid == 0 && Output().find(kPortInUse, m_outputBeforeLaunch) != std::string::npos;
}

void Unit::ThrowIfDead()
{
    if (m_pid != 0 && waitpid(m_pid, nullptr, WNOHANG) == m_pid)
        m_pid = 0;
    if (m_pid == 0)
        throw std::runtime_error("the unit is not running");
}

void Unit::WaitUntilReady()
{
    // Another program on the host may hold a port of this offset: the unit then starts on another one. The bench
    // answers only once the simulator holds the unit's ports, so no probe goes to that program.
    for (int moves = 0;; ++moves) {
        try {
            BenchConnection();
            if (!Eventually([this] { return TakesCommands(); }))
                throw std::runtime_error("the unit never finished its start-up");
            break;
        } catch (const std::runtime_error&) {
            if (moves == kMostMoves || !EndedForAPortInUse())
                throw;
            MoveToAnotherPortOffset();
            Launch();
        }
    }

    // The last step of start-up unlocks the panel, which would undo a test's own lockout or message.
    const auto showsStatus = [this] {
        const std::string row = Bench("screen").front();
        return row.starts_with("PROGRAM:") || row.starts_with("PIP1:");
    };
    if (m_config.panel == "front" && !Eventually(showsStatus))
        throw std::runtime_error("the front panel never left its splash screen");
}

bool Unit::TakesCommands()
{
    return Status(kProbe) != eERR_INIT_NOT_DONE;
}

void Unit::PowerOn()
{
    Launch();
    WaitUntilReady();
}

void Unit::PowerCut()
{
    if (m_pid != 0) {
        kill(m_pid, SIGKILL);
        waitpid(std::exchange(m_pid, 0), nullptr, 0);
    }
    m_console.reset();
    m_bench.reset();

    // Every program that the unit started ends with it, and so does whatever those started.
    if (!Eventually([this] { return ProcessesInside().empty(); })) {
        for (const auto& [pid, commandLine] : ProcessesInside()) {
            ADD_FAILURE() << "left running after a power cut: " << pid << " " << commandLine;
            kill(pid, SIGKILL);
        }
    }
}

void Unit::PowerCycle()
{
    PowerCut();
    PowerOn();
}

void Unit::WaitForReboot()
{
    m_console.value().ReadToEnd();
    m_console.reset();
    m_bench.reset();

    // The old listening socket may outlive the old connection by a moment, and then drops whoever it has let in.
    Eventually([this] {
        try {
            Ask(kProbe);
            return true;
        } catch (const std::runtime_error&) {
            m_console.reset();
            ThrowIfDead();
            return false;
        }
    });
    WaitUntilReady();
}

int Unit::WaitForExit()
{
    int status = 0;
    if (!Eventually([&] { return waitpid(m_pid, &status, WNOHANG) == m_pid; }))
        throw std::runtime_error("the unit goes on running");
    m_pid = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

long Unit::ProcessStatus(const std::string& field) const
{
    const std::string status = sim::ReadHostFile(StringPrintf("/proc/%d/status", m_pid));
    return std::stol(status.substr(status.find(field + ':') + field.size() + 1));
}

Connection Unit::Connect(int unitPort)
{
    return WaitForConnection([&] { return Connection::ToPort(Port(unitPort)); });
}

Connection Unit::WaitForConnection(const std::function<std::optional<Connection>()>& attempt)
{
    std::optional<Connection> connection;
    if (!Eventually([&] {
            ThrowIfDead();
            connection = attempt();
            return connection.has_value();
        }))
        throw std::runtime_error("the unit takes no connection");
    return std::move(*connection);
}

std::string Unit::Ask(const std::string& line)
{
    if (!m_console)
        m_console = Connect();
    return m_console->Ask(line);
}

std::string Unit::Ok(const std::string& line)
{
    std::string reply = Ask(line);
    EXPECT_EQ(StatusOf(reply), eSUCCESS) << line << " answered " << reply;
    return reply;
}

Connection& Unit::BenchConnection()
{
    if (!m_bench)
        m_bench = WaitForConnection([this] { return Connection::ToPath(HostPath("/bench.sock")); });
    return *m_bench;
}

std::vector<std::string> Unit::Bench(const std::string& request)
{
    std::vector<std::string> answer;
    try {
        answer = BenchConnection().AskBench(request);
    } catch (const ConnectionClosed&) {
        // The bench of a unit that has rebooted meanwhile is a new one.
        m_bench.reset();
        answer = BenchConnection().AskBench(request);
    }
    if (!answer.empty() && answer.front().starts_with("error: "))
        throw std::runtime_error(request + ": " + answer.front());
    return answer;
}

std::string Unit::BenchRefusal(const std::string& request)
{
    constexpr std::string_view kPrefix = "error: ";
    const std::vector<std::string> answer = BenchConnection().AskBench(request);
    return !answer.empty() && answer.front().starts_with(kPrefix) ? answer.front().substr(kPrefix.size()) : "";
}

std::string Unit::Output() const
{
    return FileText(kOutputFile);
}

StepHit HitAStep(Unit& unit, size_t printed, const std::string& step, const std::string& fault,
                 std::chrono::milliseconds length)
{
    // The steps are short: the log is read without a pause.
    const auto deadline = RealClock::now() + kPatience;
    StepHit hit;
    while ((hit.step = unit.Output().find(step, printed)) == std::string::npos) {
        if (RealClock::now() > deadline) {
            ADD_FAILURE() << "the unit never printed \"" << step << "\"";
            return {};
        }
    }
    unit.Bench("fault " + fault + " on");
    hit.faultOn = unit.Output().size();
    std::this_thread::sleep_for(length);
    unit.Bench("fault " + fault + " off");
    return hit;
}

StepHit LaunchHittingAStep(Unit& unit, const std::string& step, const std::string& fault,
                           std::chrono::milliseconds length)
{
    const size_t printed = unit.Output().size();
    unit.Launch();
    const StepHit hit = HitAStep(unit, printed, step, fault, length);
    unit.WaitUntilReady();
    return hit;
}
