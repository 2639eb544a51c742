#include "sim/board/Board.h"

#include "sim/board/Identity.h"
#include "sim/board/Sensors.h"
#include "util/Text.h"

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

    machine.bench.Add("bank", [this](BenchRequest& request) {
        const int bank = request.Integer(0, FrameStore::kBankCount - 1);
        request.End();
        const VLock lock(m_mutex);
        return Lines{m_frameStore.DescribeBank(bank)};
    });
}

std::vector<std::string> I2cChip::Describe() const
{
    std::vector<std::string> lines;
    DescribeFile(m_registers, "", lines);
    return lines;
}

void I2cChip::DescribeFile(const std::array<uint8_t, 256>& file, const char* prefix, std::vector<std::string>& lines)
{
    for (size_t reg = 0; reg < file.size(); ++reg) {
        if (file[reg] != 0)
            lines.push_back(StringPrintf("%s%02zX %02X", prefix, reg, file[reg]));
    }
}

std::vector<std::string> Board::DescribeI2cChips() const
{
    std::vector<std::string> lines;
    for (const auto& [address, chip] : m_i2cChips) {
        for (const std::string& line : chip->Describe())
            lines.push_back(StringPrintf("%02X %s", address, line.c_str()));
    }
    return lines;
}

} // namespace sim
