#include "output/Switcher.h"

#include "input/InputManager.h"
#include "settings/SystemSetting.h"

void UpdateOutputBlanking()
{
    InputManager::UpdateHDCP(false);
}

bool PreviewShowsProgram()
{
    return GetSystemSettings()->GetPreviewSource() != ePreviewSource::Preview;
}
