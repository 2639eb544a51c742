/*
 * Polls a condition in real time, with pauses that double from 1 ms to at most 20 ms.
 */
#include "support/Wait.h"

#include <algorithm>

bool Eventually(const std::function<bool()>& condition, Duration limit)
{
    const RealClock::time_point deadline = RealClock::now() + limit;
    for (Duration pause = 1ms; !condition(); pause = std::min<Duration>(pause * 2, 20ms)) {
        if (RealClock::now() > deadline)
            return false;
        SleepRealTime(pause);
    }
    return true;
}
