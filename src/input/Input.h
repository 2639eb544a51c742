#pragma once

#include "common/CmdLUTBase.h"
#include "common/SysErrors.h"
#include "common/VideoTypes.h"
#include "settings/InputSettings.h"
#include "settings/SettingsFile.h"
#include "video/VideoFormat.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

class InputCommandHandler;
class InputVideo;

/// How the signal on a destination compares with the format set up there. IRES reports the number.
enum class eSyncMatchStatus : uint8_t { Match = 0, NoSync = 1, OtherTiming = 2 };

// The sample modes. Any other number counts as kSampleOneToOne.
constexpr int kSampleFastest = 0; ///< the format is re-timed to the fastest sampling clock allowed
constexpr int kSampleOneToOne = 1;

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
    bool GetInAutoAcquireMode() const { return m_InputSettings.GetInAutoAcquireMode() != 0; }
    bool IsAutoAcquireEnabled() const;

    // Stored values

    tag_sInputSettings Retrieve() const { return m_InputSettings.Retrieve(); }
    VideoFormat* GetVideoFormat() const { return m_pVideoFormat.get(); }
    eInputTypes GetType() const { return m_InputSettings.GetType(); }
    float GetBrightness() const { return m_InputSettings.GetBrightness(); }
    float GetBrightnessRed() const { return m_InputSettings.GetBrightnessRed(); }
    float GetBrightnessGreen() const { return m_InputSettings.GetBrightnessGreen(); }
    float GetBrightnessBlue() const { return m_InputSettings.GetBrightnessBlue(); }
    float GetContrast() const { return m_InputSettings.GetContrast(); }
    float GetContrastRed() const { return m_InputSettings.GetContrastRed(); }
    float GetContrastGreen() const { return m_InputSettings.GetContrastGreen(); }
    float GetContrastBlue() const { return m_InputSettings.GetContrastBlue(); }
    int GetHue() const { return m_InputSettings.GetHue(); }
    int GetSaturation() const { return m_InputSettings.GetSaturation(); }
    eColorSpace GetColorSpace() const { return m_InputSettings.GetColorSpace(); }
    int GetSyncType() const { return m_InputSettings.GetSyncType(); }
    int GetSyncSlice() const { return m_InputSettings.GetSyncSlice(); }
    int GetPhaseOffset(ePath_tag path) const { return m_InputSettings.GetPhaseOffset(path); }
    int GetPullDownCompMode() const { return m_InputSettings.GetPullDownCompMode(); }
    int GetSampleMode() const { return m_InputSettings.GetSampleMode(); }
    float GetAspectRatio() const { return m_InputSettings.GetAspectRatio(); }
    eInputFillMode GetInputFillMode() const { return m_InputSettings.GetInputFillMode(); }
    uint16_t GetHCrop() const { return m_InputSettings.GetHCrop(); }
    uint16_t GetVCrop() const { return m_InputSettings.GetVCrop(); }
    int16_t GetHPan() const { return m_InputSettings.GetHPan(); }
    int16_t GetVPan() const { return m_InputSettings.GetVPan(); }

    // The settings and the format of a destination

    tag_sInputSettings GetDestSettings(eDest_tag dest) const;
    VideoFormat* GetDestVideoFormat(eDest_tag dest) const;
    std::string GetIRes(eDest_tag dest) const { return GetDestVideoFormat(dest)->FormatGetNameString(); }
    uint16_t GetHTotal(eDest_tag dest) const { return GetDestVideoFormat(dest)->FormatGetHorTotalPixels(); }
    uint16_t GetHActive(eDest_tag dest) const { return GetDestVideoFormat(dest)->FormatGetHorActivePixels(); }
    int GetHPos(eDest_tag dest) const { return GetDestVideoFormat(dest)->FormatGetHorPositionPixels(); }
    uint16_t GetHSync(eDest_tag dest) const { return GetDestVideoFormat(dest)->FormatGetHorSyncPixels(); }
    uint32_t GetHFreq(eDest_tag dest) const { return GetDestVideoFormat(dest)->FormatGetHorFreq(); }
    uint16_t GetVTotal(eDest_tag dest) const { return GetDestVideoFormat(dest)->FormatGetVertTotalLines(); }
    uint16_t GetVActive(eDest_tag dest) const { return GetDestVideoFormat(dest)->FormatGetVertActiveLines(); }
    int GetVPos(eDest_tag dest) const { return GetDestVideoFormat(dest)->FormatGetVertPositionLines(); }
    char GetInterlaced(eDest_tag dest) const { return GetDestVideoFormat(dest)->FormatGetInterlaced(); }
    bool HasTwoFields(eDest_tag dest) const { return GetInterlaced(dest) != kScanProgressive; }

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
    int SetColorSpace(eColorSpace colorSpace, eDest_tag dest);
    int SetSyncType(int syncType, eDest_tag dest);
    int SetSyncSlice(int threshold, eDest_tag dest);
    int SetPhaseOffset(ePath_tag path, int offset, eDest_tag dest);
    int SetPullDownCompMode(int mode, eDest_tag dest);

    // What suits the signal that is there now.
    eColorSpace GetDefaultColorSpace(eInputTypes type, eDest_tag dest) const;
    int GetDetectedDefaultSyncType(eInputTypes type, eDest_tag dest) const;

    // Format and timing (InputTiming.cpp). A change of timing resets crop and pan.

    /// Makes `format` the destination's, trimmed for sync on green and re-timed if it is too fast to sample. Loads it
    /// into no chip.
    void SetVideoFormat(std::unique_ptr<VideoFormat> format, eDest_tag dest);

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

    /// Default sizing and, for a signal that goes through the ADC, standard timing and no phase offset.
    int ResetTimingAdjustments(eDest_tag dest);

    // Aspect ratio, fill mode, crop and pan (InputSizing.cpp)

    /// Also places the picture anew in the destination's window: its PIP window, or the whole program output.
    int SetAspectRatio(float aspect, eDest_tag dest);
    int SetInputFillMode(eInputFillMode mode, eDest_tag dest);

    // A crop is the total taken off both edges; eERR_OUT_OF_RANGE above its maximum. It limits the pan to its half.
    int SetHCrop(uint16_t pixels, eDest_tag dest);
    int SetVCrop(uint16_t lines, eDest_tag dest);
    int SetHPan(int16_t pixels, eDest_tag dest);
    int SetVPan(int16_t lines, eDest_tag dest);

    // The most that can be taken off a picture of that size. The setters make it even.
    static int LargestHCrop(int activePixels) { return static_cast<int>(activePixels * 0.8); }
    static int LargestVCrop(int activeLines) { return static_cast<int>(activeLines * 0.33); }

    /// Top and bottom lose the same number of lines, in each field.
    int GetVCropStep(eDest_tag dest) const { return HasTwoFields(dest) ? 4 : 2; }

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

    /// The first saved configuration with the destination's signal type and measured timing, the input's own first.
    int InputConfigTimingMatch(eDest_tag dest, int* config) const;

    /// Tries the connector's signal types in turn. Found only if the status is not negative and `config` is not 0.
    int GetMatchedConfiguration(eDest_tag dest, int* config);

    /// Finds total, phase, position, size and aspect ratio of an analog signal (InputAutoConfig.cpp).
    int AutoConfig(eDest_tag dest);

    /// NoSync and eERR_FAILED without a destination.
    int GetSyncMatchStatus(eSyncMatchStatus* status, eDest_tag dest);

    /// Compares with the status of the last call.
    int IsSyncMatchStatusChanged(bool* changed, eDest_tag dest);

    // Saved configurations (InputConfigs.cpp)

    void SetFileNum(int config) { m_FileNum = config; }
    void SetFileName(int config);
    int GetFileNum() const { return m_FileNum; }
    const std::string& GetFileName() const { return m_File.Path(); }

    /// Sets number and file name together, without loading the configuration. The logo input keeps its own file.
    void UseConfig(int config);

    /// UseConfig(), and notes that in the system settings' input map.
    void MapToConfig(int config);

    /// The input's configuration is a saved one.
    bool HasConfigFile() const;

    /// The format in the configuration's file; null when that cannot be read.
    std::unique_ptr<VideoFormat> GetSavedVideoFormat() const;

    /// Takes the destination's live values as the stored ones and writes them to the configuration's file. After
    /// eERR_FAILED nothing has changed.
    int SaveSettings(eDest_tag dest);

    /// SaveSettings() and CheckForICSAVUpdate(), if the system saves by itself.
    int AutoSaveSettings(eDest_tag dest);

    /// Reads the stored values from the configuration's file, or from the input's default when it is not saved. After
    /// eERR_FAILED they are unchanged.
    int LoadSettings();

    /// Reads the stored settings, but not the format, from the input's default.
    int LoadDefaultSettings();

    /// Makes the stored settings and format the destination's live ones. RecallSettings() then applies them.
    void CopyStoredToLive(eDest_tag dest) const;

    /// Applies all live values of the destination to the hardware, and ends the flat frame. Without `main`, only to the
    /// preview mezzanine.
    int RecallSettings(eDest_tag dest, bool main);

    /// Routes the stored settings through an analog path onto a destination that shows another input now, and recalls
    /// them there, as the selection that booked the input there did: for the path's chips and the destination's
    /// measurement block, which the pictures after that selection left as they were. Every record stays as it is, so
    /// the destination is to be set up again for what it shows.
    int RepeatSelection(eDest_tag dest, ePath_tag path);

    /// Factory adjustments; the signal type and the format stay.
    int ResetSettings(eDest_tag dest);

    /// Marks any configuration as not saved. What is shown stays.
    int DeleteSettings(int config);

    // Both only rewrite files: the unit restarts afterwards.
    int FactoryReset(bool withEDID);
    static int FactoryResetInputConfigs(); ///< the configurations that are no input's own

    // Keep the preview in step with an input that is also on program, after a save and after a change of the map.
    int CheckForICSAVUpdate();
    int CheckForIMAPUpdate() const;

private:
    /// What the input keeps for each of the destinations A and B.
    struct DestState {
        bool validVideo = true;
        float overSampleRatio = 1.0F;
        int horZoom = 0;
        int vertZoom = 0;
    };

    // Null for any other destination.
    DestState* StateOf(eDest_tag dest);
    const DestState* StateOf(eDest_tag dest) const;

    /// Whether a change for the destination goes on to the hardware.
    bool Drives(eDest_tag dest) const { return m_pInputVideo && IsMainDest(dest); }

    void SetDestSettings(const tag_sInputSettings& settings, eDest_tag dest);
    eInputTypes GetDestType(eDest_tag dest) const { return GetDestSettings(dest).Type; }
    /// SetType() without the route that may follow.
    void StoreType(eInputTypes type, eDest_tag dest);

    /// Changes one stored or live value, and nothing else.
    template <typename T>
    void Store(T tag_sInputSettings::*field, T value, eDest_tag dest)
    {
        tag_sInputSettings settings = GetDestSettings(dest);
        settings.*field = value;
        SetDestSettings(settings, dest);
    }

    // InputPicture.cpp
    template <typename T, typename Apply>
    int Adjust(T tag_sInputSettings::*field, Apply apply, T value, eDest_tag dest);
    int UpdateColorSettings(eColorSpace colorSpace, eDest_tag dest);
    bool HasSyncOnGreen(eInputTypes type, eDest_tag dest) const;

    // InputTiming.cpp
    void TrimForSyncOnGreen(eDest_tag dest);
    void ReduceToMaxSampleClock(eDest_tag dest);
    int VerifyValidVActive(int lines, eDest_tag dest) const;
    int VerifyValidVPos(int lines, eDest_tag dest) const;
    int ApplyTiming(int (InputVideo::*load)(eDest_tag, VideoFormat*, bool), eDest_tag dest);
    int CalcandSetSampleModeParams(int mode, eDest_tag dest);
    float RetimingRatio(eDest_tag dest) const;
    void SetSampleRatio(float ratio, eDest_tag dest);

    // InputSizing.cpp
    int GetMaxHCrop(eDest_tag dest) const { return LargestHCrop(GetHActive(dest)) & ~1; }
    int GetMaxVCrop(eDest_tag dest) const { return LargestVCrop(GetVActive(dest)) & ~1; }
    void StoreCropWithoutPan(uint16_t pixels, uint16_t lines, eDest_tag dest);
    void DropOversizedCrop(eDest_tag dest);
    int SendCropAndPan(eDest_tag dest);

    // InputAcquire.cpp
    int RecallMatchedConfiguration(int config, eDest_tag dest, FirstFailure& hardware);
    int InstallDetectedFormat(std::unique_ptr<VideoFormat> format, eDest_tag dest);
    int DetectAnalogFormat(std::unique_ptr<VideoFormat>& format, eDest_tag dest);
    int RouteThroughDecoder(eInputTypes type, eDest_tag dest);
    bool HasDigitalSync() const;
    void SetTypeAfterFailedDetection(eDest_tag dest);
    static int SetupSDI();
    static int SetupADC(ePath_tag path, eDest_tag dest);
    int MatchAnalogConfiguration(eDest_tag dest, int* config);

    // InputAutoConfig.cpp
    int AutoAutoConfig(eDest_tag dest);
    void AutoConfigTotalAndPhase(eDest_tag dest);

    // InputConfigs.cpp
    void LoadAtStartup();
    int ReadStoredValues(const ticpp::Document& document);
    void VerifyInputSettingsFileExists() const { m_File.VerifyExists(); }

    int m_InputNum;
    int m_FileNum;
    SettingsFile m_File; ///< the configuration's file, and the input's default
    std::map<int, std::unique_ptr<InputCommandHandler>> m_CmdHandlerMap;
    InputSettings m_InputSettings;
    std::unique_ptr<VideoFormat> m_pVideoFormat = std::make_unique<VideoFormat>();
    std::unique_ptr<InputVideo> m_pInputVideo;
    eInputVideoType m_InputVideoType = eInputVideoType::None; ///< what m_pInputVideo was made for
    eSyncMatchStatus m_InputStatus = eSyncMatchStatus::Match;
    std::array<DestState, 2> m_DestStates;
};
