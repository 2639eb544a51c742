#pragma once

#include "platform/VThread.h"

/// A thread that, every 10 seconds, warns of overheating and sets the fan by the temperature or the manual speed.
class TempMonitor {
public:
    TempMonitor();

    /// The automatic fan speed in percent, from the three sensors in degrees Celsius. May exceed 100.
    static float getControlPointAutoValue(float a, float b, float c);

private:
    static void EntryPoint();

    VThread m_thread;
};
