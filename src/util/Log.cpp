#include "util/Log.h"

#include "platform/DebugDaemon.h"
#include "platform/File.h"
#include "util/Paths.h"

namespace {
constexpr const char* kFileNames[Log::RingCount] = {"common.txt", "debug.txt", "warning.txt", "error.txt", "omsg.txt"};
}

Log::Log() : m_fileWriter("log", [this] { LogToFile(); })
{
    DebugRegister("MXR");
}

Log* GetLog()
{
    static auto* const instance = new Log;
    return instance;
}

void Log::AddToLog(Ring ring, unsigned mask, const std::string& line)
{
    const MutexGuard guard(m_mutex);
    for (RingBuffer* buffer : {&m_rings[ring], &m_rings[Common]})
        buffer->lines[buffer->next++] = line;
    DebugPrint(mask, ring, "%s", line.c_str());
}

/// In the order of the keys, so the newest lines come first once the ring has wrapped.
std::string Log::GetText(Ring ring)
{
    const MutexGuard guard(m_mutex);
    std::string text;
    for (const std::string& line : m_rings[ring].lines)
        text += line;
    return text;
}

void Log::LogToFile()
{
    while (VThread::SleepFor(std::chrono::seconds(GetFileInterval())))
        WriteLogsToFiles();
}

void Log::WriteLogsToFiles()
{
    for (int ring = 0; ring < RingCount; ++ring) {
        if (m_rings[ring].fileEnabled)
            WriteLogToFile(static_cast<Ring>(ring));
    }
}

void Log::WriteLogToFile(Ring ring)
{
    // From a copy: slow flash must not hold up the threads that log.
    const std::string text = GetText(ring);
    File(GetLogPath() + kFileNames[ring], File::Mode::Write).Write(text);
}
