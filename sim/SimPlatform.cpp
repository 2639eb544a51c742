#include "sim/SimPlatform.h"

#include "platform/Process.h"
#include "util/Text.h"

#include <cerrno>
#include <fstream>

namespace sim {

namespace {

constexpr const char* kLoopback = "127.0.0.1";
constexpr int kProgramNotFound = 127;

/// A sleep overshoots by about this much, so shorter waits spin. Longer ones leave the processor to the other units.
constexpr Duration kShortestSleep = 100us;

} // namespace

SimPlatform::SimPlatform(const Options& options, const RootFolder& root, Bench& bench)
    : m_options(options), m_root(root)
{
    bench.Add("journal", [this](BenchRequest& request) {
        request.End();
        const VLock lock(m_journalMutex);
        return Split(ReadHostFile(m_root.StatePath("journal")), '\n');
    });
}

void SimPlatform::AddDevice(const std::string& path, DeviceOpener opener)
{
    m_devices[path] = std::move(opener);
}

void SimPlatform::AddProgram(const std::string& name, ProgramModel model)
{
    m_programs[name] = std::move(model);
}

void SimPlatform::AddRealProgram(const std::string& name)
{
    AddProgram(name, [this](const Program& program) { return RunBelowRoot(program); });
}

std::unique_ptr<DeviceNode> SimPlatform::OpenDevice(const std::string& path)
{
    const auto device = m_devices.find(path);
    if (device == m_devices.end()) {
        errno = ENOENT;
        return nullptr;
    }
    return device->second();
}

int SimPlatform::WaitForDevices(std::span<DeviceNode* const> nodes, std::optional<Duration> timeout)
{
    return m_waiter ? m_waiter(nodes, timeout) : -1;
}

int SimPlatform::Run(const Program& program)
{
    AddToJournal(program);
    const std::string& path = program.arguments.front();
    const auto model = m_programs.find(path.substr(path.rfind('/') + 1));
    return model == m_programs.end() ? kProgramNotFound : model->second(ExpandWildcards(program));
}

void SimPlatform::AddToJournal(const Program& program)
{
    std::string line;
    for (const std::string& argument : program.arguments)
        line.append(line.empty() ? "" : " ").append(argument);

    const VLock lock(m_journalMutex);
    std::ofstream(m_root.StatePath("journal"), std::ios::app) << line << '\n';
}

int SimPlatform::RunBelowRoot(const Program& program) const
{
    Program moved = program;
    for (std::string& argument : std::span(moved.arguments).subspan(1)) {
        if (argument.starts_with('/'))
            argument = HostPath(argument);
    }
    moved.workingFolder = HostPath(program.workingFolder);
    return SpawnAndWait(moved);
}

void SimPlatform::BusyWait(Duration duration)
{
    const Duration real = ToRealTime(duration);
    if (real < kShortestSleep)
        SpinRealTime(real);
    else
        SleepRealTime(real);
}

Endpoint SimPlatform::ListenEndpoint(int port) const
{
    return {kLoopback, port + m_options.portOffset};
}

Endpoint SimPlatform::PeerEndpoint(const std::string&, int port) const
{
    return {kLoopback, port + m_options.portOffset};
}

InterfaceState SimPlatform::GetInterface(const std::string& name)
{
    return m_interface ? m_interface(name) : InterfaceState{};
}

std::optional<std::string> SimPlatform::HostName() const
{
    const Lines lines = Split(ReadHostFile(HostPath("/etc/hostname")), '\n');
    return lines.empty() ? std::nullopt : std::optional(lines.front());
}

} // namespace sim
