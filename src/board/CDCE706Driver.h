#pragma once

#include "board/I2CRegisters.h"

/// The board's clock synthesiser. It runs from its own EEPROM, so only the self-test talks to it.
class CDCE706 : public I2CRegisters {
public:
    CDCE706();

    /// Whether a register keeps what is written to it: 0 or eERR_FAILED.
    int TestI2C();

private:
    void LogFailedRead(uint8_t reg) const override;
    void LogFailedWrite(uint8_t reg, uint8_t value) const override;
};

CDCE706* GetCDCE706();
