#pragma once

#include <string>

namespace sysif {

/// The build date in what "uname -v" prints, as "Mar 21 2017". The first line as it stands when its date cannot be
/// read, and "Unknown" when it has none.
std::string KernelBuildDate(const std::string& version);

} // namespace sysif
