#pragma once

#include <cstdint>
#include <span>
#include <string>

/// A file's content as read-only memory, without a copy of it. The file must not shrink while this lives.
class MappedFile {
public:
    explicit MappedFile(const std::string& path);
    ~MappedFile();

    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    /// Empty also when the file cannot be read, or is too large for the address space.
    std::span<const uint8_t> Bytes() const { return {static_cast<const uint8_t*>(m_address), m_size}; }

private:
    void* m_address = nullptr;
    size_t m_size = 0;
};
