#include "platform/MappedFile.h"

#include "platform/Descriptor.h"
#include "platform/Platform.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <utility>

MappedFile::MappedFile(const std::string& path)
{
    const Descriptor file(open(GetPlatform().HostPath(path).c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (!file || fstat(file.Get(), &info) != 0 || !std::in_range<size_t>(info.st_size))
        return;

    const auto size = static_cast<size_t>(info.st_size);
    if (void* const address = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file.Get(), 0); address != MAP_FAILED) {
        m_address = address;
        m_size = size;
    }
}

MappedFile::~MappedFile()
{
    if (m_address)
        munmap(m_address, m_size);
}
