#include "app/Application.h"
#include "cmd/InterProcessUI.h"
#include "platform/Process.h"
#include "sim/Reboot.h"
#include "sim/SimulatedUnit.h"
#include "sim/os/ProgramKeeper.h"
#include "sim/panel/TerminalPanel.h"
#include "system/UDPDiscServer.h"
#include "util/Text.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>

namespace {

constexpr int kExitBadUsage = 2;

struct UnitPort {
    int number;
    int socketType;
};

constexpr UnitPort kUnitPorts[] = {
    {kConsolePort, SOCK_STREAM}, {kDebugPort, SOCK_STREAM}, {kDiscoveryPort, SOCK_DGRAM}};

/// Binds without listening: a client that is waiting for the unit must not be let in and then dropped.
bool IsFree(int port, int socketType)
{
    const Descriptor probe(socket(AF_INET, socketType | SOCK_CLOEXEC, 0));
    const int reuse = socketType == SOCK_STREAM; // as the unit's own sockets have it
    setsockopt(probe.Get(), SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    const sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    return bind(probe.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

/// Throws when another program has one of the unit's ports. A unit that has just been killed gets a moment to let go.
void CheckPortsAreFree(int portOffset)
{
    const RealClock::time_point deadline = RealClock::now() + 1s;
    for (const UnitPort& unitPort : kUnitPorts) {
        const int port = unitPort.number + portOffset;
        while (!IsFree(port, unitPort.socketType)) {
            if (RealClock::now() > deadline)
                throw std::runtime_error(StringPrintf("cannot listen on port %d: try another --port-offset", port));
            SleepRealTime(10ms);
        }
    }
}

void RunBenchFile(const sim::Bench& bench, const std::string& path)
{
    std::ifstream file(path);
    if (!file || std::filesystem::is_directory(path))
        throw std::runtime_error("cannot read " + path);

    for (std::string line; std::getline(file, line);) {
        try {
            if (line.find_first_not_of(" \r") != std::string::npos)
                bench.Execute(line);
        } catch (const sim::BenchError& error) {
            throw std::runtime_error(StringPrintf("%s: %s: %s", path.c_str(), line.c_str(), error.what()));
        }
    }
}

/// Start-up unlocks only the first menu, and these two displays can get further ones: hence -u.
std::vector<std::string> MenuOptions(sim::Panel panel)
{
    if (panel == sim::Panel::Front)
        return {};
    return {"-h", panel == sim::Panel::Terminal ? "terminal" : "localhost", "-u"};
}

} // namespace

int main(int argc, char** argv)
{
    setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    const std::vector<std::string> commandLine(argv, argv + argc);
    if (argc == 2 && commandLine[1] == "--help") {
        fputs(sim::kUsage, stdout);
        return EXIT_SUCCESS;
    }

    std::vector<std::string> menuOptions;
    try {
        const sim::Options options = sim::ParseOptions({argv + 1, argv + argc});

        // Before the root folder is touched: the ports may be those of a unit that is running in it.
        CheckPortsAreFree(options.portOffset);
        sim::StartProgramKeeper(options.root);

        static auto* const unit = new sim::SimulatedUnit(options);
        sim::Machine& machine = unit->machine;
        sim::AddReboot(machine, commandLine);

        if (!options.benchFile.empty())
            RunBenchFile(machine.bench, options.benchFile);
        machine.bench.Serve("/bench.sock");

        // Last, so that whatever went wrong above is still said on the terminal.
        if (options.panel == sim::Panel::Terminal)
            sim::TakeTerminal(machine);
        menuOptions = MenuOptions(options.panel);
    } catch (const std::invalid_argument& error) {
        fprintf(stderr, "mxr-sim: %s\n%s", error.what(), sim::kUsage);
        ExitProcess(kExitBadUsage);
    } catch (const std::exception& error) {
        fprintf(stderr, "mxr-sim: %s\n", error.what());
        ExitProcess(EXIT_FAILURE);
    }

    RunApplication(menuOptions);
}
