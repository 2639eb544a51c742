#pragma once

#include "platform/Descriptor.h"
#include "platform/Platform.h"

/// The real board. Linked into `mxr` alone, so that nothing which runs on a workstation can reach it.
class LinuxPlatform : public Platform {
public:
    LinuxPlatform();

    std::unique_ptr<DeviceNode> OpenDevice(const std::string& path) override;
    int WaitForDevices(std::span<DeviceNode* const> nodes, std::optional<Duration> timeout) override;
    std::string HostPath(const std::string& unitPath) const override { return unitPath; }
    int Run(const Program& program) override;
    double Speed() const override { return 1.0; }
    void BusyWait(Duration duration) override;
    Endpoint ListenEndpoint(int port) const override { return {"0.0.0.0", port}; }
    Endpoint PeerEndpoint(const std::string& host, int port) const override { return {host, port}; }
    InterfaceState GetInterface(const std::string& name) override;
    std::optional<std::string> HostName() const override;
    bool IsRoot() const override;
    TerminalDescriptors Terminal() const override { return {}; }
    void SystemLog(const std::string& program, LogLevel level, const std::string& line) override;

private:
    Descriptor m_logSocket;
};
