/*
 * Presents fixed board facts in two ways: input lines whose levels spell small numbers, and
 * register words stored once at setup. No register block is attached, so the words stay plain
 * storage. Nothing here follows later changes of the options.
 */
#include "sim/board/Identity.h"

#include "util/Text.h"

#include <algorithm>

namespace sim {

namespace {

struct Design {
    uint16_t base;
    uint16_t version;
    uint32_t buildTime; ///< seconds since 1970
};

constexpr Design kDesigns[] = {
    {0x0000, 0x1204, 1'300'000'000}, // S250
    {0x0300, 0x1107, 1'300'100'000}, // its HDCP block
    {0x0800, 0x2311, 1'300'200'000}, // LX25
    {0x1000, 0x1503, 1'300'300'000}, // LX15
    {0x1800, 0x1009, 1'300'400'000}, // S200
};
constexpr uint16_t kVersionOffset = 0x6;
constexpr uint16_t kBuildTimeHighOffset = 0x8;
constexpr uint16_t kBuildTimeLowOffset = 0xA;

constexpr uint16_t kLargeUnit = 0x0328;
constexpr uint16_t kMezzanineFitted = 0x0810;
constexpr uint16_t kMezzanineFabrication = 0x0812;
constexpr uint16_t kMezzanineAssembly = 0x0814;

constexpr int kResetLine = 5;
constexpr int kFirstTypeLine = 44;
constexpr int kFirstFabricationLine = 49;
constexpr int kFirstAssemblyLine = 64;

class FixedLine : public DeviceNode {
public:
    explicit FixedLine(uint8_t level) : m_level(level) {}

    // Every byte of the buffer gets the level as the number 0 or 1, not as a character.
    int Read(std::span<uint8_t> buffer) override
    {
        std::ranges::fill(buffer, m_level);
        return static_cast<int>(buffer.size());
    }
    // Reports the data as written but drops it, so the level cannot change.
    int Write(std::span<const uint8_t> data) override { return static_cast<int>(data.size()); }
    int Request(unsigned, unsigned) override { return 0; }

private:
    uint8_t m_level;
};

/// Puts `number` on `count` lines, lowest bit first.
void Strap(SimPlatform& platform, int firstLine, int count, int number)
{
    for (int bit = 0; bit < count; ++bit) {
        platform.AddDevice(StringPrintf("/dev/gpio%d", firstLine + bit),
                           [level = number >> bit & 1] { return std::make_unique<FixedLine>(level); });
    }
}

} // namespace

void AddIdentity(Machine& machine, Registers& registers)
{
    const Options& options = machine.options;
    Strap(machine.platform, kResetLine, 1, 0); // the microcontroller behind it is not modelled
    Strap(machine.platform, kFirstTypeLine, 2, options.board3G ? 2 : 1);
    Strap(machine.platform, kFirstFabricationLine, 3, 3);
    Strap(machine.platform, kFirstAssemblyLine, 3, 4);

    for (const Design& design : kDesigns) {
        registers.Store(design.base + kVersionOffset, design.version);
        // The time is split over two registers: 1'300'000'000 is 0x4D7C6D00, so the high word is
        // 0x4D7C and the low word 0x6D00.
        registers.Store(design.base + kBuildTimeHighOffset, static_cast<uint16_t>(design.buildTime >> 16));
        registers.Store(design.base + kBuildTimeLowOffset, static_cast<uint16_t>(design.buildTime));
    }
    registers.Store(kLargeUnit, options.IsLarge());
    // Without a mezzanine these three registers are not written at all.
    if (options.HasMezzanine()) {
        registers.Store(kMezzanineFitted, 1);
        registers.Store(kMezzanineFabrication, 2);
        registers.Store(kMezzanineAssembly, 1);
    }
}

} // namespace sim
