#pragma once

// What the kernel's tables in /proc say about disks and mounts.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The device name in a line of the partition table; empty when the line has none.
std::string getSDToken(std::string_view line);

/// The device names of the partition table, one for each line. Nothing when it cannot be read.
std::optional<std::vector<std::string>> ReadPartitionNames();

/// Whether the device, or one of its partitions, is mounted below a "usb" folder.
bool isDeviceMounted(std::string_view name);

/// Whether anything is mounted at the path or below it.
bool isMountPointUsed(std::string_view path);
