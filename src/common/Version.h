#pragma once

/// The version of this software: major, minor and patch, two digits each. The update check compares against it.
constexpr const char* kSoftwareVersion = "03.08.00";

/// When the program was built, as in "Mar 21 2017 12:33:28".
const char* GetBuildTime();
