#include "support/Sandbox.h"

#include "Menu/display/RemoteDisplay.h"
#include "cmd/InterProcessUI.h"
#include "sim/RootFolder.h"
#include "system/RemoteCtrl.h"
#include "system/UDPDiscServer.h"
#include "util/Files.h"
#include "util/Text.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <netinet/in.h>
#include <random>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// In steps of 8 no port of one unit meets a port of another, and the TCP ports stay below the ephemeral range.
constexpr int kOffsetStep = 8;
constexpr int kOffsetCount = 2500;

/// An offset belongs to whoever holds the abstract socket of its name, so a test that crashes gives it back too.
Descriptor Reserve(int offset)
{
    Descriptor reservation(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_un address{AF_UNIX, {}};
    snprintf(address.sun_path + 1, sizeof address.sun_path - 1, "mxr-test-ports-%d", offset);
    if (bind(reservation.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        reservation.Close();
    return reservation;
}

struct OffsetPort {
    int number;
    int socketType;
};

/// The ports of a unit, by their numbers on it: those that it listens on, and those of the peers that tests stand in
/// for (the controller, a remote display, an upgrade server).
constexpr OffsetPort kOffsetPorts[] = {{kConsolePort, SOCK_STREAM},       {kDebugPort, SOCK_STREAM},
                                       {kDiscoveryPort, SOCK_DGRAM},      {kControllerPort, SOCK_STREAM},
                                       {kRemoteDisplayPort, SOCK_STREAM}, {kUpgradeServerPort, SOCK_STREAM}};

/// Binds as the unit and the tests do, without listening; another program that holds the port makes it fail.
bool IsFree(int port, int socketType)
{
    const Descriptor probe(socket(AF_INET, socketType | SOCK_CLOEXEC, 0));
    const int reuse = socketType == SOCK_STREAM;
    setsockopt(probe.Get(), SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    const sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    return bind(probe.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

bool PortsAreFree(int offset)
{
    return std::ranges::all_of(
        kOffsetPorts, [offset](const OffsetPort& port) { return IsFree(port.number + offset, port.socketType); });
}

/// Whether `path` is `folder` or lies below it.
bool LiesIn(const std::string& path, const std::string& folder)
{
    return path.starts_with(folder) && (path.size() == folder.size() || path[folder.size()] == '/');
}

std::string TemporaryOf(const std::string& path)
{
    return path + std::string(AtomicFile::kTemporarySuffix);
}

} // namespace

Sandbox::Sandbox() : m_folder(fs::temp_directory_path() / "mxr-test-XXXXXX")
{
    if (!mkdtemp(m_folder.data()))
        throw std::runtime_error("cannot create " + m_folder);
    MoveToAnotherPortOffset();
}

void Sandbox::MoveToAnotherPortOffset()
{
    std::random_device random;
    for (int tries = 0;; ++tries) {
        if (tries == kOffsetCount)
            throw std::runtime_error("no port offset is free");
        const int offset = kOffsetStep * static_cast<int>(1 + random() % kOffsetCount);
        if (offset == m_portOffset)
            continue;
        // Reserved first, so that no other test probes the same offset meanwhile.
        Descriptor reservation = Reserve(offset);
        if (reservation && PortsAreFree(offset)) {
            m_portOffset = offset;
            m_reservation = std::move(reservation);
            return;
        }
    }
}

Sandbox::~Sandbox()
{
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
}

bool Sandbox::HasFile(const std::string& unitPath) const
{
    return fs::exists(HostPath(unitPath));
}

std::string Sandbox::FileText(const std::string& unitPath) const
{
    return sim::ReadHostFile(HostPath(unitPath));
}

void Sandbox::PutFile(const std::string& unitPath, const std::string& content) const
{
    sim::WriteHostFile(HostPath(unitPath), content);
}

void Sandbox::DeleteFile(const std::string& unitPath) const
{
    fs::remove_all(HostPath(unitPath));
}

Sandbox::FileStamps Sandbox::StampFiles(const std::string& unitFolder) const
{
    FileStamps stamps;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(HostPath(unitFolder))) {
        const std::string& path = entry.path().native();
        if (struct stat file = {}; stat(path.c_str(), &file) == 0 && S_ISREG(file.st_mode)) {
            stamps[path.substr(m_folder.size())] = std::to_string(file.st_ino) + ' ' +
                                                   std::to_string(file.st_mtim.tv_sec) + '.' +
                                                   std::to_string(file.st_mtim.tv_nsec);
        }
    }
    return stamps;
}

Sandbox::Processes Sandbox::ProcessesInside(const std::string& unitFolder) const
{
    const std::string folder = fs::path(HostPath(unitFolder)).lexically_normal().native();
    const std::string inside = folder.ends_with('/') ? folder.substr(0, folder.size() - 1) : folder;

    Processes found;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos || std::stoi(name) == getpid())
            continue;

        // A process that has ended meanwhile, or a zombie, has neither.
        bool inFolder = LiesIn(fs::read_symlink(entry.path() / "cwd", error).native(), inside);
        std::string commandLine = sim::ReadHostFile(entry.path() / "cmdline");
        for (const std::string& argument : Split(commandLine, '\0')) {
            const size_t at = argument.find(inside);
            inFolder |= at != std::string::npos && LiesIn(argument.substr(at), inside);
        }
        if (inFolder) {
            std::ranges::replace(commandLine, '\0', ' ');
            found[std::stoi(name)] = commandLine;
        }
    }
    return found;
}

void Sandbox::BlockSavesOf(const std::string& unitPath) const
{
    fs::create_directories(HostPath(TemporaryOf(unitPath)));
}

void Sandbox::AllowSavesOf(const std::string& unitPath) const
{
    DeleteFile(TemporaryOf(unitPath));
}
