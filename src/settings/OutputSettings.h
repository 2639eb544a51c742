#pragma once

#include "settings/ticpp.h"
#include "video/OutputConnectors.h"
#include "video/SDI.h"

#include <string>
#include <utility>

/// The settings of one output, each named after its element, with their defaults.
struct tag_sOutputSettings {
    std::string ORes = "1024x768 @59.94";
    int RasterMode = 0;
    int TestPatternMode = 0;
    int TestPatternType = 1;
    float OutputGamma = 1.33f;
    int DVIOutputSync = kSyncPosHPosV;
    int AnalogOutputSync = kSyncNegHNegV;
    eSdi3GType SDI3GType = eSdi3GType::HD;
};

/// The stored settings of an output: the element "OutputSettings" of its file. Under the command lock.
class OutputSettings {
public:
    OutputSettings() = default;

    /// The defaults, then Load().
    explicit OutputSettings(const ticpp::Node& parent) { Load(parent); }

    /// A value that cannot be read, or that the output could not start with, takes its default. Without the element
    /// nothing changes, and the result is eERR_FAILED.
    int Load(const ticpp::Node& parent);

    /// 0, or eERR_FAILED when the element is incomplete and the document must not be written.
    [[nodiscard]] int Save(const ticpp::Node& parent) const;

    std::string GetORes() const { return m_Settings.ORes; }
    void SetORes(std::string name) { m_Settings.ORes = std::move(name); }
    int GetRasterMode() const { return m_Settings.RasterMode; }
    void SetRasterMode(int value) { m_Settings.RasterMode = value; }
    int GetTestPatternMode() const { return m_Settings.TestPatternMode; }
    void SetTestPatternMode(int value) { m_Settings.TestPatternMode = value; }
    int GetTestPatternType() const { return m_Settings.TestPatternType; }
    void SetTestPatternType(int value) { m_Settings.TestPatternType = value; }
    float GetOutputGamma() const { return m_Settings.OutputGamma; }
    void SetOutputGamma(float value) { m_Settings.OutputGamma = value; }
    int GetDVIOutputSync() const { return m_Settings.DVIOutputSync; }
    void SetDVIOutputSync(int value) { m_Settings.DVIOutputSync = value; }
    int GetAnalogOutputSync() const { return m_Settings.AnalogOutputSync; }
    void SetAnalogOutputSync(int value) { m_Settings.AnalogOutputSync = value; }
    eSdi3GType GetSDI3GType() const { return m_Settings.SDI3GType; }
    void SetSDI3GType(eSdi3GType value) { m_Settings.SDI3GType = value; }

private:
    tag_sOutputSettings m_Settings;
};
