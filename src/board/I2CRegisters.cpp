#include "board/I2CRegisters.h"

#include "board/I2C.h"
#include "common/SysErrors.h"

int I2CRegisters::Read(uint8_t reg, uint8_t& value)
{
    const int status = GetI2C()->ReadRegister(m_address, reg, &value);
    if (status < 0)
        LogFailedRead(reg);
    return status;
}

int I2CRegisters::Write(uint8_t reg, uint8_t value)
{
    const int status = GetI2C()->WriteRegister(m_address, reg, value);
    if (status < 0)
        LogFailedWrite(reg, value);
    return status;
}

int I2CRegisters::Modify(uint8_t reg, uint8_t mask, unsigned bits)
{
    uint8_t value = 0;
    const int status = Read(reg, value);
    return status < 0 ? status : Write(reg, static_cast<uint8_t>((value & ~mask) | (bits & mask)));
}

int I2CRegisters::Apply(std::initializer_list<Setting> settings)
{
    for (const Setting& setting : settings) {
        const int status = setting.mask == kWholeRegister ? Write(setting.reg, setting.value)
                                                          : Modify(setting.reg, setting.mask, setting.value);
        if (status < 0)
            return status;
    }
    return eSUCCESS;
}

int I2CRegisters::TestRegister(uint8_t reg, uint8_t pattern)
{
    uint8_t kept = 0;
    uint8_t readBack = 0;
    const bool passed = Read(reg, kept) >= 0 && Write(reg, pattern) >= 0 && Read(reg, readBack) >= 0 &&
                        readBack == pattern && Write(reg, kept) >= 0;
    return passed ? eSUCCESS : eERR_FAILED;
}
