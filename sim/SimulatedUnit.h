#pragma once

#include "sim/Machine.h"
#include "sim/board/Board.h"
#include "sim/chips/Chips.h"
#include "sim/os/OperatingSystem.h"
#include "sim/panel/PanelController.h"

namespace sim {

/// The machine with all its models, powered up and ready for the application. It lives until the process ends.
struct SimulatedUnit {
    explicit SimulatedUnit(Options options) : machine(std::move(options)) {}

    Machine machine;
    OperatingSystem os{machine};
    Board board{machine};
    Chips chips{machine, board};
    PanelController panel{machine};
};

} // namespace sim
