#pragma once

#include "support/Connection.h"
#include "support/Sandbox.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

struct UnitConfig {
    int model = 502;
    bool board3G = false;
    double speed = 50;
    std::string panel = "front";
    std::vector<std::string> bench = {}; ///< requests carried out before the application starts
};

/// An mxr-sim process in a sandbox, driven from outside as a user would.
class Unit : public Sandbox {
public:
    explicit Unit(UnitConfig config = {}) : m_config(std::move(config)) {}

    /// Fails the test if the unit has died, and shows the end of its output when the test has failed.
    ~Unit();

    /// Takes effect at the next start.
    UnitConfig& Config() { return m_config; }

    /// Starts the process and returns at once.
    void Launch();

    /// Waits until the unit, after a launch or a reboot, takes commands and keys. A start that ended because another
    /// program held one of its ports is made again on another offset.
    void WaitUntilReady();

    /// Whether the start-up has let commands through: they no longer answer that it is not done.
    bool TakesCommands();

    void PowerOn();
    void PowerCut();
    void PowerCycle();

    /// Waits for the unit to close the console and come up again by itself.
    void WaitForReboot();

    /// Waits for the process to end by itself and returns its exit status.
    int WaitForExit();

    int Pid() const { return m_pid; }

    /// A number from the process's status file in /proc: "Threads", "VmRSS" (in KB) and so on.
    long ProcessStatus(const std::string& field) const;

    int Port(int unitPort) const { return unitPort + PortOffset(); }

    /// A further client of the console port or another one.
    Connection Connect(int unitPort = 9876);

    /// The reply to a command line, without the closing 0x04.
    std::string Ask(const std::string& line);
    int Status(const std::string& line) { return StatusOf(Ask(line)); }

    /// Runs a command that must answer status 0, and returns its reply.
    std::string Ok(const std::string& line);

    /// The answer to a bench request that must succeed.
    std::vector<std::string> Bench(const std::string& request);

    /// The reason for which the bench refuses a request; empty when it does not.
    std::string BenchRefusal(const std::string& request);

    /// All that the process has printed, over all its starts.
    std::string Output() const;

private:
    Connection WaitForConnection(const std::function<std::optional<Connection>()>& attempt);
    Connection& BenchConnection();
    void ThrowIfDead();

    /// Whether the process has ended because another program held one of its ports when it started.
    bool EndedForAPortInUse();

    UnitConfig m_config;
    int m_pid = 0;
    size_t m_outputBeforeLaunch = 0;
    std::optional<Connection> m_console;
    std::optional<Connection> m_bench;
};

/// Where a fault that followed a step came, in the unit's Output().
struct StepHit {
    size_t step = std::string::npos;    ///< the step's line
    size_t faultOn = std::string::npos; ///< the end of the output once the fault was on
};

/// As soon as the unit's output beyond `printed` names `step`, switches the bench's `fault` on for `length`. Fails the
/// test, with no fault, when the output never names the step.
StepHit HitAStep(Unit& unit, size_t printed, const std::string& step, const std::string& fault,
                 std::chrono::milliseconds length);

/// Launches the unit and, as soon as the log of this start names `step`, switches the bench's `fault` on for `length`;
/// then waits until the unit is ready. Fails the test, with no fault, when the log never names the step.
StepHit LaunchHittingAStep(Unit& unit, const std::string& step, const std::string& fault,
                           std::chrono::milliseconds length);

/// A test with a running, factory-new unit.
template <int Model, bool Board3G = false>
class UnitTest : public testing::Test, protected Unit {
protected:
    UnitTest() : Unit({.model = Model, .board3G = Board3G}) {}
    void SetUp() override { PowerOn(); }
};

using Unit301 = UnitTest<301>;
using Unit501 = UnitTest<501>;
using Unit502 = UnitTest<502>;
using Unit502With3G = UnitTest<502, true>;
