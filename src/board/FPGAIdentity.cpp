// Which unit this is, which boards it has, and the versions of their logic.

#include "board/FPGA.h"

#include "board/FPGAMap.h"
#include "board/Gpio.h"
#include "util/Paths.h"
#include "util/SysPrint.h"

using namespace fpga;

namespace {

// Finds out the unit's size, its mezzanine and its board type from straps and keeps the answers in
// members. SetSystemName builds the name from those members, so the three setters have to run
// before it. The version and build time readers keep nothing: they add an offset to the base of a
// window and pass on the status of the read.
constexpr int kUnitType = 0x0328;
constexpr int kLargeUnit = 1 << 0;

constexpr int kMezzanineStatus = 0x0810;
constexpr int kMezzaninePresent = 1 << 0;

constexpr int kMezzanineFab = 0x0812;
constexpr int kMezzanineFabMask = 0x7;
constexpr int kMezzanineAssy = 0x0814;
constexpr int kMezzanineAssyMask = 0x3;

constexpr int kBoardType3G = 2;

} // namespace

// Only the unit type has a message of its own; any other address is reported as the mezzanine's.
int FPGA::ReadStrap(int address, int bit, bool* flag)
{
    return RepeatWhileFailing(address == kUnitType ? "Unit type strap" : "Mezzanine strap",
                              [&] { return ReadFlag(address, bit, flag); });
}

// Starts from the present value, which therefore stands if no read delivers another.
int FPGA::SetMXRUnitType()
{
    bool large = m_largeUnit;
    const int status = ReadStrap(kUnitType, kLargeUnit, &large);
    m_largeUnit = large;
    DebugPrintf("MXR50X_Unit %d\n", large);
    return status;
}

// Reads the strap afresh without storing the answer, and falls back on the stored one.
bool FPGA::ReadsAsLargeUnit()
{
    bool large = m_largeUnit;
    ReadStrap(kUnitType, kLargeUnit, &large);
    return large;
}

// Starts from false, so without an answer the unit counts as having no mezzanine.
int FPGA::SetPreviewMezzInstalled()
{
    bool present = false;
    const int status = ReadStrap(kMezzanineStatus, kMezzaninePresent, &present);
    m_mezzanine = present;
    return status;
}

// GetBoardType reports failure through its value, so the lambda turns kUnreadableStraps into a
// status that RepeatWhileFailing understands. After the last failed attempt that value is returned
// to the caller.
int FPGA::SetBoardType()
{
    int type = kUnreadableStraps;
    RepeatWhileFailing("Board type strap", [&type] {
        type = GetBoardType();
        return type == kUnreadableStraps ? eERR_FAILED : eSUCCESS;
    });
    m_board3G = type == kBoardType3G;
    return type;
}

// A large 3G unit with a mezzanine becomes "MXR-502 3G", a small plain one without "MXR-301". With
// any other host name it stays "UNKNOWN".
void FPGA::SetSystemName()
{
    std::string name = "UNKNOWN";
    if (GetHostName() == "MXR") {
        name = MXR50X_Unit() ? "MXR-50" : "MXR-30";
        name += PreviewMezzInstalled() ? '2' : '1';
        if (IsMXR3GBoard())
            name += " 3G";
    }
    m_systemName.Set(name);
}

std::string FPGA::GetSystemName() const
{
    return m_systemName.Get();
}

// Gives 0 to 7. The status of the read is not passed on.
int FPGA::GetMezzFab()
{
    uint16_t value = 0;
    Read(kMezzanineFab, &value);
    return value & kMezzanineFabMask;
}

// Gives 0 to 3, from the low two bits.
int FPGA::GetMezzAssy()
{
    uint16_t value = 0;
    Read(kMezzanineAssy, &value);
    return value & kMezzanineAssyMask;
}

int FPGA::ReadS250FPGAVersion(uint16_t* version)
{
    return Read(kS250 + kVersion, version);
}

int FPGA::ReadS250FPGATimeStampHi(uint16_t* word)
{
    return Read(kS250 + kBuildTimeHigh, word);
}

int FPGA::ReadS250FPGATimeStampLo(uint16_t* word)
{
    return Read(kS250 + kBuildTimeLow, word);
}

// The LX25's window starts at 0x0800, so its version is at 0x0806.
int FPGA::ReadLX25FPGAVersion(uint16_t* version)
{
    return Read(kLX25 + kVersion, version);
}

int FPGA::ReadLX25FPGATimeStampHi(uint16_t* word)
{
    return Read(kLX25 + kBuildTimeHigh, word);
}

int FPGA::ReadLX25FPGATimeStampLo(uint16_t* word)
{
    return Read(kLX25 + kBuildTimeLow, word);
}

int FPGA::ReadS200FPGAVersion(uint16_t* version)
{
    return Read(kS200 + kVersion, version);
}

int FPGA::ReadS200FPGATimeStampHi(uint16_t* word)
{
    return Read(kS200 + kBuildTimeHigh, word);
}

int FPGA::ReadS200FPGATimeStampLo(uint16_t* word)
{
    return Read(kS200 + kBuildTimeLow, word);
}

int FPGA::ReadLX15FPGAVersion(uint16_t* version)
{
    return Read(kLX15 + kVersion, version);
}

int FPGA::ReadLX15FPGATimeStampHi(uint16_t* word)
{
    return Read(kLX15 + kBuildTimeHigh, word);
}

int FPGA::ReadLX15FPGATimeStampLo(uint16_t* word)
{
    return Read(kLX15 + kBuildTimeLow, word);
}

// The HDCP block lies inside the S250's window, so this reads 0x0306 and not the S250's own
// version at 0x0006.
int FPGA::ReadHDCPVersion(uint16_t* version)
{
    return Read(kHdcpBlock + kVersion, version);
}

int FPGA::ReadHDCPTimeStampHi(uint16_t* word)
{
    return Read(kHdcpBlock + kBuildTimeHigh, word);
}

int FPGA::ReadHDCPTimeStampLo(uint16_t* word)
{
    return Read(kHdcpBlock + kBuildTimeLow, word);
}
