#include "board/TempMonitor.h"

#include "Menu/client/MenuManagerIF.h"
#include "board/FPGA.h"
#include "settings/SystemSetting.h"
#include "util/Restart.h"

#include <algorithm>

namespace {

constexpr Duration kInterval = 10s;
constexpr float kOverheatCelsius = 65;

// The fan idles up to 35.75 degrees, and is at full speed from 55.75.
constexpr float kIdlePercent = 20;
constexpr float kPercentPerDegree = 4;
constexpr float kPercentAtZeroDegrees = -123;

void CheckTemperature()
{
    FPGA& fpga = *GetFPGA();
    const SystemSetting& settings = *GetSystemSettings();

    float a = 0;
    float fahrenheit = 0;
    if (fpga.GetTempSensorA(&a, &fahrenheit) != eSUCCESS)
        return;
    if (a > kOverheatCelsius)
        GetMenuManagerIF()->SendOverHeatEvent();

    int speed = settings.getManualFanSpeed();
    if (settings.getFanControlMode() != SystemSetting::fanMode_t::Manual) {
        float b = 0;
        float c = 0;
        if (fpga.GetTempSensorB(&b, &fahrenheit) != eSUCCESS || fpga.GetTempSensorC(&c, &fahrenheit) != eSUCCESS)
            return;
        speed = static_cast<int>(TempMonitor::getControlPointAutoValue(a, b, c));
    }
    if (!fpga.IsFanAt(speed))
        fpga.setFanSpeed(speed);
}

} // namespace

TempMonitor::TempMonitor() : m_thread("temperature", EntryPoint)
{
}

float TempMonitor::getControlPointAutoValue(float a, float b, float c)
{
    const float mean = (a + b + c) / 3;
    return std::max(mean * kPercentPerDegree + kPercentAtZeroDegrees, kIdlePercent);
}

void TempMonitor::EntryPoint()
{
    while (VThread::SleepFor(kInterval)) {
        if (!RestartPromised())
            CheckTemperature();
    }
}
