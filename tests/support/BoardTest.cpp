/*
 * The sandbox is constructed before the unit, so its folder and port offset are settled when the
 * unit takes them.
 */
#include "support/BoardTest.h"

#include "sim/SimulatedUnit.h"

BoardTest::BoardTest(sim::Model model, bool board3G, double speed)
    : m_unit(new sim::SimulatedUnit(
          {.root = Folder(), .model = model, .board3G = board3G, .portOffset = PortOffset(), .speed = speed}))
{
}

sim::Lines BoardTest::Bench(const std::string& request)
{
    return m_unit->machine.bench.Execute(request);
}
