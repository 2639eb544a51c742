#pragma once

#include "sim/Bench.h"
#include "sim/Faults.h"
#include "sim/Options.h"
#include "sim/RootFolder.h"
#include "sim/SimPlatform.h"

namespace sim {

/// What every model is built on. A model's constructor takes it and adds its own device nodes, programs and bench
/// requests.
struct Machine {
    /// Installs the platform, so there is one Machine in a process.
    explicit Machine(Options givenOptions)
        : options(std::move(givenOptions)), root(options.root), faults(root, bench), platform(options, root, bench)
    {
        InstallPlatform(platform);
    }

    const Options options;
    const RootFolder root;
    Bench bench;
    Faults faults;
    SimPlatform platform;
};

} // namespace sim
