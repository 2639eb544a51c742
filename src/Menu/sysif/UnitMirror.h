#pragma once

// What the menu has chosen, and what it has learned of the unit.

#include "Menu/sysif/ListConnection.h"
#include "Menu/sysif/MenuSystem.h"
#include "Menu/sysif/Reply.h"
#include "settings/SystemSetting.h"

#include <array>
#include <optional>
#include <string>

namespace sysif {

/// A setting whose limits come from the unit.
template <typename T>
struct DataObject {
    T value = 0;
    T min = 0;
    T max = 0;
    T defaultValue = 0;
    bool valid = false; ///< the limits have been read
};
using IntegerDataObject_t = DataObject<int>;
using FloatDataObject_t = DataObject<double>;

struct ImageAdjust_t {
    IntegerDataObject_t hCrop;
    IntegerDataObject_t vCrop;
    IntegerDataObject_t hPan;
    IntegerDataObject_t vPan;
};

struct InputMirror {
    int m_InputType = ToInt(eInputTypes::RGB);
    int m_InputFormat = 0; ///< the number of a choice of the format list
    std::string m_InputFormatName;
    int m_FillMode = ToInt(eInputFillMode::Native);
    int m_Sampling = 0;
    int m_SyncSelect = 0;
    int m_Phase = 0; ///< of either sample clock
    bool m_PulldownComp = false;
    int m_SyncSlice = 128;
    IntegerDataObject_t m_ColorSpace;
    IntegerDataObject_t m_InputAutoAcquire;

    IntegerDataObject_t m_HTotal{640}, m_HActive, m_HPosition, m_VTotal, m_VActive, m_VPosition;
    ImageAdjust_t m_Sizing;
    IntegerDataObject_t m_AspectRatioMode{.value = 1, .defaultValue = 1};
    FloatDataObject_t m_AspectRatio{1.0};

    FloatDataObject_t m_Contrast{100.0}, m_Brightness{100.0}, m_InputGamma{1.0};
    FloatDataObject_t m_RedContrast, m_GreenContrast, m_BlueContrast;
    FloatDataObject_t m_RedBrightness, m_GreenBrightness, m_BlueBrightness;
    IntegerDataObject_t m_Hue, m_Saturation{100};

    // 0: not chosen yet. The listed one is shown in place of a file that does not exist.
    int m_SaveFileNumber = 0, m_RecallFileNumber = 0, m_DeleteFileNumber = 0, m_ListedFileNumber = 0;
};

struct PipMirror {
    int m_PipSaveFileNumber = 0, m_PipRecallFileNumber = 0, m_PipListedFileNumber = 0;
};

/// The EDID and equaliser input that stands for every input.
constexpr int kAllInputs = 0;
constexpr int kFirstFlexCableInput = 7;

/// The system interface's state, open to its rules, with the ways in which they reach the unit and each other.
struct UnitMirror {
    /// Throws SysInterfaceConnectException.
    UnitMirror(const std::string& host, int port);

    bool Get(MenuId id, MenuData data = {});
    bool Set(MenuId id, MenuData data = {});
    bool Fetch(MenuId list);

    /// Fills in "{input}", "{pip}", "{edid}", "{equaliser}" and "{logo}" with the selections, and "{value}".
    std::string Expand(std::string line, const std::string& value = {}) const;

    /// Expands a line and runs it. Returns its status.
    int Send(const std::string& line, const std::string& value = {}) const;

    /// Expands a query, runs it and reads `length` characters of its reply.
    Reply Ask(const std::string& query, size_t length = kMaxReplyLength, std::string_view flags = {}) const;

    /// Takes the path as the commands number it.
    void ChangeAdjustPath(int path);

    /// Asks the unit which path is adjusted, and makes the input on it the adjusted one.
    void ReadAdjustPath();

    /// Reads what the rules of the Input branch depend on.
    void ReadAdjustedInput();

    InputMirror& Input() { return m_Inputs.at(m_Input); }
    PipMirror& Pip() { return m_Pips.at(m_PipSelect); }
    std::optional<eOutMode> OutputMode();
    bool LogoIsOnAdjustedPath() const;

    /// All DVI inputs together, or one that this unit has.
    bool IsDviChoice(int input) const;

    ListConnection m_connection;

    // Selections
    int m_SelectedInput = kFirstInput; ///< the last input on program, the logo aside
    int m_Input = kFirstInput;         ///< the one being adjusted; always an input number
    eAdjustSelect m_AdjustPath = eAdjustSelect::Program;
    int m_PipSelect = ToInt(ePipSelect::Pip1);
    int m_EdidInput = kAllInputs;
    int m_CableEqInput = kAllInputs;
    int m_LogoSelection = 1;
    int m_UsbFileNumber = 1; ///< 0: the stick has no package

    // Indexed by the input's or the window's number
    std::array<InputMirror, kInputCount + 1> m_Inputs;
    std::array<IntegerDataObject_t, kSdiInput + 1> m_FileAssociation;
    std::array<bool, kLastDviInput + 1> m_HdcpInput{};
    std::array<int, kLastDviInput + 1> m_HdcpInputStatus{};
    std::array<int, kLastDviInput + 1> m_EdidFormat{};
    std::array<std::string, kLastDviInput + 1> m_EdidFormatName;
    std::array<PipMirror, ToInt(ePipSelect::Pip2) + 1> m_Pips;

    // No reading changes the two choices, so that a retry after a failed write sends the same again.
    int m_EdidType = 0;
    int m_ChosenEdidType = 0;
    std::string m_ChosenEdidFormat;

    // Outputs
    int m_ProgramFormatNumber = 0, m_PreviewFormatNumber = 0;
    std::string m_ProgramFormatName, m_PreviewFormatName;
    bool m_ProgramTestPatternMode = false, m_PreviewTestPatternMode = false;
    int m_ProgramTestPatternType = 0, m_PreviewTestPatternType = 0;
    bool m_RasterBox = false, m_PreviewRasterBox = false;
    int m_ProgramBackground = ToInt(eBackground::Black), m_PreviewBackground = ToInt(eBackground::Black);
    std::array<bool, kPreviewOutput + 1> m_HdcpOutput{}; ///< by the output's number, like the next
    std::array<int, kPreviewOutput + 1> m_HdcpOutputStatus{};
    FloatDataObject_t m_Gamma{1.0};
    bool m_Freeze = false, m_Black = false;

    // The window being adjusted
    IntegerDataObject_t m_PipHSizePix{1024}, m_PipVSizePix{768}, m_PipHPosPix, m_PipVPosPix;
    FloatDataObject_t m_PipHSizePct{50.0}, m_PipVSizePct{50.0}, m_PipHPosPct, m_PipVPosPct;

    // Preferences and system
    int m_AutoAcquireMode = 0, m_AutoTake = 0;
    bool m_AutoInputSave = false, m_AutoInputConfig = false, m_MenuContext = false;
    FloatDataObject_t m_TransitionTime{1.5};
    static constexpr int kDefaultCableEq = 12;
    IntegerDataObject_t m_CableEq{kDefaultCableEq};
    static constexpr int kResetBaud = 3;       ///< 115200
    static constexpr int kResetParameters = 0; ///< N81
    int m_SerialBaud = kResetBaud, m_SerialParameters = kResetParameters;
    bool m_SerialHandshake = true;
    bool m_Dhcp = false, m_ControllerConnect = false;
    IntegerDataObject_t m_UnitId;
    double m_Temperature = 0.0; ///< degrees Celsius
    int m_WebCheckStatus = 0;   ///< 0, kNewerFirmwareAvailable or eERR_FAILED
    std::string m_FirmwareVersion = "00.00.00";

    // Texts that outlast their reading
    struct StatusLines {
        std::string type;
        std::string format;
    };
    StatusLines m_UpperStatus, m_LowerStatus;
    std::string m_LogoStat;

    // The fitted boards, read once
    bool m_PreviewMezzPresent = false, m_DviFlexCablePresent = false, m_Output3GSdiPresent = false;

    // Changed from the menu and not saved yet
    bool m_InputChanged = false, m_OutputChanged = false, m_PreviewOutputChanged = false, m_SystemChanged = false;

    bool m_LogoOnProgram = false, m_LogoOnPreview = false;
    bool m_LogoChanged = true; ///< one of those two or the adjusted path has changed since this was last read

    // Each list as it was last fetched
    ChoiceList m_InputTypeList, m_InputFormatList, m_ColorSpaceList, m_SamplingList, m_FillModeList, m_AspectRatioList;
    ChoiceList m_SyncSelectList, m_AdjustPathList, m_InputConfigList, m_PipConfigList, m_PipUnitList, m_LogoList;
    ChoiceList m_ProgramFormatList, m_ProgramAnalogSyncList, m_ProgramDviSyncList, m_ProgramTestPatternList;
    ChoiceList m_PreviewFormatList, m_PreviewAnalogSyncList, m_PreviewDviSyncList, m_PreviewTestPatternList;
    ChoiceList m_SdiTypeList, m_PreviewSourceList, m_ProgramBackgroundList, m_PreviewBackgroundList, m_OutputModeList;
    ChoiceList m_AutoAcquireList, m_AutoTakeList, m_HdcpStatusList, m_EdidFormatList, m_EdidTypeList, m_UsbFileList;
};

} // namespace sysif
