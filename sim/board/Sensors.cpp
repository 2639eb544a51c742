/*
 * Sets the temperature registers, first to a starting value and later on the bench's request
 * `temp`, which gives all three sensors the same reading.
 */
#include "sim/board/Sensors.h"

#include <cmath>

namespace sim {

namespace {

constexpr uint16_t kSensors[] = {0x01F0, 0x01F2, 0x01F4};
constexpr double kAtStart = 35;

// Twelve bits, two's complement, in sixteenths of a degree.
constexpr double kLowest = -128;
constexpr double kHighest = 127.9375;

// Rounds to sixteenths and keeps twelve bits: -10.5 degrees becomes -168, stored as 0x0F58.
void SetTemperature(Registers& registers, double celsius)
{
    for (const uint16_t sensor : kSensors)
        registers.Store(sensor, std::lround(celsius * 16) & 0x0FFF);
}

} // namespace

void AddSensors(Machine& machine, Registers& registers, VMutex& boardMutex)
{
    SetTemperature(registers, kAtStart);
    machine.bench.Add("temp", [&registers, &boardMutex](BenchRequest& request) {
        const double celsius = request.Number(kLowest, kHighest);
        request.End();

        // The request is parsed before the lock is taken, so the board is held only while the
        // registers change.
        const VLock lock(boardMutex);
        SetTemperature(registers, celsius);
        return Lines{};
    });
}

} // namespace sim
