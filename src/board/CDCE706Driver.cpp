#include "board/CDCE706Driver.h"

#include "board/I2C.h"
#include "util/SysPrint.h"

namespace {

constexpr uint8_t kTestRegister = 136;
constexpr uint8_t kTestPattern = 0x5A;

} // namespace

CDCE706* GetCDCE706()
{
    static auto* const instance = new CDCE706;
    return instance;
}

int CDCE706::Read(uint8_t reg, uint8_t* value)
{
    const int status = GetI2C()->ReadRegister(m_address, reg, value);
    if (status != eSUCCESS)
        ErrorPrintf("Failed CDCE706 Read at %X\n", reg);
    return status;
}

int CDCE706::Write(uint8_t reg, uint8_t value)
{
    const int status = GetI2C()->WriteRegister(m_address, reg, value);
    if (status != eSUCCESS)
        ErrorPrintf("Failed CDCE706 Write of %X at %X\n", value, reg);
    return status;
}

int CDCE706::TestI2C()
{
    uint8_t saved = 0;
    uint8_t readBack = 0;
    const bool passed = Read(kTestRegister, &saved) == eSUCCESS && Write(kTestRegister, kTestPattern) == eSUCCESS &&
                        Read(kTestRegister, &readBack) == eSUCCESS && readBack == kTestPattern &&
                        Write(kTestRegister, saved) == eSUCCESS;
    return passed ? eSUCCESS : eERR_FAILED;
}
