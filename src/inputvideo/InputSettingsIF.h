#pragma once

#include "common/VideoTypes.h"
#include "settings/InputSettings.h"
#include "video/VideoFormat.h"

#include <array>
#include <atomic>
#include <memory>

/// The live state of destinations A and B: the adjustments and the format of the input that is shown there, and the
/// signal type that was last routed there. It is separate from the inputs' stored settings, and nothing here touches
/// the hardware or a file. The mezzanine has no slot: it follows the preview input's main destination.
///
/// Any other destination reads and writes a spare slot that nothing shows. Callers hold the command lock; GetType() may
/// be called without it.
class InputSettingsIF {
public:
    /// Starts with the stored values of the program input on A and those of the preview input on B.
    InputSettingsIF();

    void UpdateInputSettings(const tag_sInputSettings& settings, eDest_tag dest);
    tag_sInputSettings RetrieveInputSettings(eDest_tag dest) const { return Of(dest); }

    /// Never null. Valid until the next SetVideoFormat() of that destination.
    VideoFormat* GetVideoFormat(eDest_tag dest) const { return SlotOf(dest).format.get(); }

    // The first copies the format and the second takes it over. Null changes nothing.
    void UpdateVideoFormat(const VideoFormat* format, eDest_tag dest);
    void SetVideoFormat(std::unique_ptr<VideoFormat> format, eDest_tag dest);

    /// Makes the settings and the format of `to` those of `from`.
    void CopyDest(eDest_tag from, eDest_tag to);

    /// None until something has been routed to the destination.
    eInputVideoType GetInputVideoType(eDest_tag dest) const { return SlotOf(dest).routedType; }
    void SetInputVideoType(eInputVideoType type, eDest_tag dest) { SlotOf(dest).routedType = type; }

    /// Whether A and B give the same picture: the same adjustments but for the phases, and the same size and position.
    bool PreviewAndProgramMatch() const;
    void PrintInputSettings(eDest_tag dest) const;

    eInputTypes GetType(eDest_tag dest) const { return SlotOf(dest).type; }
    void SetType(eInputTypes type, eDest_tag dest);

    // Any path but A counts as B.
    int GetPhaseOffset(ePath_tag path, eDest_tag dest) const;
    void SetPhaseOffset(int value, ePath_tag path, eDest_tag dest);

    float GetBrightness(eDest_tag dest) const { return Of(dest).Brightness; }
    void SetBrightness(float value, eDest_tag dest) { Of(dest).Brightness = value; }
    float GetBrightnessRed(eDest_tag dest) const { return Of(dest).BrightnessRed; }
    void SetBrightnessRed(float value, eDest_tag dest) { Of(dest).BrightnessRed = value; }
    float GetBrightnessGreen(eDest_tag dest) const { return Of(dest).BrightnessGreen; }
    void SetBrightnessGreen(float value, eDest_tag dest) { Of(dest).BrightnessGreen = value; }
    float GetBrightnessBlue(eDest_tag dest) const { return Of(dest).BrightnessBlue; }
    void SetBrightnessBlue(float value, eDest_tag dest) { Of(dest).BrightnessBlue = value; }
    float GetContrast(eDest_tag dest) const { return Of(dest).Contrast; }
    void SetContrast(float value, eDest_tag dest) { Of(dest).Contrast = value; }
    float GetContrastRed(eDest_tag dest) const { return Of(dest).ContrastRed; }
    void SetContrastRed(float value, eDest_tag dest) { Of(dest).ContrastRed = value; }
    float GetContrastGreen(eDest_tag dest) const { return Of(dest).ContrastGreen; }
    void SetContrastGreen(float value, eDest_tag dest) { Of(dest).ContrastGreen = value; }
    float GetContrastBlue(eDest_tag dest) const { return Of(dest).ContrastBlue; }
    void SetContrastBlue(float value, eDest_tag dest) { Of(dest).ContrastBlue = value; }
    int GetHue(eDest_tag dest) const { return Of(dest).Hue; }
    void SetHue(int value, eDest_tag dest) { Of(dest).Hue = value; }
    int GetSaturation(eDest_tag dest) const { return Of(dest).Saturation; }
    void SetSaturation(int value, eDest_tag dest) { Of(dest).Saturation = value; }
    eColorSpace GetColorSpace(eDest_tag dest) const { return Of(dest).ColorSpace; }
    void SetColorSpace(eColorSpace value, eDest_tag dest) { Of(dest).ColorSpace = value; }
    int GetSyncType(eDest_tag dest) const { return Of(dest).SyncType; }
    void SetSyncType(int value, eDest_tag dest) { Of(dest).SyncType = value; }
    int GetSyncSlice(eDest_tag dest) const { return Of(dest).SyncSlice; }
    void SetSyncSlice(int value, eDest_tag dest) { Of(dest).SyncSlice = value; }
    int GetSampleMode(eDest_tag dest) const { return Of(dest).SampleMode; }
    void SetSampleMode(int value, eDest_tag dest) { Of(dest).SampleMode = value; }
    float GetAspectRatio(eDest_tag dest) const { return Of(dest).AspectRatio; }
    void SetAspectRatio(float value, eDest_tag dest) { Of(dest).AspectRatio = value; }
    int GetPullDownCompMode(eDest_tag dest) const { return Of(dest).PCompMode; }
    void SetPullDownCompMode(int value, eDest_tag dest) { Of(dest).PCompMode = value; }
    uint16_t GetHCrop(eDest_tag dest) const { return Of(dest).HCrop; }
    void SetHCrop(uint16_t value, eDest_tag dest) { Of(dest).HCrop = value; }
    uint16_t GetVCrop(eDest_tag dest) const { return Of(dest).VCrop; }
    void SetVCrop(uint16_t value, eDest_tag dest) { Of(dest).VCrop = value; }
    int16_t GetHPan(eDest_tag dest) const { return Of(dest).HPan; }
    void SetHPan(int16_t value, eDest_tag dest) { Of(dest).HPan = value; }
    int16_t GetVPan(eDest_tag dest) const { return Of(dest).VPan; }
    void SetVPan(int16_t value, eDest_tag dest) { Of(dest).VPan = value; }
    eInputFillMode GetInputFillMode(eDest_tag dest) const { return Of(dest).InputFillMode; }
    void SetInputFillMode(eInputFillMode value, eDest_tag dest) { Of(dest).InputFillMode = value; }

private:
    struct Slot {
        tag_sInputSettings settings;
        std::atomic<eInputTypes> type{}; ///< settings.Type again, for the HDCP monitor
        std::unique_ptr<VideoFormat> format = std::make_unique<VideoFormat>();
        eInputVideoType routedType = eInputVideoType::None;
    };

    static constexpr size_t kSpareSlot = 2;

    static size_t IndexOf(eDest_tag dest) { return IsMainDest(dest) ? static_cast<size_t>(dest) : kSpareSlot; }
    Slot& SlotOf(eDest_tag dest) { return m_slots[IndexOf(dest)]; }
    const Slot& SlotOf(eDest_tag dest) const { return m_slots[IndexOf(dest)]; }
    tag_sInputSettings& Of(eDest_tag dest) { return SlotOf(dest).settings; }
    const tag_sInputSettings& Of(eDest_tag dest) const { return SlotOf(dest).settings; }

    std::array<Slot, kSpareSlot + 1> m_slots;
};

InputSettingsIF* GetInputSettingsIF();
