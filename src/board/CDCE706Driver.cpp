#include "board/CDCE706Driver.h"

#include "util/SysPrint.h"

namespace {

constexpr uint8_t kAddress = 0xD2;
constexpr uint8_t kTestRegister = 136;
constexpr uint8_t kTestPattern = 0x5A;

} // namespace

CDCE706* GetCDCE706()
{
    static auto* const instance = new CDCE706;
    return instance;
}

CDCE706::CDCE706() : I2CRegisters(kAddress)
{
}

int CDCE706::TestI2C()
{
    return TestRegister(kTestRegister, kTestPattern);
}

void CDCE706::LogFailedRead(uint8_t reg) const
{
    ErrorPrintf("Failed CDCE706 Read at %X\n", reg);
}

void CDCE706::LogFailedWrite(uint8_t reg, uint8_t value) const
{
    ErrorPrintf("Failed CDCE706 Write of %X at %X\n", value, reg);
}
