#pragma once

#include "common/CmdLUTBase.h"
#include "common/VideoTypes.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

class InputCommandHandler;
class InputSettings;
class InputVideo;
class VideoFormat;
struct tag_sInputSettings;

/// How the signal on a destination compares with the format set up there. IRES reports the number.
enum class eSyncMatchStatus : uint8_t { Match = 0, NoSync = 1, OtherTiming = 2 };

/// "Analog", "YC" ...; empty for the logo.
std::string TypeString(eInputTypes type);

/// One of the ten inputs: its stored settings and format (those of its current configuration), the video object that
/// drives the hardware for its kind of signal, and its commands. Everything here needs the command lock.
///
/// Where an operation takes a destination, A and B mean the live values of that destination (InputSettingsIF) and the
/// hardware behind it. Undefined means the stored values, and never reaches the hardware. Setters check no command
/// range, and return the status of the hardware step: 0 when there is none.
class Input : public CmdLUTBase {
public:
    /// Loads the configuration that the system settings map to the input. InputFactory adds the command handlers.
    explicit Input(int number);
    ~Input() override;

    // Commands

    /// eERR_NOT_ALLOWED, and no reply, for an id without a handler.
    int ProcessCmd(Command* cmd) override;
    int GetStartNum() const override;
    int GetEndNum() const override;

    /// Replaces the handler of an id. Ignores a null handler, and an id that is not an input command's.
    void SetCommandHandler(int id, std::unique_ptr<InputCommandHandler> handler);

    // The connector and the signal types that it carries

    int GetInputNum() const { return m_InputNum; }
    eInputTypes GetDefaultType() const;
    bool IsValidInputTypeBasedOnConnector(eInputTypes type) const;
    bool IsDVIConn() const { return IsDviInput(m_InputNum); }
    bool IsSDI() const { return m_InputNum == kSdiInput; }
    bool IsDVI(eInputTypes type) const { return IsDVIConn() && type == eInputTypes::DVI; }
    bool IsAnalogDVI(eInputTypes type) const;
    bool IsAnalog(eInputTypes type) const;
    bool IsAnalogThruDecoder(const std::string& formatName, eInputTypes type) const;

    /// This board has no filtered ADC path.
    static bool IsAnalogThruFilteredADC(const std::string& /*formatName*/, eInputTypes /*type*/) { return false; }

    // The video object and routing

    /// Null until the input is first selected.
    InputVideo* GetInputVideo() const { return m_pInputVideo.get(); }

    /// Also replaces a signal type that the connector cannot carry by the default one.
    eInputVideoType DerivedInputVideoType(eDest_tag dest);
    int CreateInputVideo(eDest_tag dest);
    int DeleteInputVideo();

    /// Replaces the video object, and routes the destination again, when the signal type or colour space ask for it.
    int UpdateInputVideoType(eDest_tag dest);
    int SetType(eInputTypes type, eDest_tag dest);

    /// Routes the input to the destinations on which it is pended.
    int RoutePended();
    int RouteMatrixModePended(ePipSelect pip, eDest_tag dest);

    // EDID and status

    static int SetEDID(int channel, const std::string& formatName);
    int SetEDIDType(tag_eEdidInputType type) const;

    /// The texts of ISTAT, for the input as preview or program shows it.
    int GetStatus(std::string& type, std::string& format, tag_eDestStatus status);

    void SetInputStatus(eSyncMatchStatus status) { m_InputStatus = status; }
    eSyncMatchStatus GetInputStatus() const { return m_InputStatus; }
    int SetValidVideo(bool valid, eDest_tag dest);
    bool GetValidVideo(eDest_tag dest) const;

    /// The input's own flag, which counts while the system's mode is "per input".
    int SetInAutoAcquireMode(bool on);
    bool GetInAutoAcquireMode() const;
    bool IsAutoAcquireEnabled() const;

    // Stored values

    tag_sInputSettings Retrieve() const;
    VideoFormat* GetVideoFormat() const { return m_pVideoFormat.get(); }
    eInputTypes GetType() const;
    float GetBrightness() const;
    float GetBrightnessRed() const;
    float GetBrightnessGreen() const;
    float GetBrightnessBlue() const;
    float GetContrast() const;
    float GetContrastRed() const;
    float GetContrastGreen() const;
    float GetContrastBlue() const;
    int GetHue() const;
    int GetSaturation() const;
    int GetColorSpace() const;
    int GetSyncType() const;
    int GetSyncSlice() const;
    int GetPhaseOffset(ePath_tag path) const;
    int GetPullDownCompMode() const;
    int GetSampleMode() const;
    float GetAspectRatio() const;
    eInputFillMode GetInputFillMode() const;
    uint16_t GetHCrop() const;
    uint16_t GetVCrop() const;
    int16_t GetHPan() const;
    int16_t GetVPan() const;

    // The settings and the format of a destination

    tag_sInputSettings GetDestSettings(eDest_tag dest) const;
    VideoFormat* GetDestVideoFormat(eDest_tag dest) const;
    std::string GetIRes(eDest_tag dest) const; ///< the format's name
    uint16_t GetHTotal(eDest_tag dest) const;
    uint16_t GetHActive(eDest_tag dest) const;
    uint16_t GetHPos(eDest_tag dest) const;
    uint16_t GetHSync(eDest_tag dest) const;
    uint32_t GetHFreq(eDest_tag dest) const;
    uint16_t GetVTotal(eDest_tag dest) const;
    uint16_t GetVActive(eDest_tag dest) const;
    uint16_t GetVPos(eDest_tag dest) const;
    char GetInterlaced(eDest_tag dest) const; ///< 'P', 'I' or 'S'
    bool HasTwoFields(eDest_tag dest) const;  ///< interlaced or segmented

    /// Samples taken for each pixel of the source.
    float GetSampleRatio(eDest_tag dest) const;

    /// The format's pixel clock is more than the video processor can sample.
    bool IsUnderSampleFormat(eDest_tag dest) const;

    // Picture adjustments (InputPicture.cpp)

    int SetBrightness(float value, eDest_tag dest);
    int SetBrightnessRed(float value, eDest_tag dest);
    int SetBrightnessGreen(float value, eDest_tag dest);
    int SetBrightnessBlue(float value, eDest_tag dest);
    int SetContrast(float value, eDest_tag dest);
    int SetContrastRed(float value, eDest_tag dest);
    int SetContrastGreen(float value, eDest_tag dest);
    int SetContrastBlue(float value, eDest_tag dest);
    int SetHue(int value, eDest_tag dest);
    int SetSaturation(int value, eDest_tag dest);
    int SetColorSpace(int colorSpace, eDest_tag dest);
    int SetSyncType(int syncType, eDest_tag dest);
    int SetSyncSlice(int threshold, eDest_tag dest);
    int SetPhaseOffset(ePath_tag path, int offset, eDest_tag dest);
    int SetPullDownCompMode(int mode, eDest_tag dest);

    // What suits the signal that is there now.
    int GetDefaultColorSpace(eInputTypes type, eDest_tag dest) const;
    int GetDetectedDefaultSyncType(eInputTypes type, eDest_tag dest) const;

    // Timing, aspect ratio, crop and pan (InputSizing.cpp). A change of timing resets crop and pan.

    int SetHTotal(int pixels, eDest_tag dest);
    int SetHActive(int pixels, eDest_tag dest);
    int SetHPos(int pixels, eDest_tag dest);
    int SetVActive(int lines, eDest_tag dest);
    int SetVPos(int lines, eDest_tag dest);
    int SetSizeAndPos(int hPos, int vPos, int hActive, int vActive, eDest_tag dest);

    /// Goes back to the standard timing of the format; mode 0 then re-times it to the fastest sampling clock.
    int SetSampleMode(int mode, eDest_tag dest);

    /// Installs a standard format, with the aspect ratio, sync type and colour space that suit it.
    int SetIRes(const std::string& formatName, eDest_tag dest);

    /// Also places the picture anew in the destination's window: its PIP window, or the whole program output.
    int SetAspectRatio(float aspect, eDest_tag dest);
    int SetInputFillMode(eInputFillMode mode, eDest_tag dest);

    // A crop is the total taken off both edges; eERR_OUT_OF_RANGE above its maximum. It limits the pan to its half.
    int SetHCrop(uint16_t pixels, eDest_tag dest);
    int SetVCrop(uint16_t lines, eDest_tag dest);
    int SetHPan(int16_t pixels, eDest_tag dest);
    int SetVPan(int16_t lines, eDest_tag dest);
    uint16_t GetMaxHCrop(eDest_tag dest) const;
    uint16_t GetMaxVCrop(eDest_tag dest) const;

    /// No pan, and no crop but the one that Zoom needs.
    int ResetCropAndPan(eDest_tag dest);
    int ResetInputAspectRatio(eDest_tag dest);
    int ResetInputSizingParams(eDest_tag dest);

    /// Works out the crops with which the picture fills its window in Zoom.
    int UpdateIWinZoomValues(eDest_tag dest);
    int GetIWinHorZoom(eDest_tag dest) const;
    int GetIWinVertZoom(eDest_tag dest) const;

    static float GetDVIDefaultAspectRatio(int hActive, int vActive);
    static float GetDefaultAspectRatio(const std::string& formatName);

    // Detection and acquisition (InputAcquire.cpp)

    /// Sets the destination up for the signal that is there: from a saved configuration that matches it, else from the
    /// detected format. Shows the flat frame when that fails.
    int Acquire(eDest_tag dest);

    /// Changes the destination's signal type as it tries the kinds of signal that the connector carries.
    int GetDetectedFormat(std::unique_ptr<VideoFormat>& format, eDest_tag dest);
    int DetermineDecoderType(eInputTypes* type, eDest_tag dest) const;
    bool MatchDecoderType(eInputTypes type, eDest_tag dest) const;

    /// Makes `format` the destination's, trimmed for sync on green and re-timed if it is too fast to sample.
    void SetVideoFormat(std::unique_ptr<VideoFormat> format, eDest_tag dest);

    /// Finds total, phase, position, size and aspect ratio of an analog signal.
    int AutoConfig(eDest_tag dest);

    /// NoSync and eERR_FAILED without a destination.
    int GetSyncMatchStatus(eSyncMatchStatus* status, eDest_tag dest);

    /// Compares with the status of the last call.
    int IsSyncMatchStatusChanged(bool* changed, eDest_tag dest);

    // Saved configurations (InputConfigs.cpp)

    /// To use another configuration call both, then LoadSettings(). The logo input has a file of its own.
    void SetFileNum(int config) { m_FileNum = config; }
    void SetFileName(int config);
    int GetFileNum() const { return m_FileNum; }
    const std::string& GetFileName() const { return m_FileName; }

    /// The input's configuration is a saved one.
    bool HasConfigFile() const;

    /// The format in the configuration's file; null when that cannot be read.
    std::unique_ptr<VideoFormat> GetSavedVideoFormat() const;

    /// Takes the destination's live values as the stored ones and writes them to the configuration's file.
    int SaveSettings(eDest_tag dest);

    /// SaveSettings() and CheckForICSAVUpdate(), if the system saves by itself.
    int AutoSaveSettings(eDest_tag dest);

    /// Reads the stored values from the configuration's file, or from the input's default when it is not saved.
    int LoadSettings();

    /// Reads the stored settings, but not the format, from the input's default.
    int LoadDefaultSettings();

    /// Makes the stored settings and format the destination's live ones. RecallSettings() then applies them.
    void CopyStoredToLive(eDest_tag dest) const;

    /// Applies all live values of the destination to the hardware, and ends the flat frame. Without `main`, only to the
    /// preview mezzanine.
    int RecallSettings(eDest_tag dest, bool main);

    /// Factory adjustments; the signal type and the format stay.
    int ResetSettings(eDest_tag dest);

    /// Default sizing and, for a signal that goes through the ADC, standard timing and no phase offset.
    int ResetTimingAdjustments(eDest_tag dest);
    int DeleteSettings(int config);

    // Both only rewrite files: the unit restarts afterwards.
    int FactoryReset(bool withEDID);
    static int FactoryResetInputConfigs(); ///< the configurations that are no input's own

    // Keep the preview in step with an input that is also on program, after a save and after a change of the map.
    int CheckForICSAVUpdate();
    int CheckForIMAPUpdate() const;

    /// The first saved configuration with the destination's signal type and measured timing, the input's own first.
    int InputConfigTimingMatch(eDest_tag dest, int* config) const;

    /// Tries the connector's signal types in turn. Found only if the status is not negative and `config` is not 0.
    int GetMatchedConfiguration(eDest_tag dest, int* config);

private:
    /// What the input keeps for each of the destinations A and B.
    struct DestState {
        bool validVideo = true;
        float overSampleRatio = 1.0F;
        int horZoom = 0;
        int vertZoom = 0;
    };

    int m_InputNum;
    int m_FileNum;
    std::string m_FileName;
    std::string m_DefaultFileName;
    std::map<int, std::unique_ptr<InputCommandHandler>> m_CmdHandlerMap;
    std::unique_ptr<InputSettings> m_pInputSettings;
    std::unique_ptr<VideoFormat> m_pVideoFormat;
    std::unique_ptr<InputVideo> m_pInputVideo;
    eInputVideoType m_InputVideoType = eInputVideoType::None; ///< what m_pInputVideo was made for
    eSyncMatchStatus m_InputStatus = eSyncMatchStatus::Match;
    std::array<DestState, 2> m_DestStates;
};
