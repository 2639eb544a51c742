#pragma once

// The one seam between the application and the machine below it. The unit installs LinuxPlatform, the simulator its
// own implementation; nothing else in the application differs between the two.

#include "platform/Clock.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

/// An open device node. Closes when destroyed.
class DeviceNode {
public:
    virtual ~DeviceNode() = default;

    /// One transfer; returns the byte count or -1. The bus drivers also look at what `buffer` holds on entry.
    virtual int Read(std::span<uint8_t> buffer) = 0;
    virtual int Write(std::span<const uint8_t> data) = 0;

    /// A driver request; negative on failure.
    virtual int Request(unsigned request, unsigned argument) = 0;
};

/// A program to run. No shell is involved, so no argument needs quoting and none can be misread.
struct Program {
    std::vector<std::string> arguments; ///< the program, then its arguments; paths are the unit's own
    std::string workingFolder = {};     ///< empty: that of the application
    std::string* output = nullptr;      ///< if set, receives what the program prints
    bool expandWildcards = false;       ///< see ExpandWildcards()

    /// In real time, which is what a program's own waits follow. When it has passed, the program and whatever it
    /// started are killed.
    std::optional<Duration> timeLimit = {};
};

struct Endpoint {
    std::string host;
    int port = 0;
};

/// What a network interface has at present. The addresses are in network order, first group first.
struct InterfaceState {
    std::optional<std::array<uint8_t, 6>> hardwareAddress;
    std::optional<std::array<uint8_t, 4>> address;
    std::optional<std::array<uint8_t, 4>> netmask;
};

/// The descriptors on which the terminal display works. They stay open for the life of the process.
struct TerminalDescriptors {
    int input = 0;
    int output = 1;
};

enum class LogLevel { Debug = 1, Warning = 2, Error = 3, Message = 4 };

class Platform {
public:
    virtual ~Platform() = default;

    /// Opens a node below /dev for reading and writing; null when that fails.
    virtual std::unique_ptr<DeviceNode> OpenDevice(const std::string& path) = 0;

    /// Waits until some of the nodes have something to read. Bit n of the result stands for nodes[n]; 0 means that the
    /// time ran out, -1 an error.
    virtual int WaitForDevices(std::span<DeviceNode* const> nodes, std::optional<Duration> timeout) = 0;

    /// Where a path of the unit really lies. For use inside platform/: everything else goes through File.h.
    virtual std::string HostPath(const std::string& unitPath) const = 0;

    /// Runs a program to its end. Returns its exit status, or -1 when it could not be started or was killed.
    virtual int Run(const Program& program) = 0;

    /// How many times faster than real time the unit's clock runs.
    virtual double Speed() const = 0;
    virtual void BusyWait(Duration duration) = 0;

    /// Where a port of the unit is really bound, and where a connection or datagram from the unit really goes.
    virtual Endpoint ListenEndpoint(int port) const = 0;
    virtual Endpoint PeerEndpoint(const std::string& host, int port) const = 0;

    virtual InterfaceState GetInterface(const std::string& name) = 0;
    virtual std::optional<std::string> HostName() const = 0;
    virtual bool IsRoot() const = 0;
    virtual TerminalDescriptors Terminal() const = 0;

    /// Hands a line to the system's log. Never blocks: a line that finds no room is dropped.
    virtual void SystemLog(const std::string& program, LogLevel level, const std::string& line) = 0;
};

/// Called once, before any other thread exists. The platform lives until the process ends.
void InstallPlatform(Platform& platform);
Platform& GetPlatform();
