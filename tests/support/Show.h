#pragma once

// A show with a random script: what operators, sources and the front panel do to a unit.

#include "support/Random.h"
#include "support/UnitTest.h"

#include <string>
#include <vector>

/// Bench requests that put a source of each kind on the inputs that all models have.
std::vector<std::string> ShowSources();

/// A well-formed command line of those that a show consists of. The unit's state may not allow it just then.
std::string ShowCommand(Random& random);

/// A bench request that plugs or unplugs something. The connector may refuse it.
std::string CablingRequest(Random& random);

/// Presses a key or turns the knob. Backs out of the menus that reset the unit or end the controller link.
void UsePanel(Unit& unit, Random& random);

/// From whatever state a show has left: a source that is selected and taken must come on air.
void ExpectSwitchingWorks(Unit& unit);
