/*
 * Builds the one shared settings object and follows the USB stick on its behalf. Each mount or
 * unmount renews the list of upgrade packages and then refreshes the menu.
 */
#include "settings/SystemSetting.h"

#include "Menu/client/MenuManagerIF.h"
#include "common/Version.h"
#include "system/VFileFinder.h"
#include "util/Log.h"

#include <cstdio>

SystemSetting* GetSystemSettings()
{
    static auto* const instance = new SystemSetting;
    return instance;
}

SystemSetting::SystemSetting()
    : m_File("system/SystemSettings.xml", "system/default/SystemSettings.xml"),
      m_FileFinder(std::make_unique<VFileFinder_c>())
{
    // The order matters: the file must exist before it is read, and the defaults must stand before
    // Load(), which leaves a field alone when its element is missing or refused.
    VerifySystemSettingFileExists();
    SetDefaults();
    Load();
    m_FileFinder->registerCallback([this](VFileFinder_c::eFileFinderState state) {
        ffinderCB(state == VFileFinder_c::eFileFinderState::Mounted);
    });
}

SystemSetting::~SystemSetting() = default;

const char* SystemSetting::GetSWVerStr()
{
    return kSoftwareVersion;
}

const char* SystemSetting::GetReleaseVerStr()
{
    return kSoftwareVersion;
}

void SystemSetting::SetOMsgMode(bool on)
{
    m_OMsgMode = on;
    GetLog()->SetOMsgEcho(on);
}

void SystemSetting::ffinderCB(bool mounted)
{
    // The search works on a copy, so that no command waits for a slow stick.
    std::vector<std::string> upgrades;
    if (mounted) {
        printf("%s USB drive inserted\n", __func__);
        upgrades = m_AvailableUpgrades.Get();
        m_FileFinder->SearchForFiles("MXR", {"MXR*.tar.gz", "mxr*.tar.gz"}, &upgrades);
        for (const std::string& path : upgrades)
            printf("Available upgrade: %s\n", path.c_str());
    }
    // After an unmount the list is still empty here, which clears the old packages. It is stored
    // before the refresh so that the menu finds the new one.
    m_AvailableUpgrades.Set(std::move(upgrades));
    GetMenuManagerIF()->SendMenuRefreshEvent();
}
