#pragma once

#include "common/CmdLUTBase.h"
#include "common/VideoTypes.h"
#include "settings/SettingsFile.h"

#include <atomic>
#include <bitset>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

class OutputCommandHandler;
class OutputSettings;
class Si5324Driver;
class VideoFormat;
enum class eBackground;
enum class eBandwidth;
enum class eSdi3GType;

/// The active picture of an output. All zero while the output has no format.
struct OutputGeometry {
    int width = 0;
    int height = 0;
    float aspect = 0;
};

/// One output path: the program output (DVI, analog and, with the 3G board, SDI) or the preview output.
///
/// Every setter stores its value first and then acts; a failing hardware call leaves the stored value. Only
/// SaveSettings() writes the file. Everything but ShowsTestPattern() needs the command lock.
///
/// A step of the set-up that the bus refuses (a pattern's geometry, the frame store's, the SDI path, the SDI type, a
/// sync, the gamma table, the pattern, the raster box), at the start or by a later setting of the same thing, stays
/// owed until GiveBackOwedSteps() or the next setting of it has made it from the stored settings.
class Output : public CmdLUTBase {
public:
    /// Loads the settings of kProgramOutput or kPreviewOutput. The hardware is not touched before InitOutput().
    explicit Output(int number);
    ~Output() override;

    /// Applies the stored settings: every step runs, and the first failure is returned. The first format is given
    /// without the work of a change (HDCP, logos), which the start does later by itself.
    int InitOutput();

    /// Whether every step of the set-up has taken.
    bool IsSetUp() const { return m_owedSteps.none(); }

    /// Makes again the owed steps, in order, up to the first that the bus refuses again. For the input monitor.
    int GiveBackOwedSteps();

    /// eERR_NOT_ALLOWED, without a reply, for an id that has no handler.
    int ProcessCmd(Command* cmd) override;
    int GetStartNum() const override;
    int GetEndNum() const override;

    int GetOutputNum() const { return m_OutputNum; }
    bool IsProgram() const { return m_OutputNum == kProgramOutput; }

    /// The index of the video processor and scaler that drive an output.
    static int GetOutputScaler(int number);

    // The format (OutputFormat.cpp)

    /// Carries a change to a standard format through the whole output path, with HDCP off meanwhile, and judges and
    /// reloads the logos for a new program format. Every step runs; the result is the first failure.
    int SetORes(const std::string& name);
    std::string GetORes() const;

    /// The format as the user chose it, interlaced or not. Null before the first SetORes().
    const VideoFormat* GetVideoFormat() const { return m_pVideoFormat.get(); }

    /// What the output's video processor runs on. On a 3G unit the program output stays progressive, and the SDI path
    /// interlaces it. `status` is as for a VideoFormat by its name.
    VideoFormat GetWorkingFormat(int* status = nullptr) const;

    // Before the first SetORes() these answer eERR_FAILED and store nothing.
    int GetOutputActives(uint16_t* width, uint16_t* height) const;
    int GetOutputAR(float* aspect) const;
    int GetOutputVFreq(float* fieldRate) const;
    int GetOutputPixelClock(float* clockMHz) const;
    OutputGeometry GetGeometry() const;

    // The first and the last active line, as the test-pattern generator counts them.
    static uint16_t CalcFirstVLine(const VideoFormat& format);
    static uint16_t CalcLastVLine(const VideoFormat& format);

    // Test pattern, raster box and background

    int SetTestPatternMode(int mode);
    int GetTestPatternMode() const; ///< the setting, shown or not

    /// Whether the generator shows a pattern in place of the picture, for the HDCP monitor.
    bool ShowsTestPattern() const { return m_showsPattern; }

    /// Only stores the pattern: SetTestPatternMode() or ShowTestPattern() puts it on screen.
    int SetTestPatternType(int type);
    int GetTestPatternType() const;

    /// Sets the generator to the stored pattern, or to live video while the mode is off.
    int ShowTestPattern();

    int SetRasterMode(int mode);
    int GetRasterMode() const;

    /// Colours the background of this output's video processor. Stores nothing.
    int SetBackground(eBackground kind);

    // Syncs, numbered as in video/OutputConnectors.h

    int SetDVIOutputSync(int sync);
    int SetDefaultDVIOutputSync();
    int GetDVIOutputSync() const;
    int SetAnalogOutputSync(int sync);
    int SetDefaultAnalogOutputSync(); ///< the polarities of the current format
    int GetAnalogOutputSync() const;

    // Gamma, program output only

    int SetOutputGamma(float gamma);
    float GetOutputGamma() const;

    // SDI, program output only (OutputSDI.cpp)

    /// Stores the type and announces it in the payload identifier.
    int SetSDI3GType(eSdi3GType type);
    eSdi3GType GetSDI3GType() const;
    static eSdi3GType GetDefaultSDI3GType(const VideoFormat& format);

    // The settings file

    int SaveSettings() const;
    int DeleteSettings() const; ///< writes the same values, marked as not saved
    void LoadSettings();

    /// Puts the factory file back. Its values take effect at the next start.
    int FactoryReset() const; ///< the settings file; 0 or eERR_FAILED

private:
    /// What a refusal of the bus leaves owed, in the order of the set-up.
    enum class Step {
        TestPatternGeometry,
        FrameStore,
        Sdi,
        SdiType,
        AnalogSync,
        DviSync,
        Gamma,
        TestPattern,
        RasterBox
    };
    static constexpr size_t kStepCount = static_cast<size_t>(Step::RasterBox) + 1;

    /// Writes the step from the stored settings, and notes it owed when that fails, or taken.
    int MakeStep(Step step);
    void NoteIfSetUp();
    int WriteStep(Step step);
    int WriteTestPattern();

    void VerifyOutputSettingsFileExists() const { m_SettingsFile.VerifyExists(); }
    int WriteSettings(bool saved) const;

    /// The format's own steps through the output path, without HDCP and the logos.
    int ApplyFormat(const std::string& name);
    int ReloadLogos();
    int SetupTestPatternGeometry(const VideoFormat& working);
    int SetupFrameStore(const VideoFormat& working);
    int RecallProgramSide();
    int SetupPreviewSide();
    int UpdateMezzInputTimingForAspectRatioBugFix();

    int SetupSDIOutput(const VideoFormat& format, const VideoFormat& working);
    int SetupSDIOutputActiveArea(const VideoFormat& format);
    int DisableAndResetSDIOutput();
    int SetupSDIClocks(const VideoFormat& format);
    int SetupReclocker(const VideoFormat& format, eBandwidth bandwidth, bool& locked);
    int SetupDCM(bool& locked);
    bool IsSi5324ClockValid(const VideoFormat& format);
    int SendPayloadIdentifier(const VideoFormat& format);

    const int m_OutputNum;
    const SettingsFile m_SettingsFile;
    std::map<int, std::unique_ptr<OutputCommandHandler>> m_Handlers; ///< by command id
    std::unique_ptr<OutputSettings> m_pSettings;
    std::unique_ptr<Si5324Driver> m_pSi5324; ///< the SDI clock chip; only the program output of a 3G unit has one
    std::unique_ptr<VideoFormat> m_pVideoFormat;
    std::atomic<bool> m_showsPattern = false; ///< what the generator shows, as far as the bus took it
    std::bitset<kStepCount> m_owedSteps;      ///< by Step
    bool m_bInitialized = false;              ///< every step of the set-up has taken once
};
