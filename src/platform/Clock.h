#pragma once

// Time. Whatever waits for hardware or paces the unit uses the unit's clock, which the simulator can run fast. A limit
// on waiting for another thread uses real time, because threads do not get faster with it.

#include <chrono>

using Duration = std::chrono::nanoseconds;
using RealClock = std::chrono::steady_clock;
using namespace std::chrono_literals;

/// Monotonic time on the unit's clock, from an arbitrary start.
Duration UnitTime();

/// How long a span of the unit's clock takes in real time.
Duration ToRealTime(Duration unitDuration);

/// Sleeps on the unit's clock.
void Sleep(Duration duration);

void SleepRealTime(Duration duration);

/// Waits without giving up the processor.
void SpinRealTime(Duration duration);

/// The local time of day, for log stamps.
struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};
TimeOfDay GetTimeOfDay();
