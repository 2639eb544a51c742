#include "sim/board/Board.h"

#include "sim/board/Identity.h"
#include "sim/board/Sensors.h"

namespace sim {

namespace {
constexpr uint8_t kClockSynthesiserAddress = 0xD2;
}

Board::Board(Machine& machine)
    : m_registers(machine.options), m_connectors(machine, m_mutex), m_routing(m_registers, m_connectors),
      m_measurement(m_registers, m_routing), m_outputs(m_registers),
      m_frameStore(m_registers, m_routing, machine.faults), m_edids(machine, m_registers, m_mutex),
      m_hdcp(machine, m_registers, m_connectors), m_reclocker(m_registers, m_routing, machine.faults)
{
    AddIdentity(machine, m_registers);
    AddSensors(machine, m_registers, m_mutex);
    AddFpgaBus(machine, m_mutex, m_registers, m_frameStore);
    AddI2cBus(machine, m_mutex, m_i2cChips);
    AttachI2c(kClockSynthesiserAddress, m_clockSynthesiser);
}

} // namespace sim
