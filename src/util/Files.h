#pragma once

// Whole files, by their paths on the unit.

#include "platform/File.h"

#include <optional>
#include <string>
#include <string_view>

bool FileExists(const std::string& path, FileInfo* info = nullptr);

/// The file's content; nothing when it cannot be opened or read.
std::optional<std::string> ReadFile(const std::string& path);

/// Replaces a file so that a power cut leaves either the old content or the new, whole. The data goes to a temporary
/// file beside it, which Commit() puts on the medium and renames. Without a successful Commit() the old file stays.
class AtomicFile {
public:
    /// Appended to the file's name while it is being written.
    static constexpr std::string_view kTemporarySuffix = ".tmp";

    explicit AtomicFile(std::string path);
    ~AtomicFile();

    /// False when this or an earlier step failed; Commit() then fails too.
    bool Write(const void* data, size_t size);

    bool Good() const { return m_good; }

    /// Does the slow part of Commit() ahead of it: puts what was written on the medium.
    bool Sync();

    /// 0 or eERR_FAILED.
    [[nodiscard]] int Commit();

    /// Whether the new file is in place. It can be, although Commit() failed to make that last.
    bool Replaced() const { return m_renamed; }

private:
    std::string m_path;
    std::string m_temporaryPath;
    File m_file;
    bool m_good;
    bool m_renamed = false;
};

/// Removes from a folder (not from those below it) the temporary files of AtomicFile that a power cut left, without
/// reading them. The files that they were to replace stay as they are.
void RemoveInterruptedWritesIn(const std::string& folder);

// Both go through an AtomicFile and return 0 or eERR_FAILED.
[[nodiscard]] int WriteFileAtomically(const std::string& path, std::string_view content);
[[nodiscard]] int CopyFile(const std::string& from, const std::string& to);

/// Creates the last component of the path when it is missing, and logs that.
void CreateDirectoryIfNeeded(const std::string& path);
