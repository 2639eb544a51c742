/*
 * Models a clock chip that is programmed one register at a time through a bridge, and derives the
 * lock and clock status from what it holds. Software puts a register number and a value in the
 * bridge registers and then writes 1 to the start register, upon which Write copies the value into
 * m_chip. Status is worked out at each read from the dividers, the calibration, the processor's
 * pixel clock and the fault switch, so it follows them without an event.
 */
#include "sim/board/SdiReclocker.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

constexpr uint16_t kBridgeRegister = 0x1840;
constexpr uint16_t kBridgeValue = 0x1842;
constexpr uint16_t kBridgeStart = 0x1844;
constexpr uint16_t kBridgeStatus = 0x1846;
constexpr uint16_t kChipRunning = 0x184C; ///< 0 holds the multiplier in reset
constexpr uint16_t kDcmReset = 0x184E;

constexpr uint16_t kStatus = 0x1848;
constexpr uint16_t kLostLock = 1 << 0;
constexpr uint16_t kDcmLocked = 1 << 1;
constexpr uint16_t kClock27 = 1 << 3;
constexpr uint16_t kClock74176 = 1 << 4;
constexpr uint16_t kClock7425 = 1 << 5;
constexpr uint16_t kClock14835 = 1 << 6;
constexpr uint16_t kClock1485 = 0;

constexpr uint8_t kChipControl = 136;
constexpr uint8_t kCalibrate = 0x40;

// The divider registers, and their values in the order of ClockSet.
constexpr uint8_t kDividers[] = {25, 33, 36, 40, 41, 42, 45, 48};
constexpr uint8_t kDividerValues[][std::size(kDividers)] = {
    {96, 27, 27, 0, 2, 173, 13, 13},
    {64, 11, 11, 128, 1, 85, 37, 37},
    {64, 5, 5, 160, 1, 43, 74, 74},
};

} // namespace

SdiReclocker::SdiReclocker(Registers& registers, const Routing& routing, const Faults& faults)
    : m_registers(registers), m_routing(routing), m_faults(faults)
{
    // The bridge's register and value and the DCM reset lie outside this range: they are only
    // stored, and looked up when needed.
    registers.Attach(kBridgeStart, kChipRunning, *this);
}

uint16_t SdiReclocker::Read(uint16_t address, uint16_t stored)
{
    if (address == kBridgeStatus)
        return 0; // never busy
    return address == kStatus ? Status() : stored;
}

void SdiReclocker::Write(uint16_t address, uint16_t value)
{
    // The new value is already stored, so the write of 0 to kChipRunning itself clears the chip.
    // After the release, the registers have to be programmed again from zero.
    if (m_registers.Stored(kChipRunning) == 0) {
        m_chip.fill(0);
        m_calibrated = false;
    } else if (address == kBridgeStart && value == 1) {
        const auto reg = static_cast<uint8_t>(m_registers.Stored(kBridgeRegister));
        m_chip[reg] = static_cast<uint8_t>(m_registers.Stored(kBridgeValue));
        // Calibration has to come last: a divider written after it clears the flag, and lock is
        // lost until the chip is calibrated again.
        m_calibrated = reg == kChipControl && m_chip[reg] == kCalibrate;
    }
}

SdiReclocker::ClockSet SdiReclocker::ProgrammedSet() const
{
    for (size_t set = 0; set < std::size(kDividerValues); ++set) {
        // All eight dividers must match a row. Row 0 is Mhz27, so the index is moved up by one to
        // skip None.
        if (std::ranges::equal(kDividers, kDividerValues[set], {}, [this](uint8_t reg) { return m_chip[reg]; }))
            return static_cast<ClockSet>(set + 1);
    }
    return ClockSet::None;
}

uint16_t SdiReclocker::ClockBits() const
{
    // A rate and its 1000/1001 twin share their dividers; the reference from the processor tells them apart.
    const float megahertz = m_routing.ProcessorOutput(0).fPixelClock;
    // The tolerances keep the twins apart: 74.25 is 0.074 away from 74.176, and 148.5 is 0.148
    // away from 148.352.
    const bool slowed = std::fabs(megahertz - 74.176) < 0.02 || std::fabs(megahertz - 148.352) < 0.04;

    switch (ProgrammedSet()) {
    case ClockSet::Mhz27:
        return kClock27;
    case ClockSet::Mhz74:
        return slowed ? kClock74176 : kClock7425;
    case ClockSet::Mhz148:
        // 148.5 MHz has no bit of its own and reads like no clock at all; kLostLock tells the two
        // apart.
        return slowed ? kClock14835 : kClock1485;
    default:
        return 0;
    }
}

uint16_t SdiReclocker::Status() const
{
    if (!m_calibrated || ProgrammedSet() == ClockSet::None || m_faults.IsOn(Fault::Sdi))
        return kLostLock | ClockBits();
    // Holding the DCM in reset takes away its lock bit but does not report a lost lock.
    return (m_registers.Stored(kDcmReset) == 0 ? kDcmLocked : 0) | ClockBits();
}

} // namespace sim
