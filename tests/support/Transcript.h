#pragma once

// Helpers for tests that watch a running unit's outputs.

#include "support/UnitTest.h"

#include <atomic>
#include <initializer_list>
#include <map>
#include <string>
#include <thread>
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

/// The steps that the unit printed in output[from, to), each once and in order: a printer's line without the printer's
/// name, or a manager's announcement as it is made, up to the first number or "=" in it (which may change from one run
/// to the next).
std::vector<std::string> PrintedSteps(const std::string& output, size_t from, size_t to = std::string::npos);

/// The tests plug a source that sends HDCP on this input.
constexpr const char* kProtectedInput = "input 5";

/// The first line of the bench's view of an output, or kProtectedInput when that source fills the output or stands,
/// live or frozen, in a window that is faded up.
std::string Summary(const std::vector<std::string>& view);

/// Polls the outputs on a bench connection of its own, which it opens as soon as the simulator listens, and keeps
/// each change of what they show (their Summary). A round takes a fraction of a millisecond, and `pause` more.
class Watcher {
public:
    Watcher(const Unit& unit, std::vector<std::string> outputs, std::chrono::milliseconds pause = 0ms);
    ~Watcher() { Stop(); }

    /// Waits for `count` more rounds; false when they did not come.
    bool Rounds(int count);

    int RoundsSoFar() const { return m_rounds; }

    /// By output, what it showed in turn.
    std::map<std::string, std::vector<std::string>> Stop();

private:
    void Run(const std::string& path);

    std::vector<std::string> m_outputs;
    std::chrono::milliseconds m_pause;
    std::map<std::string, std::vector<std::string>> m_seen; ///< the thread's until Stop()
    std::atomic<int> m_rounds = 0;
    std::atomic<bool> m_done = false;
    std::jthread m_thread;
};
