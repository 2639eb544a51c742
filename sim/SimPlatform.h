#pragma once

#include "platform/Platform.h"
#include "platform/VThread.h"
#include "sim/Bench.h"
#include "sim/Options.h"
#include "sim/RootFolder.h"

#include <functional>
#include <map>

namespace sim {

/// The operating system of the simulated unit. It has the device nodes and programs that the models add while they are
/// built, and no others: nothing that the application asks for reaches the host unless a model passes it on.
class SimPlatform : public Platform {
public:
    using DeviceOpener = std::function<std::unique_ptr<DeviceNode>()>;
    using DeviceWaiter = std::function<int(std::span<DeviceNode* const>, std::optional<Duration>)>;
    using ProgramModel = std::function<int(const Program&)>;
    using InterfaceModel = std::function<InterfaceState(const std::string& name)>;

    SimPlatform(const Options& options, const RootFolder& root, Bench& bench);

    void AddDevice(const std::string& path, DeviceOpener opener);
    void SetDeviceWaiter(DeviceWaiter waiter) { m_waiter = std::move(waiter); }

    /// `name` is the program's file name without its folder.
    void AddProgram(const std::string& name, ProgramModel model);

    /// A program that really runs, in the root folder and with its absolute path arguments moved below it.
    void AddRealProgram(const std::string& name);

    /// Runs a program in that way, for a model that only has a look at the arguments first.
    int RunBelowRoot(const Program& program) const;

    void SetInterfaceModel(InterfaceModel model) { m_interface = std::move(model); }
    void SetTerminal(TerminalDescriptors terminal) { m_terminal = terminal; }

    std::unique_ptr<DeviceNode> OpenDevice(const std::string& path) override;
    int WaitForDevices(std::span<DeviceNode* const> nodes, std::optional<Duration> timeout) override;
    std::string HostPath(const std::string& unitPath) const override { return m_root.HostPath(unitPath); }
    int Run(const Program& program) override;
    double Speed() const override { return m_options.speed; }
    void BusyWait(Duration duration) override;
    Endpoint ListenEndpoint(int port) const override;
    Endpoint PeerEndpoint(const std::string& host, int port) const override;
    InterfaceState GetInterface(const std::string& name) override;
    std::optional<std::string> HostName() const override;
    bool IsRoot() const override { return true; }
    TerminalDescriptors Terminal() const override { return m_terminal; }

    /// Drops the line: the log's echo on standard output already shows it.
    void SystemLog(const std::string&, LogLevel, const std::string&) override {}

private:
    void AddToJournal(const Program& program);

    const Options& m_options;
    const RootFolder& m_root;
    std::map<std::string, DeviceOpener> m_devices;
    std::map<std::string, ProgramModel> m_programs;
    DeviceWaiter m_waiter;
    InterfaceModel m_interface;
    TerminalDescriptors m_terminal;
    VMutex m_journalMutex;
};

} // namespace sim
