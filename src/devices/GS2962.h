#pragma once

#include "devices/GSPI.h"

#include <cstdint>

/// The SDI transmitter of the 3G board. It needs no set-up. Callers hold the command lock.
class GS2962 {
public:
    explicit GS2962(FPGA& fpga);

    /// Also prints the register.
    int Read(uint16_t reg, uint16_t& value);
    int Write(uint16_t reg, uint16_t value) { return m_gspi.WriteWord(reg, value); }

    int EnableLevelA_BConversion();
    int GetDetectedVideoStandard(uint16_t& standard);

    /// Sets the SMPTE ST 352 payload identifier that the chip inserts.
    int SetEmbeddedPacket(uint32_t packet);

private:
    int m_openStatus = 0;
    GSPI m_gspi;
};

GS2962* GetGS2962();
