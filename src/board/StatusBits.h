#pragma once

// The bits of the FPGA's two status words. The DVI receivers A to D are those of inputs 5 to 8.

#include <cstdint>

/// One bit of a status word. It is called like a function: DVIA_Detected(word).
struct StatusBit {
    int number;

    constexpr bool operator()(uint16_t word) const { return (word >> number & 1) != 0; }
};

// Sync detection
constexpr StatusBit DVIA_Detected{0};
constexpr StatusBit DVIB_Detected{1};
constexpr StatusBit AnalogPathAHSyncDetected{2};
constexpr StatusBit AnalogPathBHSyncDetected{3};
constexpr StatusBit AnalogPathASOGDetected{4};
constexpr StatusBit AnalogPathBSOGDetected{5};
constexpr StatusBit DVIC_Detected{6};
constexpr StatusBit DVID_Detected{7};

// HDCP: an output's display is compliant, an input's source is encrypting
constexpr StatusBit ProgOutConnected{0};
constexpr StatusBit ProgOutHDCP{1};
constexpr StatusBit PvwOutConnected{2};
constexpr StatusBit PvwOutHDCP{3};
constexpr StatusBit AInConnected{4};
constexpr StatusBit AInHDCP{5};
constexpr StatusBit BInConnected{6};
constexpr StatusBit BInHDCP{7};
constexpr StatusBit OutMuted{8};
constexpr StatusBit CInConnected{12};
constexpr StatusBit CInHDCP{13};
constexpr StatusBit DInConnected{14};
constexpr StatusBit DInHDCP{15};
