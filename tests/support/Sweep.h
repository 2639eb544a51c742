#pragma once

// Helpers for the sweeps that cut a piece of the unit's work with a short bus fault at each step that its log names,
// and compare the board with the same work without the fault.

#include "support/Transcript.h"

#include <chrono>
#include <set>
#include <string>
#include <vector>

/// The unit's speed: slow enough for a pulse to land inside each step, fast enough for the monitor's passes.
constexpr double kSweepSpeed = 5;

/// How long a fault stays on, in real time.
constexpr auto kSweepPulse = 350ms;

/// After the work that a fault cut, how long the board may take to become as the reference.
constexpr auto kSweepSettling = 8s;

/// What a sweep compares: the whole modelled board, and the replies to the queries of the settings.
struct BoardView {
    int model;
    bool board3G;
    std::vector<std::string> queries;
};

/// The whole modelled board, and the replies to the queries, a line each with the request in front, less what may
/// differ from a healthy unit on purpose.
std::vector<std::string> Snapshot(Unit& unit, const BoardView& view);

/// Waits until two snapshots `pause` apart are equal, and returns the last.
std::vector<std::string> SteadySnapshot(Unit& unit, const BoardView& view, std::chrono::milliseconds pause = 1s);

/// Waits for the reference's snapshot for at most `settling`; on a timeout, fails with what differs.
void ExpectAsTheReference(Unit& unit, const BoardView& view, const std::vector<std::string>& reference,
                          const std::string& what, std::chrono::milliseconds settling);

/// Only the steps that begin as one of MXR_SWEEP_STEPS (a list split by "|") when that is set, and then as one of
/// `chosen` unless that is empty. A failure when a chosen one is not among the steps.
testing::AssertionResult KeepTheStepsAskedFor(std::vector<std::string>& steps, const std::vector<const char*>& chosen);

/// Prints where the pulse came: a step that the unit had reached before the fault was on, and the lines that the
/// healthy runs never printed (a pulse that leaves no trace, on the log or the board, has tested nothing).
void NoteWhereThePulseCame(const std::string& output, const StepHit& hit, const std::set<std::string>& healthy,
                           const std::string& step);
