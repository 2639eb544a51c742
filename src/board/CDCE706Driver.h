#pragma once

#include <cstdint>

/// The board's clock synthesiser. It runs from its own EEPROM, so only the self-test talks to it.
class CDCE706 {
public:
    int Read(uint8_t reg, uint8_t* value);
    int Write(uint8_t reg, uint8_t value);

    /// Whether a register keeps what is written to it: 0 or eERR_FAILED.
    int TestI2C();

private:
    const unsigned m_address = 0xD2;
};

CDCE706* GetCDCE706();
