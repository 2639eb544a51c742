#pragma once

#include "sim/Bench.h"
#include "sim/Options.h"
#include "support/Sandbox.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

namespace sim {
struct SimulatedUnit;
}

/// For calling the application's classes directly: installs a factory-new simulated board in the test's own process,
/// and starts nothing on it. Every test is a process of its own, so the singletons are new too.
class BoardTest : public testing::Test, protected Sandbox {
protected:
    explicit BoardTest(sim::Model model = sim::Model::Mxr502, bool board3G = false, double speed = 100);

    /// Carries out a bench request; a refusal throws sim::BenchError.
    sim::Lines Bench(const std::string& request);

    sim::SimulatedUnit& Hardware() { return *m_unit; }

private:
    sim::SimulatedUnit* m_unit; ///< never deleted: the application's threads outlive the test
};
