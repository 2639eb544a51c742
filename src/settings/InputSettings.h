#pragma once

#include "common/VideoTypes.h"
#include "settings/ticpp.h"
#include "video/SDI.h"

#include <cstdint>
#include <string>

/// The adjustments of one input configuration, each named after its element. The initial values are those that a load
/// gives to a missing element. Nothing is checked here: the commands check their ranges, the controller's download
/// none, and the code that makes hardware words of them keeps each word within what it holds.
struct tag_sInputSettings {
    std::string IRes = "NTSC (480i)"; ///< only carried along; the input's format is an element of its own
    float Brightness = 100;
    float BrightnessRed = 0;
    float BrightnessBlue = 0;
    float BrightnessGreen = 0;
    float Contrast = 100;
    float ContrastRed = 0;
    float ContrastBlue = 0;
    float ContrastGreen = 0;
    int Hue = 0;
    int Saturation = 100;
    eColorSpace ColorSpace = eColorSpace::RGB;
    int SyncType = 0;
    int SyncSlice = 160;
    int PhaseOffsetA = 0; ///< for capture on analog path A
    int PhaseOffsetB = 0;
    eInputTypes Type = {}; ///< no valid type: the input puts its connector's own in its place
    int SampleMode = 1;
    float AspectRatio = 1.33f;
    int PCompMode = 0; ///< pull-down compensation
    uint16_t HCrop = 0;
    uint16_t VCrop = 0;
    int16_t HPan = 0;
    int16_t VPan = 0;
    tag_eEdidInputType EDIDType = tag_eEdidInputType::Analog;
    uint8_t AutoAcqMode = 1;
    eInputFillMode InputFillMode = eInputFillMode::Native;

    bool operator==(const tag_sInputSettings&) const = default;
};

/// The stored settings of an input: the element "InputSettings" of its configuration file. Under the command lock.
class InputSettings {
public:
    /// For a downloaded configuration: the defaults, but with auto-acquire off.
    InputSettings() { m_Settings.AutoAcqMode = 0; }

    /// The defaults, then Load().
    explicit InputSettings(const ticpp::Node& parent) { Load(parent); }

    /// A field that cannot be read takes its default. Without the element nothing changes, and the result is
    /// eERR_FAILED.
    int Load(const ticpp::Node& parent);

    /// 0, or eERR_FAILED when the element is incomplete and the document must not be written.
    [[nodiscard]] int Save(const ticpp::Node& parent) const;

    /// Takes a destination's live settings, but for the EDID type and the auto-acquire mode: those belong to the input.
    void Update(tag_sInputSettings settings);
    tag_sInputSettings Retrieve() const { return m_Settings; }

    float GetBrightness() const { return m_Settings.Brightness; }
    void SetBrightness(float value) { m_Settings.Brightness = value; }
    float GetBrightnessRed() const { return m_Settings.BrightnessRed; }
    void SetBrightnessRed(float value) { m_Settings.BrightnessRed = value; }
    float GetBrightnessGreen() const { return m_Settings.BrightnessGreen; }
    void SetBrightnessGreen(float value) { m_Settings.BrightnessGreen = value; }
    float GetBrightnessBlue() const { return m_Settings.BrightnessBlue; }
    void SetBrightnessBlue(float value) { m_Settings.BrightnessBlue = value; }
    float GetContrast() const { return m_Settings.Contrast; }
    void SetContrast(float value) { m_Settings.Contrast = value; }
    float GetContrastRed() const { return m_Settings.ContrastRed; }
    void SetContrastRed(float value) { m_Settings.ContrastRed = value; }
    float GetContrastGreen() const { return m_Settings.ContrastGreen; }
    void SetContrastGreen(float value) { m_Settings.ContrastGreen = value; }
    float GetContrastBlue() const { return m_Settings.ContrastBlue; }
    void SetContrastBlue(float value) { m_Settings.ContrastBlue = value; }
    int GetHue() const { return m_Settings.Hue; }
    void SetHue(int value) { m_Settings.Hue = value; }
    int GetSaturation() const { return m_Settings.Saturation; }
    void SetSaturation(int value) { m_Settings.Saturation = value; }
    eColorSpace GetColorSpace() const { return m_Settings.ColorSpace; }
    void SetColorSpace(eColorSpace value) { m_Settings.ColorSpace = value; }
    int GetSyncType() const { return m_Settings.SyncType; }
    void SetSyncType(int value) { m_Settings.SyncType = value; }
    int GetSyncSlice() const { return m_Settings.SyncSlice; }
    void SetSyncSlice(int value) { m_Settings.SyncSlice = value; }
    eInputTypes GetType() const { return m_Settings.Type; }
    void SetType(eInputTypes value) { m_Settings.Type = value; }
    int GetSampleMode() const { return m_Settings.SampleMode; }
    void SetSampleMode(int value) { m_Settings.SampleMode = value; }
    float GetAspectRatio() const { return m_Settings.AspectRatio; }
    void SetAspectRatio(float value) { m_Settings.AspectRatio = value; }
    int GetPullDownCompMode() const { return m_Settings.PCompMode; }
    void SetPullDownCompMode(int value) { m_Settings.PCompMode = value; }
    uint16_t GetHCrop() const { return m_Settings.HCrop; }
    void SetHCrop(uint16_t value) { m_Settings.HCrop = value; }
    uint16_t GetVCrop() const { return m_Settings.VCrop; }
    void SetVCrop(uint16_t value) { m_Settings.VCrop = value; }
    int16_t GetHPan() const { return m_Settings.HPan; }
    void SetHPan(int16_t value) { m_Settings.HPan = value; }
    int16_t GetVPan() const { return m_Settings.VPan; }
    void SetVPan(int16_t value) { m_Settings.VPan = value; }
    tag_eEdidInputType GetEDIDType() const { return m_Settings.EDIDType; }
    void SetEDIDType(tag_eEdidInputType value) { m_Settings.EDIDType = value; }
    eInputFillMode GetInputFillMode() const { return m_Settings.InputFillMode; }
    void SetInputFillMode(eInputFillMode value) { m_Settings.InputFillMode = value; }
    int GetInAutoAcquireMode() const { return m_Settings.AutoAcqMode; }
    void SetInAutoAcquireMode(int mode) { m_Settings.AutoAcqMode = static_cast<uint8_t>(mode); }

    // Any path but A counts as B.
    int GetPhaseOffset(ePath_tag path) const;
    void SetPhaseOffset(ePath_tag path, int offset);

private:
    tag_sInputSettings m_Settings;
};
