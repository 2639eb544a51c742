#pragma once

// What several sources of the FPGA class know of the register space. Every other register is named where it is used.

#include "common/VideoTypes.h"

#include <algorithm>
#include <cstdio>

namespace fpga {

// The window of each FPGA
constexpr int kS250 = 0x0000;
constexpr int kLX25 = 0x0800;
constexpr int kLX15 = 0x1000;
constexpr int kS200 = 0x1800;

/// A block within the S250 that has a scratch, a version and a build time of its own.
constexpr int kHdcpBlock = 0x0300;

// Offsets within each window
constexpr int kScratch = 0x0;
constexpr int kRun = 0x2; ///< 0 holds the FPGA's logic in reset
constexpr int kVersion = 0x6;
constexpr int kBuildTimeHigh = 0x8;
constexpr int kBuildTimeLow = 0xA;
constexpr int kBoardFab = 0xC;  ///< main board only
constexpr int kBoardAssy = 0xE; ///< main board only

constexpr bool HasAnalogPins(int input)
{
    return input >= kFirstInput && input <= kLastDviInput;
}

constexpr bool IsPath(ePath_tag path)
{
    return path == ePath_tag::A || path == ePath_tag::B;
}

/// Reports a destination that the main board does not have.
inline void CheckDest(eDest_tag dest, const char* operation)
{
    if (!IsMainDest(dest))
        printf("assert in %s dest=%d\n", operation, ToInt(dest));
}

/// Picks one of a pair. Every destination but A gets the second.
inline int ForDest(eDest_tag dest, const char* operation, int forA, int forB)
{
    CheckDest(dest, operation);
    return dest == eDest_tag::A ? forA : forB;
}

// Fades and mixer transitions move by a step in each output frame.

constexpr int TransitionStep(int frames)
{
    constexpr int kWholeTransition = 32768;
    return kWholeTransition / std::max(frames, 1);
}

constexpr int kTransitionPollMs = 50;

/// Allows 100 ms for a frame, more than twice what the slowest output needs.
constexpr int TransitionPolls(int frames)
{
    return 2 * std::max(frames, 1);
}

} // namespace fpga
