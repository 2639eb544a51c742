#pragma once

// Helpers for tests that watch a running unit's outputs.

#include "support/UnitTest.h"

#include <initializer_list>
#include <string>
#include <vector>

struct Exchange {
    std::string line;
    std::string reply; ///< without its last newline
};

/// Sends each line and compares its reply, byte for byte.
void ExpectReplies(Unit& unit, std::initializer_list<Exchange> exchanges);

/// An FPGA register, read with FRR.
int ReadRegister(Unit& unit, int address);

/// The first line of the bench's view of an output, "program" or "preview".
std::string Picture(Unit& unit, const std::string& output = "program");

/// Selects an input and takes it.
void PutOnAir(Unit& unit, int input);

/// The output stages' registers (patterns, raster boxes, syncs), the frame store's geometry, the SDI output's, and what
/// the outputs show.
std::vector<std::string> OutputSetUp(Unit& unit, bool preview, bool board3G);

/// The lines that only one of the two holds, in the order of the lines so that a line's two values stand together, each
/// marked as the healthy one or the one now. Empty when both hold the same lines.
std::string Difference(const std::vector<std::string>& healthy, const std::vector<std::string>& now);

/// The steps that the unit printed beyond `from`, each once and in order: a printer's line without the printer's name,
/// or a manager's announcement as it is made, up to the first number or "=" in it (which may change from one run to
/// the next).
std::vector<std::string> PrintedSteps(const std::string& output, size_t from);
