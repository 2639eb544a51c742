#pragma once

#include "platform/Platform.h"

#include <memory>
#include <optional>
#include <string_view>

struct termios;

/// The platform's terminal, in character mode and without echo for as long as this object lives. Descriptors that are
/// no terminal work too.
class Terminal {
public:
    Terminal();
    ~Terminal();

    /// Unbuffered, and in one piece if the terminal takes it.
    void Write(std::string_view text) const;

    /// Waits for a byte; nothing at the end of the input.
    std::optional<char> ReadByte() const;

private:
    TerminalDescriptors m_descriptors;
    std::unique_ptr<termios> m_saved; ///< null when the input is no terminal
};

/// Writes all of the text, unless the descriptor fails.
void WriteToDescriptor(int fd, std::string_view text);
