#pragma once

#include "devices/GSPI.h"

#include <cstdint>

/// The SDI receiver of input 9. Callers hold the command lock. A getter leaves its result alone when the read fails.
class GS2961 {
public:
    explicit GS2961(FPGA& fpga);

    int Init();

    /// Opens the channel and sets the chip up, when the bus kept the construction from doing so. The first failure,
    /// or success once both have taken.
    int FinishInit();

    int Read(uint16_t reg, uint16_t& value) { return m_gspi.ReadWord(reg, value); }
    int Write(uint16_t reg, uint16_t value) { return m_gspi.WriteWord(reg, value); }

    /// The chip's six-bit code for the signal's raster.
    int GetDetectedVideoStandard(uint16_t& standard);
    int GetWords_Per_Actline(uint16_t& words, bool print = false);
    int GetInterlaced(bool& interlaced);

    /// What the nominal frame rate is divided by: 1.001 or 1.
    int GetMultiplierValue(float& multiplier);

    /// 0 SD, 1 HD, 2 3G.
    int GetSDIType(int& type);

    /// True when the signal has a format that the unit supports. Also gives its standard code.
    bool IsValidSDIFormatDetected(uint16_t& standard);

    /// The payload identifier; a half that cannot be read counts as 0.
    int GetVPID();

private:
    /// Gives a register's bits from `shift` on, as many as `mask` keeps.
    int ReadField(uint16_t reg, unsigned shift, uint16_t mask, uint16_t& value);

    int m_openStatus = 0;
    GSPI m_gspi;
    int m_initStatus = 0;
};

GS2961* GetGS2961();
