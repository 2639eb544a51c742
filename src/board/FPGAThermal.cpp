// The temperature sensors and the fan.

#include "board/FPGA.h"

#include <algorithm>

namespace {

constexpr int kSensorA = 0x01F0;
constexpr int kSensorB = 0x01F2;
constexpr int kSensorC = 0x01F4;
constexpr int kFanDrive = 0x01FC;

// A sensor gives sixteenths of a degree, in 12 bits of two's complement.
constexpr int kSensorSign = 1 << 11;
constexpr float kStepsPerDegree = 16;

constexpr float kFullFanDrive = 125;

int LimitFanSpeed(int percent)
{
    return std::clamp(percent, 1, 100);
}

} // namespace

int FPGA::GetTempSensorA(float* celsius, float* fahrenheit)
{
    return GetTempFromReg(kSensorA, celsius, fahrenheit);
}

int FPGA::GetTempSensorB(float* celsius, float* fahrenheit)
{
    return GetTempFromReg(kSensorB, celsius, fahrenheit);
}

int FPGA::GetTempSensorC(float* celsius, float* fahrenheit)
{
    return GetTempFromReg(kSensorC, celsius, fahrenheit);
}

int FPGA::GetTempFromReg(int address, float* celsius, float* fahrenheit)
{
    uint16_t word = 0;
    if (const int status = Read(address, &word); status != eSUCCESS)
        return status;

    const int steps = (word & (kSensorSign - 1)) - (word & kSensorSign);
    *celsius = static_cast<float>(steps) / kStepsPerDegree;

    // The two scales meet at -40.
    *fahrenheit = static_cast<float>((*celsius + 40.0) * 9.0 / 5.0) - 40.0F;
    return eSUCCESS;
}

int FPGA::setFanSpeed(int percent)
{
    const int speed = LimitFanSpeed(percent);
    const VLock lock(m_fanMutex);
    const int status = Write(kFanDrive, static_cast<uint16_t>(static_cast<float>(speed) / 100 * kFullFanDrive));
    m_fanSpeed = status == eSUCCESS ? std::optional(speed) : std::nullopt;
    return status;
}

bool FPGA::IsFanAt(int percent) const
{
    const VLock lock(m_fanMutex);
    return m_fanSpeed == LimitFanSpeed(percent);
}
