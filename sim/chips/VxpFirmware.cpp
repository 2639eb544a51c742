#include "sim/chips/VxpFirmware.h"

#include "sim/RootFolder.h"

#include <algorithm>
#include <array>
#include <random>

namespace sim {

namespace {

/// A little above 64 KB, so that both phases of a load run and a reflash stays short.
constexpr size_t kFirmwareSize = 0x10400;
constexpr size_t kFlashDriverSize = 0x900;
constexpr std::array<char, 5> kFactoryDate{3, 14, 9, 26, 53};

/// The same for each size, but without a pattern that would hide a block written to the wrong place.
std::string Noise(size_t size)
{
    std::minstd_rand generator(static_cast<uint32_t>(size));
    std::string bytes(size, '\0');
    std::generate(bytes.begin(), bytes.end(), [&generator] { return static_cast<char>(generator() >> 8); });
    return bytes;
}

} // namespace

std::string FactoryFirmware()
{
    std::string image = Noise(kFirmwareSize);
    std::copy(kFactoryDate.begin(), kFactoryDate.end(), image.begin() + kFirmwareDateOffset);
    return image;
}

void WriteFirmwareFiles(const std::string& hostFolder)
{
    WriteHostFile(hostFolder + "/Device5.bin", FactoryFirmware());
    WriteHostFile(hostFolder + "/GF9450_CFI_DRIVER.BIN", Noise(kFlashDriverSize));
}

} // namespace sim
