#include "platform/Clock.h"

#include "platform/Platform.h"

#include <ctime>
#include <thread>

Duration UnitTime()
{
    static const RealClock::time_point start = RealClock::now();
    return std::chrono::duration_cast<Duration>((RealClock::now() - start) * GetPlatform().Speed());
}

Duration ToRealTime(Duration unitDuration)
{
    return std::chrono::duration_cast<Duration>(unitDuration / GetPlatform().Speed());
}

void Sleep(Duration duration)
{
    SleepRealTime(ToRealTime(duration));
}

void SleepRealTime(Duration duration)
{
    std::this_thread::sleep_for(duration);
}

void SpinRealTime(Duration duration)
{
    const RealClock::time_point end = RealClock::now() + duration;
    while (RealClock::now() < end) {
    }
}

TimeOfDay GetTimeOfDay()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(now.tv_nsec / 1'000'000)};
}
