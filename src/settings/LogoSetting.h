#pragma once

#include "common/VideoTypes.h"
#include "settings/SettingsFile.h"

#include <array>
#include <cstdint>

/// One logo slot, with the values of an empty one.
struct tag_sLogoInfo {
    uint8_t Saved = 0;
    int HSize = 1024;
    int VSize = 768;
};

/// Which of the logos, numbered from 1, are saved, and their sizes: the frame files hold pixels only.
/// Under the command lock.
class LogoSetting {
public:
    LogoSetting();

    /// Makes sure that the file exists, empties every slot and reads the file.
    void LoadLogoSettingsFromXML();
    void VerifyLogoSettingFileExists() const { m_File.VerifyExists(); }

    // Each returns 0 or eERR_FAILED. After a factory reset the record keeps its values until the next load.
    [[nodiscard]] int Save() const;
    int FactoryReset() const { return m_File.FactoryReset(); }

    bool GetLogoSave(int logo) const { return m_Logos.at(logo - 1).Saved != 0; }
    void SetLogoSave(int logo, bool saved) { m_Logos.at(logo - 1).Saved = saved; }
    int GetLogoHSize(int logo) const { return m_Logos.at(logo - 1).HSize; }
    void SetLogoHSize(int logo, int pixels) { m_Logos.at(logo - 1).HSize = pixels; }
    int GetLogoVSize(int logo) const { return m_Logos.at(logo - 1).VSize; }
    void SetLogoVSize(int logo, int lines) { m_Logos.at(logo - 1).VSize = lines; }

private:
    void Load();

    SettingsFile m_File;
    std::array<tag_sLogoInfo, kLogoCount> m_Logos;
};

LogoSetting* GetLogoSettings();
