#include "output/Switcher.h"

#include "board/hdcp.h"
#include "inputvideo/InputSettingsIF.h"
#include "inputvideo/ResourceManager.h"
#include "settings/SystemSetting.h"

void UpdateOutputBlanking()
{
    const SystemSetting* settings = GetSystemSettings();
    const ResourceManager* resources = GetResourceManager();
    const InputSettingsIF* live = GetInputSettingsIF();
    GetHDCP()->UpdateHDCP(settings->GetPreviewInput(), live->GetType(resources->GetPreviewVXPPort()),
                          settings->GetProgramInput(), live->GetType(resources->GetProgramVXPPort()), false);
}

bool PreviewShowsProgram()
{
    return GetSystemSettings()->GetPreviewSource() != ePreviewSource::Preview;
}
