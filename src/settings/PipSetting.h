#pragma once

#include "common/VideoTypes.h"

#include <array>
#include <cstdint>

/// One PIP configuration, with its defaults. Size and position are percentages of the output.
struct tag_sPipConfigInfo {
    uint8_t Saved = 0;
    int InputSource = kFirstInput;
    float HSize = 100;
    float VSize = 100;
    float HPos = 0;
    float VPos = 0;
};

/// The ten PIP configurations, numbered from 1, each in a file of its own. Under the command lock.
class PipSetting {
public:
    PipSetting() { loadAllXMLPipSettings(); }

    /// A configuration whose file is damaged takes the defaults and makes the result eERR_FAILED; the others still
    /// load.
    int loadAllXMLPipSettings();

    /// Writes the configuration as a saved one. 0 or eERR_FAILED.
    [[nodiscard]] int savePipSettingToXML(int config) const;

    /// Resets the files; the records keep their values until the next start. 0 or eERR_FAILED.
    int factoryReset() const;

    bool IsPipCfgSaved(int config) const { return Config(config).Saved == 1; }
    void setPipSave(int config, bool saved) { Config(config).Saved = saved; }
    int getPipSource(int config) const { return Config(config).InputSource; }
    void setPipSource(int config, int input) { Config(config).InputSource = input; }
    float getPipHSizePercent(int config) const { return Config(config).HSize; }
    void setPipHSizePercent(int config, float percent) { Config(config).HSize = percent; }
    float getPipVSizePercent(int config) const { return Config(config).VSize; }
    void setPipVSizePercent(int config, float percent) { Config(config).VSize = percent; }
    float getPipHPosPercent(int config) const { return Config(config).HPos; }
    void setPipHPosPercent(int config, float percent) { Config(config).HPos = percent; }
    float getPipVPosPercent(int config) const { return Config(config).VPos; }
    void setPipVPosPercent(int config, float percent) { Config(config).VPos = percent; }

    tag_sPipConfigInfo& Config(int config) { return m_PipConfigInfo.at(config - 1); }
    const tag_sPipConfigInfo& Config(int config) const { return m_PipConfigInfo.at(config - 1); }

private:
    std::array<tag_sPipConfigInfo, kPipConfigCount> m_PipConfigInfo;
};
