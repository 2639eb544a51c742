#pragma once

#include "common/CommandIds.h"
#include "common/Compiler.h"
#include "common/SysErrors.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class UserInterfaceTx;

/// One received command line: its id, its arguments, and the channel that its reply goes to.
///
/// A reply is the name, the handler's fields and the status: "IBRT -i 1 -b 100.0 -e 0\n". The command manager closes it
/// with 0x04.
class Command {
public:
    /// Argument 0 is the name in upper case, or the number as typed; its control bytes show as '?'.
    Command(int id, std::vector<std::string> arguments, UserInterfaceTx* channel);

    int GetCommand() const { return m_id; }
    const std::string& GetCommandStr() const { return m_arguments.front(); }
    UserInterfaceTx* GetUI() const { return m_channel; }

    bool IsQuery() const;       ///< -? or --?
    bool IsHelpRequest() const; ///< --help
    bool IsListRequest() const; ///< --list

    // Options by letter (see util/Options.h). False, with the value unchanged, when missing or unreadable.
    bool OptionPresent(char letter) const;
    bool GetString(char letter, std::string& value) const;
    bool GetOptionString(char letter, std::string& value) const { return GetString(letter, value); }
    bool GetInt(char letter, int& value) const;
    bool GetHex(char letter, int& value) const;
    bool GetFloat(char letter, float& value) const;

    // Also false outside min..max, and then the value that was read stays stored.
    bool GetInt(char letter, int& value, int min, int max) const;
    bool GetHex(char letter, int& value, int min, int max) const;
    bool GetFloat(char letter, float& value, float min, float max) const;

    // Store the default where the forms above fail. Always true.
    bool GetInt(char letter, int& value, int min, int max, int fallback) const;
    bool GetHex(char letter, int& value, int min, int max, int fallback) const;
    bool GetFloat(char letter, float& value, float min, float max, float fallback) const;

    // Arguments by position; 0 is the first one behind the name.
    bool GetInt(uint8_t position, int* value) const;
    bool GetUINT32(uint8_t position, unsigned* value) const;
    bool GetFloat(uint8_t position, float* value) const;
    bool GetDouble(uint8_t position, double* value) const;
    bool GetString(uint8_t position, std::string* value) const;

    /// A whole reply, the name and the status. Returns `status`, so that a handler can end with it.
    int Reply(int status);

    /// A whole reply with fields between the name and the status. Returns `status`.
    int Reply(int status, const char* fieldsFormat, ...) PRINTF_FORMAT(3, 4);

    // Pieces of a reply. Each returns the channel's status.
    int SendBinary(const char* data, size_t length);
    int SendString(std::string_view text);
    int SendFormatted(const char* format, ...) PRINTF_FORMAT(2, 3);
    int SendCommandName();
    int SendErrorCode(int status);
    int SendGenericResponse(int status);

    /// One line of the answer to --list: the number, a colon and the quoted text.
    int SendListLine(int number, std::string_view text);

    /// Sends a text file, or a line that says it is missing (eERR_FAILED).
    int SendFile(const std::string& path);

    /// Sends the file folder + name + suffix. The name may be what the client typed, so one with a "/" opens nothing.
    int SendNamedFile(const std::string& folder, const std::string& name, const char* suffix);

    /// Lets the reply so far go out now, without waiting for the peer: ahead of a long operation or a reboot.
    void Flush();

private:
    int m_id;
    std::vector<std::string> m_arguments;
    UserInterfaceTx* m_channel;
};
