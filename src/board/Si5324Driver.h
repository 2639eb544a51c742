#pragma once

#include <cstdint>

/// The loop bandwidth of the clock multiplier.
enum class eBandwidth { Low = 0, High = 1 };

/// The Si5324 that cleans the clock of the SDI output, behind the bridge of the 3G board's FPGA. It can only be
/// written. A register set is always written to its end; the result is the first failure. Needs the command lock.
class Si5324Driver {
public:
    Si5324Driver();

    int SetSwReset();
    int ClearSwReset();
    int SetCommonRegisterValues(eBandwidth bandwidth);
    int SetPixelClockRateRegisters(float pixelClockMHz);

    /// Starts the internal calibration, after which the chip locks.
    int SetICalBit();

    /// Prints it too. Always 0, for want of a read path.
    uint8_t GetNvmRevision();
};
