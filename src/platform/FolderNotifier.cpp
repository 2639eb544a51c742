#include "platform/FolderNotifier.h"

#include "platform/Platform.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

/// The write end of the watching object's pipe.
std::atomic<int> g_notificationFD = -1;

void sigHandler(int, siginfo_t*, void*)
{
    const int interrupted = errno;
    [[maybe_unused]] const ssize_t written = write(g_notificationFD, "g", 1);
    errno = interrupted;
}

bool Report(const char* prefix)
{
    std::perror(prefix);
    return false;
}

} // namespace

FolderNotifier::FolderNotifier()
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_readEnd = Descriptor(ends[0]);
    m_writeEnd = Descriptor(ends[1]);
}

FolderNotifier::~FolderNotifier()
{
    int own = m_writeEnd.Get();
    g_notificationFD.compare_exchange_strong(own, -1);
}

bool FolderNotifier::Watch(const std::string& folder)
{
    g_notificationFD = m_writeEnd.Get();

    struct sigaction action = {};
    action.sa_sigaction = sigHandler;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    if (sigaction(SIGRTMIN, &action, nullptr) != 0)
        return Report("initDNotify: ");

    m_folder = Descriptor(open(GetPlatform().HostPath(folder).c_str(), O_RDONLY | O_CLOEXEC));
    if (!m_folder)
        return Report("initDNotify: failed to open device file: ");
    if (fcntl(m_folder.Get(), F_SETSIG, SIGRTMIN) != 0)
        return Report("initDNotify: fcntl(m_iDevFD, F_SETSIG, NOTIFY_SIG) failed ");
    if (fcntl(m_folder.Get(), F_NOTIFY, DN_CREATE | DN_DELETE) != 0)
        return Report("initDNotify: fcntl(m_iDevFD, F_NOTIFY, DN_CREATE | DN_DELETE) failed ");
    return true;
}
