#include "platform/Terminal.h"

#include "platform/Descriptor.h"

#include <cerrno>
#include <termios.h>
#include <unistd.h>

Terminal::Terminal() : m_descriptors(GetPlatform().Terminal())
{
    termios mode{};
    if (tcgetattr(m_descriptors.input, &mode) != 0)
        return;
    m_saved = std::make_unique<termios>(mode);

    mode.c_lflag &= ~(ICANON | ECHO);
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    tcsetattr(m_descriptors.input, TCSAFLUSH, &mode);
}

Terminal::~Terminal()
{
    if (m_saved)
        tcsetattr(m_descriptors.input, TCSANOW, m_saved.get());
}

void Terminal::Write(std::string_view text) const
{
    WriteToDescriptor(m_descriptors.output, text);
}

std::optional<char> Terminal::ReadByte() const
{
    WaitReadable(m_descriptors.input);
    char byte = 0;
    if (TEMP_FAILURE_RETRY(read(m_descriptors.input, &byte, 1)) != 1)
        return std::nullopt;
    return byte;
}

void WriteToDescriptor(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t count = TEMP_FAILURE_RETRY(write(fd, text.data(), text.size()));
        if (count <= 0)
            return;
        text.remove_prefix(count);
    }
}
