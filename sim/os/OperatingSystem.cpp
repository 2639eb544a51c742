#include "sim/os/OperatingSystem.h"

#include "platform/File.h"

#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>

namespace sim {

namespace {

constexpr int kWgetNetworkFailure = 4;

bool IsOnLoopback(const std::string& url)
{
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos)
        return false;
    std::string host = url.substr(scheme + 3);

    // As wget reads it: an "@" behind any of these ends no user name.
    host = host.substr(0, host.find_first_of("/?#;"));
    host = host.substr(host.find('@') + 1);
    host = host.substr(0, host.find(':'));

    in_addr address{};
    return host == "localhost" || (inet_pton(AF_INET, host.c_str(), &address) == 1 && host.starts_with("127."));
}

int Rm(const Program& program)
{
    int status = EXIT_SUCCESS;
    for (const std::string& path : std::span(program.arguments).subspan(1)) {
        if (!GetFileInfo(path) || !RemoveFile(path))
            status = EXIT_FAILURE;
    }
    return status;
}

int Uname(const Program& program)
{
    const char* const version = "#1 PREEMPT Mon Jan 9 12:00:00 UTC 2017\n";
    if (program.output)
        *program.output = version;
    else
        std::fputs(version, stdout);
    return EXIT_SUCCESS;
}

} // namespace

OperatingSystem::OperatingSystem(Machine& machine) : m_platform(machine.platform), m_network(machine), m_usb(machine)
{
    SimPlatform& platform = machine.platform;
    platform.AddProgram("rm", Rm);
    platform.AddProgram("uname", Uname);
    platform.AddProgram("wget", [this](const Program& program) { return Wget(program); });
    platform.AddRealProgram("tar");
    platform.AddRealProgram("sh");

    // The daemons are not modelled: the journal shows that they were told to stop.
    platform.AddProgram("killall", [](const Program&) { return EXIT_SUCCESS; });
}

int OperatingSystem::Wget(const Program& program) const
{
    if (!m_network.HasAddress() || !IsOnLoopback(program.arguments.back()))
        return kWgetNetworkFailure;

    // Neither use the host's proxy and settings, nor leave a record in its home folder.
    Program confined = program;
    confined.arguments.insert(confined.arguments.begin() + 1,
                              {"--no-config", "--no-proxy", "--no-hsts", "--no-verbose"});
    return m_platform.RunBelowRoot(confined);
}

} // namespace sim
