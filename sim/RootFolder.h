#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace sim {

/// The folder that holds the unit's whole file system and, in "bench/", what the models keep over a power cut.
class RootFolder {
public:
    /// Creates the folder, and lays the factory image down if the unit is new. /tmp is in the unit's memory, which the
    /// keeper of the start before has emptied. Throws std::runtime_error.
    explicit RootFolder(const std::string& folder);

    const std::string& Path() const { return m_path; }

    /// True on the start that laid the factory image down.
    bool IsNew() const { return m_new; }

    /// Where a path of the unit lies. No path leads out of the folder, whatever ".." it holds.
    std::string HostPath(const std::string& unitPath) const;

    /// Where a model keeps its file `name`.
    std::string StatePath(const std::string& name) const;

    void EmptyUnitFolder(const std::string& unitPath) const;

private:
    void LayDownFactoryImage() const;

    std::string m_path;
    bool m_new = false;
};

/// A model's memory that outlasts reboots and power cuts: a file, mapped.
class NonVolatileMemory {
public:
    /// A new memory is filled with `blank`.
    NonVolatileMemory(const std::string& hostPath, size_t size, uint8_t blank);
    ~NonVolatileMemory();

    NonVolatileMemory(const NonVolatileMemory&) = delete;
    NonVolatileMemory& operator=(const NonVolatileMemory&) = delete;

    std::span<uint8_t> Bytes() const { return m_bytes; }

private:
    std::span<uint8_t> m_bytes;
};

/// A file of the host; empty when it is missing.
std::string ReadHostFile(const std::string& hostPath);

/// Replaces a file of the host in one step, creating its folders. Throws std::runtime_error.
void WriteHostFile(const std::string& hostPath, std::string_view content);

/// Copies what a folder holds. The copy can be changed and removed even when `from` is read-only. Throws on failure.
void CopyHostFolder(const std::string& from, const std::string& to);

} // namespace sim
