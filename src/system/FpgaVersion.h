#pragma once

#include "board/FPGA.h"
#include "util/Text.h"

#include <cstdint>
#include <string>

using FpgaWordReader = int (FPGA::*)(uint16_t*);

/// 0 when the word cannot be read.
inline uint16_t ReadFpgaWord(FpgaWordReader reader)
{
    uint16_t word = 0;
    (GetFPGA()->*reader)(&word);
    return word;
}

/// A version register as text: 0x1203 is "01.02.03".
inline std::string FpgaVersionText(FpgaWordReader reader)
{
    const uint16_t version = ReadFpgaWord(reader);
    return StringPrintf("%02d.%02d.%02d", version >> 12, (version >> 8) & 0xF, version & 0xFF);
}
