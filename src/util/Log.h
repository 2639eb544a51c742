#pragma once

#include "common/CmdLUTBase.h"
#include "platform/VThread.h"
#include "util/GenericMUTEX.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

/// Keeps the latest lines of the printers (SysPrint.h) in rings, passes them to the system's log and copies the enabled
/// rings into files. Also the table object of LDMP, LFEN, LINT and LCLR.
class Log : public CmdLUTBase {
public:
    /// The numbers select the ring in commands and are the level that the system's log gets.
    enum Ring { Common = 0, Debug = 1, Warning = 2, Error = 3, OMsg = 4, RingCount };

    Log();

    /// Stores a stamped line in its own ring and in the common one.
    void AddToLog(Ring ring, unsigned mask, const std::string& line);

    /// Whether OMsgPrintf() also prints on standard output. Follows the system settings' controller-message mode.
    void SetOMsgEcho(bool on) { m_omsgEcho = on; }
    bool GetOMsgEcho() const { return m_omsgEcho; }

    int GetFileInterval() const { return m_fileInterval; }
    void WriteLogsToFiles();

    int ProcessCmd(Command* cmd) override;
    int GetStartNum() const override;
    int GetEndNum() const override;

private:
    struct RingBuffer {
        std::array<std::string, 256> lines;
        uint8_t next = 0; ///< wraps together with the ring
        std::atomic<bool> fileEnabled = false;
    };

    std::string GetText(Ring ring);
    void WriteLogToFile(Ring ring);
    void LogToFile();

    int HandleLDMP(Command* cmd);
    int HandleLFEN(Command* cmd);
    int HandleLINT(Command* cmd);
    int HandleLCLR(Command* cmd);

    GenericMUTEX m_mutex{"Log", GenericMUTEX::Report::ToStandardError};
    std::array<RingBuffer, RingCount> m_rings;
    std::atomic<int> m_fileInterval = 10; ///< seconds
    std::atomic<bool> m_omsgEcho = false;
    VThread m_fileWriter; ///< last, so that it starts on a complete object
};

Log* GetLog();
