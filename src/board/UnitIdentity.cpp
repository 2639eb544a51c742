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

int LastDviInput()
{
    return IsMXR_30X() ? kLastDviInputOfSmallUnit : kLastDviInput;
}

bool UnitHasInput(int input)
{
    return UnitFamilyHasInput(input, !IsMXR_30X());
}
