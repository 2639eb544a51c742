#pragma once

// Files and folders by their paths on the unit. A failure leaves its reason in errno.
// Whole-file reads and the power-safe writer are in util/Files.h.

#include "platform/Descriptor.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class File {
public:
    enum class Mode {
        Read,
        Write,     ///< creates or empties the file
        Overwrite, ///< creates the file, or writes over its beginning
        Append,
    };

    File() = default;
    File(const std::string& path, Mode mode);

    explicit operator bool() const { return static_cast<bool>(m_descriptor); }

    /// Fills the buffer unless the file ends first. Returns the byte count, or -1.
    ptrdiff_t Read(void* buffer, size_t size);

    /// True only when every byte was written.
    bool Write(const void* data, size_t size);
    bool Write(std::string_view text) { return Write(text.data(), text.size()); }

    /// Returns once what was written is on the medium.
    bool Sync();
    bool Close() { return m_descriptor.Close(); }

private:
    Descriptor m_descriptor;
};

struct FileInfo {
    uint64_t size = 0;
    bool isFolder = false;
};

std::optional<FileInfo> GetFileInfo(const std::string& path);

/// True when the file is gone afterwards, also if it never existed.
bool RemoveFile(const std::string& path);
bool RenameFile(const std::string& from, const std::string& to);

/// Creates the last component of the path only.
bool CreateFolder(const std::string& path);

/// Puts a folder's entries on the medium, which is what makes a rename last.
bool SyncFolder(const std::string& path);

/// The names in a folder, sorted, without "." and "..".
std::optional<std::vector<std::string>> ListFolder(const std::string& path);
