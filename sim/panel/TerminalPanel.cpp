/*
 * Gives the terminal to the panel's picture while the process runs. TakeTerminal() saves the
 * standard descriptors and the terminal's mode, points the descriptors at a log and /dev/null, and
 * starts a thread that copies the display's output from a pipe to the real terminal.
 * ReleaseTerminal() puts these back, from the exit hook or a signal handler; s_taken tells both it
 * and the thread whether the terminal is still held.
 */
#include "sim/panel/TerminalPanel.h"

#include "platform/Descriptor.h"
#include "platform/Process.h"
#include "platform/Terminal.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace sim {

namespace {

constexpr int kStandardDescriptors = 3;
constexpr std::string_view kClearScreen = "\33[2J";

// The panel takes the first eight rows. The legend follows, and the shell's prompt comes back below that.
constexpr std::string_view kLegend = "\33[10;1H"
                                     "up, down   knob     1-7   sources    T   TAKE\n"
                                     "right      SEL      L     logo       F   FREEZE\n"
                                     "left       ESC      B, K  PIP 1, 2\n"
                                     "Esc m      hold ESC+SEL to lock or unlock (Esc M lets go)\n"
                                     "Ctrl-C     power off\n\n"
                                     "The unit's output: ";
constexpr std::string_view kLeavePanel = "\33[0m\33[17;1H\n";

std::atomic<bool> s_taken = false;
int s_saved[kStandardDescriptors]; ///< the standard descriptors as the process got them
termios s_savedMode;

/// From the panel's character set to UTF-8.
std::string Translate(std::string_view bytes)
{
    std::string text;
    for (const char c : bytes) {
        if (c == '\xDB')
            text += "\u2588";
        else if (c == '\xF8')
            text += "\u00B0";
        else
            text += c;
    }
    return text;
}

void Relay(int fromDisplay, const std::string& legend)
{
    char chunk[4096];
    for (ssize_t count; (count = TEMP_FAILURE_RETRY(read(fromDisplay, chunk, sizeof chunk))) > 0;) {
        std::string text = Translate({chunk, static_cast<size_t>(count)});
        // Only what follows the last clear in the chunk remains visible, so the legend goes in
        // there once.
        if (const size_t clear = text.rfind(kClearScreen); clear != std::string::npos)
            text.insert(clear + kClearScreen.size(), legend);
        if (s_taken)
            WriteToDescriptor(s_saved[STDOUT_FILENO], text);
    }
}

void OnSignal(int number)
{
    ReleaseTerminal();
    // Raised again with the default action, the signal ends the process, and its parent sees that
    // signal as the cause.
    signal(number, SIG_DFL);
    raise(number);
}

} // namespace

void TakeTerminal(Machine& machine)
{
    if (tcgetattr(STDIN_FILENO, &s_savedMode) != 0)
        throw std::runtime_error("--panel terminal needs a terminal on standard input");

    const std::string logPath = machine.root.Path() + "/stdout.txt";
    const Descriptor log(open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666));
    const Descriptor nothing(open("/dev/null", O_RDONLY | O_CLOEXEC));
    int picture[2];
    if (!log || !nothing || pipe2(picture, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot send the output to " + logPath);

    // Text still buffered belongs on the terminal; after the swap it would go to the log.
    fflush(stdout);
    for (int fd = 0; fd < kStandardDescriptors; ++fd) {
        // The copies land at 3 or above, clear of the descriptors being replaced, and close on
        // exec. Those made by dup2() do not, so child processes print to the log.
        s_saved[fd] = fcntl(fd, F_DUPFD_CLOEXEC, kStandardDescriptors);
        dup2(fd == STDIN_FILENO ? nothing.Get() : log.Get(), fd);
    }
    // Set only after the saving, since ReleaseTerminal() uses the saved values as soon as it sees
    // this.
    s_taken = true;

    SetExitHook(ReleaseTerminal);
    for (const int number : {SIGINT, SIGTERM})
        signal(number, OnSignal);

    machine.platform.SetTerminal({.input = s_saved[STDIN_FILENO], .output = picture[1]});
    VThread("terminal", [fromDisplay = picture[0], legend = std::string(kLegend) + logPath] {
        Relay(fromDisplay, legend);
    }).Detach();
}

void ReleaseTerminal()
{
    // The exchange lets one caller through, even if a signal arrives while the exit hook runs.
    if (!s_taken.exchange(false))
        return;
    WriteToDescriptor(s_saved[STDOUT_FILENO], kLeavePanel);
    tcsetattr(s_saved[STDIN_FILENO], TCSANOW, &s_savedMode);
    for (int fd = 0; fd < kStandardDescriptors; ++fd)
        dup2(s_saved[fd], fd);
}

} // namespace sim
