#include "board/UnitIdentity.h"

#include "board/FPGA.h"

std::string GetSystemName()
{
    return GetFPGA()->GetSystemName();
}

bool IsMXR_30X()
{
    return !GetFPGA()->MXR50X_Unit();
}
