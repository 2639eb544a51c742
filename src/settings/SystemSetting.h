/*
 * Keeps the unit-wide settings in one shared object, reached through GetSystemSettings().
 * Construction fills in the defaults and lays the file's valid values over them; after that the
 * getters and setters work on memory, and Save() writes the whole saved part at once. Each value
 * is protected on its own, so two related values read one after the other may come from different
 * moments. A second group of values belongs to the running program and starts afresh each time,
 * and the USB watcher's thread supplies the list of upgrade packages.
 */
#pragma once

#include "common/VideoTypes.h"
#include "settings/SettingsFile.h"
#include "util/Guarded.h"

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

// An incomplete type is enough here, since the vector of it is just named as a return type.
class SystemSettingField;
class VFileFinder_c;

// The file stores a unit as its number here, and the same goes for the other saved enumerations;
// renumbering one would change what existing files mean.
enum class eUnitEnum { Percent = 0, Pixel = 1 };
enum class eRemoteConnectStatusEnum { Off = 0, Connected = 1, Failed = 2 };
enum class eAutoAcquireMode { AllOff = 0, AllOn = 1, PerInput = 2 };
enum class eLockoutMode { Unlocked = 0, FrontPanel = 1, Executive = 2 };
// Starts at 1, so a 0 in the file is refused rather than taken as a background.
enum class eBackground { Black = 1, Grey = 2, Logo = 3, Custom = 4 };

/// Which picture the adjustments apply to. In PIP mode, Preview is PIP 1 and Program PIP 2.
enum class eAdjustSelect { Preview = 0, Program = 1 };

/// What the preview output shows.
enum class ePreviewSource { Preview = 0, Program = 1 };

/// The unit-wide settings. Any thread may read or write any of them; the setters check nothing. They reach the file
/// with Save() only. Elements and defaults are listed in SystemSettingFile.cpp, ranges there and in SystemLimits.h.
class SystemSetting {
public:
    // Not saved: each start begins with Automatic.
    enum class fanMode_t { Manual = 0, Automatic = 1 };

    /// Starts the USB watcher, brings up the FPGAs and reads the file. Throws a tag_eSysErrors if either cannot start.
    SystemSetting();
    // Defined in the .cpp file, where VFileFinder_c is a complete type; the unique_ptr needs that
    // to delete it.
    ~SystemSetting();

    // Each returns 0 or eERR_FAILED. After a factory reset the record keeps its values until the next start.
    [[nodiscard]] int Save();
    // Copies the factory file over the saved one and leaves memory alone, so a Save() before the
    // restart would write the old values back.
    int FactoryReset() const { return m_File.FactoryReset(); }

    /// A value that is missing or out of its range leaves its field as it is.
    void Load();
    // Must run before the first Load(), which does not turn to the factory copy itself.
    void VerifySystemSettingFileExists() const { m_File.VerifyExists(); }
    // Not const, like Save(), because Fields() hands out writable references to the members.
    void Print();

    static const char* GetSWVerStr();
    // The same string as GetSWVerStr().
    static const char* GetReleaseVerStr();

    int GetDisplayBrightness() const { return m_DisplayBrightness; }
    // Callers must keep to kDisplayBrightnessLimits. A 9 would be held and saved as it stands,
    // then refused by the next Load(), and after a restart the unit would be back at its default
    // of 5.
    void SetDisplayBrightness(int value) { m_DisplayBrightness = value; }
    float GetTransitionTime() const { return m_TransitionTime; }
    void SetTransitionTime(float value) { m_TransitionTime = value; }
    int GetPreviewInput() const { return m_PreviewInput; }
    void SetPreviewInput(int value) { m_PreviewInput = value; }
    int GetProgramInput() const { return m_ProgramInput; }
    // An input that this unit lacks would be saved too, but refused when the file is next loaded.
    void SetProgramInput(int value) { m_ProgramInput = value; }
    eAutoAcquireMode GetAutoAcquireMode() const { return m_AutoAcquireMode; }
    void SetAutoAcquireMode(eAutoAcquireMode value) { m_AutoAcquireMode = value; }
    bool GetAutoSaveMode() const { return m_AutoSaveMode; }
    void SetAutoSaveMode(bool value) { m_AutoSaveMode = value; }
    bool GetAutoConfigMode() const { return m_AutoConfigMode; }
    void SetAutoConfigMode(bool value) { m_AutoConfigMode = value; }
    bool GetAutoTakeMode() const { return m_AutoTakeMode; }
    void SetAutoTakeMode(bool value) { m_AutoTakeMode = value; }
    bool GetContextMode() const { return m_ContextMode; }
    void SetContextMode(bool value) { m_ContextMode = value; }
    eLockoutMode GetLockoutMode() const { return m_LockoutMode; }
    void SetLockoutMode(eLockoutMode value) { m_LockoutMode = value; }
    bool GetDHCPMode() const { return m_DHCPMode; }
    void SetDHCPMode(bool value) { m_DHCPMode = value; }
    int GetBaud() const { return m_Baud; }
    // An index from 0 to 3, not a rate in bits per second.
    void SetBaud(int value) { m_Baud = value; }
    int GetParity() const { return m_Parity; }
    void SetParity(int value) { m_Parity = value; }
    int GetHandShaking() const { return m_HandShaking; }
    void SetHandShaking(int value) { m_HandShaking = value; }
    bool GetBlackMode() const { return m_BlackMode; }
    void SetBlackMode(bool value) { m_BlackMode = value; }
    eBackground GetPgmBackground() const { return m_Background; }
    void SetPgmBackground(eBackground value) { m_Background = value; }
    eBackground GetPvwBackground() const { return m_PvwBackground; }
    void SetPvwBackground(eBackground value) { m_PvwBackground = value; }
    int GetBackgroundRed() const { return m_BackgroundRed; }
    void SetBackgroundRed(int value) { m_BackgroundRed = value; }
    int GetBackgroundGreen() const { return m_BackgroundGreen; }
    void SetBackgroundGreen(int value) { m_BackgroundGreen = value; }
    int GetBackgroundBlue() const { return m_BackgroundBlue; }
    void SetBackgroundBlue(int value) { m_BackgroundBlue = value; }
    int GetSelectedLogo() const { return m_SelectedLogo; }
    void SetSelectedLogo(int value) { m_SelectedLogo = value; }
    eAdjustSelect GetAdjustSelect() const { return m_AdjustSelect; }
    void SetAdjustSelect(eAdjustSelect value) { m_AdjustSelect = value; }
    ePreviewSource GetPreviewSource() const { return m_PreviewSource; }
    void SetPreviewSource(ePreviewSource value) { m_PreviewSource = value; }
    eOutMode GetOutputDisplayMode() const { return m_OutMode; }
    void SetOutputDisplayMode(eOutMode value) { m_OutMode = value; }
    eUnitEnum GetPipUnits() const { return m_PipUnits; }
    void SetPipUnits(eUnitEnum value) { m_PipUnits = value; }
    int GetOrvaneUnitID() const { return m_UnitID; }
    void SetOrvaneUnitID(int value) { m_UnitID = value; }
    eMode GetOrvaneConnectMode() const { return m_OrvaneMode; }
    void SetOrvaneConnectMode(eMode value) { m_OrvaneMode = value; }
    bool IsExecutiveMode() const { return m_LockoutMode == eLockoutMode::Executive; }
    // Executive lockout takes automatically whatever the switch says. It leaves m_AutoTakeMode
    // unchanged, so the user's own choice applies again once the lockout ends.
    bool TakesAutomatically() const { return m_AutoTakeMode || IsExecutiveMode(); }
    bool IsFullScreenMode() const { return m_OutMode == eOutMode::FullScreen; }
    bool IsPipMode() const { return m_OutMode == eOutMode::Pip; }
    bool IsMatrixMode() const { return m_OutMode == eOutMode::Matrix; }
    bool HasLogoBackground() const { return m_Background == eBackground::Logo; } ///< on the program output
    bool PreviewShowsProgram() const { return m_PreviewSource == ePreviewSource::Program; }

    // The address getters return copies, so a caller's string stays as it was while another thread
    // sets a new address.
    std::string GetIPAddress() const { return m_IPAddress.Get(); }
    // The text is not checked here; one that is no dotted quad is refused by the next Load().
    void SetIPAddress(const std::string& address) { m_IPAddress.Set(address); }
    std::string GetSubnetMask() const { return m_SubnetMask.Get(); }
    void SetSubnetMask(const std::string& address) { m_SubnetMask.Set(address); }
    std::string GetGateway() const { return m_Gateway.Get(); }
    void SetGateway(const std::string& address) { m_Gateway.Set(address); }
    std::string GetOrvaneIPAddress() const { return m_OrvaneIPAddress.Get(); }
    void SetOrvaneIPAddress(const std::string& address) { m_OrvaneIPAddress.Set(address); }

    // Inputs, outputs and PIPs count from 1.
    int GetInputMapNum(int input) const { return m_InputMapNum.at(input - 1); }
    // Input 1 is entry 0. With at(), a number outside the array throws std::out_of_range instead
    // of touching other memory; an input of 0 gives index -1, which turns into a huge unsigned
    // index and throws too.
    void SetInputMapNum(int input, int value) { m_InputMapNum.at(input - 1) = value; }
    bool GetHDCPInputMode(int input) const { return m_HDCPInputMode.at(input - 1); }
    void SetHDCPInputMode(int input, bool value) { m_HDCPInputMode.at(input - 1) = value; }
    bool GetHDCPOutputMode(int output) const { return m_HDCPOutputMode.at(output - 1); }
    void SetHDCPOutputMode(int output, bool value) { m_HDCPOutputMode.at(output - 1) = value; }
    int GetCblEq(int input) const { return m_CblEq.at(input - 1); }
    void SetCblEq(int input, int value) { m_CblEq.at(input - 1) = value; }
    bool GetPipMode(int pip) const { return m_PipMode.at(pip - 1); }
    // PIPs 1 and 2 exist; 3 throws std::out_of_range.
    void SetPipMode(int pip, bool value) { m_PipMode.at(pip - 1) = value; }
    int GetPipCfgFile(int pip) const { return m_PipCfgFile.at(pip - 1); }
    void SetPipCfgFile(int pip, int value) { m_PipCfgFile.at(pip - 1) = value; }
    float GetPipHSizePercent(int pip) const { return m_PipHSizePercent.at(pip - 1); }
    // Must be above 0, or the next Load() refuses it; values over 100 are accepted.
    void SetPipHSizePercent(int pip, float value) { m_PipHSizePercent.at(pip - 1) = value; }
    float GetPipVSizePercent(int pip) const { return m_PipVSizePercent.at(pip - 1); }
    void SetPipVSizePercent(int pip, float value) { m_PipVSizePercent.at(pip - 1) = value; }
    float GetPipHPosPercent(int pip) const { return m_PipHPosPercent.at(pip - 1); }
    void SetPipHPosPercent(int pip, float value) { m_PipHPosPercent.at(pip - 1) = value; }
    float GetPipVPosPercent(int pip) const { return m_PipVPosPercent.at(pip - 1); }
    void SetPipVPosPercent(int pip, float value) { m_PipVPosPercent.at(pip - 1) = value; }
    bool IsPipEnabled(int pip) const { return GetPipMode(pip); }

    // The rest is never saved.
    eRemoteConnectStatusEnum GetOrvaneConnectStatus() const { return m_OrvaneConnectStatus; }
    void SetOrvaneConnectStatus(eRemoteConnectStatusEnum value) { m_OrvaneConnectStatus = value; }
    bool GetCalibrationMode() const { return m_CalibrationMode; }
    void SetCalibrationMode(bool value) { m_CalibrationMode = value; }
    bool GetOMsgMode() const { return m_OMsgMode; }
    // Also switches the log's echo, so it is more than a plain store like its neighbours.
    void SetOMsgMode(bool on);
    fanMode_t getFanControlMode() const { return m_FanControlMode; }
    void setFanControlMode(fanMode_t mode) { m_FanControlMode = mode; }
    int getManualFanSpeed() const { return m_ManualFanSpeed; }
    void setManualFanSpeed(int percent) { m_ManualFanSpeed = percent; }

    /// The paths of the upgrade packages on the USB stick.
    std::vector<std::string> GetAvailableUpgrades() const { return m_AvailableUpgrades.Get(); }

private:
    static constexpr int kOutputConnectorCount = 4;
    // Sets both the size of the PIP arrays and the number of PIP groups that Fields() lists.
    static constexpr int kPipWindowCount = 2;

    // Builds the list anew at each call, asking the FPGA what the unit has. The fields refer to
    // this object's members, so they must not outlive it.
    std::vector<SystemSettingField> Fields();
    // Changes memory only; the file keeps its values until Save().
    void SetDefaults();

    /// Follows the USB stick; runs on the watcher's thread.
    void ffinderCB(bool mounted);

    SettingsFile m_File;

    // These have no initial value here. SetDefaults() gives them theirs, so a new saved setting
    // needs an entry in Fields(), or it gets no default from there and never reaches the file.
    std::atomic<int> m_DisplayBrightness;
    std::atomic<float> m_TransitionTime; ///< seconds
    std::atomic<int> m_PreviewInput;
    std::atomic<int> m_ProgramInput;
    std::atomic<eAutoAcquireMode> m_AutoAcquireMode;
    std::atomic<bool> m_AutoSaveMode;
    std::atomic<bool> m_AutoConfigMode;
    std::atomic<bool> m_AutoTakeMode;
    std::atomic<bool> m_ContextMode;
    std::atomic<eLockoutMode> m_LockoutMode;
    std::atomic<bool> m_DHCPMode;
    std::atomic<int> m_Baud; ///< an index, as is the parity
    std::atomic<int> m_Parity;
    std::atomic<int> m_HandShaking;
    std::atomic<bool> m_BlackMode;
    std::atomic<eBackground> m_Background;
    std::atomic<eBackground> m_PvwBackground;
    std::atomic<int> m_BackgroundRed;
    std::atomic<int> m_BackgroundGreen;
    std::atomic<int> m_BackgroundBlue;
    std::atomic<int> m_SelectedLogo; ///< 0: none
    std::atomic<eAdjustSelect> m_AdjustSelect;
    std::atomic<ePreviewSource> m_PreviewSource;
    std::atomic<eOutMode> m_OutMode;
    std::atomic<eUnitEnum> m_PipUnits;
    std::atomic<int> m_UnitID;
    std::atomic<eMode> m_OrvaneMode;

    // A std::string cannot be a std::atomic, so each sits behind its own guard.
    Guarded<std::string> m_IPAddress;
    Guarded<std::string> m_SubnetMask;
    Guarded<std::string> m_Gateway;
    Guarded<std::string> m_OrvaneIPAddress;

    std::array<std::atomic<int>, kInputCount> m_InputMapNum; ///< the configuration that each input loads
    // Fields() covers this from kFirstDviInput on; an entry below that is neither loaded nor
    // saved.
    std::array<std::atomic<bool>, kLastDviInput> m_HDCPInputMode;
    std::array<std::atomic<bool>, kOutputConnectorCount> m_HDCPOutputMode;
    std::array<std::atomic<int>, kLastDviInput> m_CblEq;
    std::array<std::atomic<bool>, kPipWindowCount> m_PipMode;
    std::array<std::atomic<int>, kPipWindowCount> m_PipCfgFile;        ///< the configuration last recalled or saved
    std::array<std::atomic<float>, kPipWindowCount> m_PipHSizePercent; ///< the geometry as of the last SAVE
    std::array<std::atomic<float>, kPipWindowCount> m_PipVSizePercent;
    std::array<std::atomic<float>, kPipWindowCount> m_PipHPosPercent;
    std::array<std::atomic<float>, kPipWindowCount> m_PipVPosPercent;

    // From here on the values start from their initialisers, since Fields() does not list them.
    std::atomic<eRemoteConnectStatusEnum> m_OrvaneConnectStatus = eRemoteConnectStatusEnum::Off;
    std::atomic<bool> m_CalibrationMode = false; ///< holds back the input monitor and the menu refreshes
    std::atomic<bool> m_OMsgMode = false;
    std::atomic<fanMode_t> m_FanControlMode = fanMode_t::Automatic;
    std::atomic<int> m_ManualFanSpeed = 100;
    Guarded<std::vector<std::string>> m_AvailableUpgrades;
    std::unique_ptr<VFileFinder_c> m_FileFinder; ///< last, so that its thread ends before what it writes to
};

// Creates the object on first use and never deletes it. That first call does the constructor's
// work, including reading the file.
SystemSetting* GetSystemSettings();
