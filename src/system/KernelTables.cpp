#include "system/KernelTables.h"

#include "util/Files.h"
#include "util/Text.h"

#include <algorithm>

namespace {

constexpr size_t kPartitionHeaderLines = 2; // the column titles and a blank line
constexpr size_t kPartitionNameField = 3;

struct Mount {
    std::string device;
    std::string point;
};

/// Piece number `index` of a text, where a run of separators counts as one; empty when there is none.
std::string Piece(std::string_view text, char separator, size_t index)
{
    std::vector<std::string> pieces = Split(text, separator);
    std::erase(pieces, "");
    return index < pieces.size() ? pieces[index] : "";
}

std::vector<Mount> ReadMounts()
{
    std::vector<Mount> mounts;
    for (const std::string& line : Split(ReadFile("/proc/mounts").value_or(""), '\n'))
        mounts.push_back({Piece(line, ' ', 0), Piece(line, ' ', 1)});
    return mounts;
}

} // namespace

std::string getSDToken(std::string_view line)
{
    return Piece(line, ' ', kPartitionNameField);
}

std::optional<std::vector<std::string>> ReadPartitionNames()
{
    const std::optional<std::string> table = ReadFile("/proc/partitions");
    if (!table)
        return std::nullopt;

    const std::vector<std::string> lines = Split(*table, '\n');
    std::vector<std::string> names;
    for (size_t i = kPartitionHeaderLines; i < lines.size(); ++i)
        names.push_back(getSDToken(lines[i]));
    return names;
}

bool isDeviceMounted(std::string_view name)
{
    return std::ranges::any_of(ReadMounts(), [&](const Mount& mount) {
        return Piece(mount.device, '/', 1).starts_with(name) && Piece(mount.point, '/', 1).starts_with("usb");
    });
}

bool isMountPointUsed(std::string_view path)
{
    return std::ranges::any_of(ReadMounts(), [&](const Mount& mount) {
        const bool lacksSlash = path.ends_with('/') && !mount.point.ends_with('/');
        return (mount.point + (lacksSlash ? "/" : "")).starts_with(path);
    });
}
