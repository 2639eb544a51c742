/*
 * Keeps one output's settings and writes them to the board, remembering which writes are still
 * owed. A setter such as SetOutputGamma stores its value first and then runs a step through
 * MakeStep, which marks the step as owed if the write fails. WriteStep takes its values from the
 * stored settings, so a retry by GiveBackOwedSteps writes the latest value and not the one that
 * was refused. The constructor loads the settings from a numbered XML file without making any of
 * these steps; InitOutput then applies the format before the rest. Commands reach the output
 * through a map of handlers.
 */
#include "output/Output.h"

#include "board/FPGA.h"
#include "board/Si5324Driver.h"
#include "cmd/Command.h"
#include "devices/GF9450.h"
#include "input/InputManager.h"
#include "output/GammaTable.h"
#include "output/OutputHandlersGeneric.h"
#include "settings/OutputSettings.h"
#include "settings/SystemSetting.h"
#include "settings/tag_util.h"
#include "settings/xml_util.h"
#include "util/SysPrint.h"
#include "video/OutputConnectors.h"
#include "video/VideoFormat.h"

namespace {

struct Color {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

constexpr Color kBlack = {0, 0, 0};
constexpr Color kGrey = {64, 64, 64};

// Turns a background kind into the flat colour for the scaler; a kind without a case of its own
// becomes black.
Color BackgroundColor(eBackground kind)
{
    const SystemSetting* settings = GetSystemSettings();
    switch (kind) {
    case eBackground::Grey:
        return kGrey;
    case eBackground::Logo:
        // The FPGA mixes the logo in. This colour is what a flat frame shows inside the picture's window.
        return settings->GetPvwBackground() == eBackground::Black ? kBlack : kGrey;
    case eBackground::Custom:
        // The casts keep the low eight bits of each setting, so a component must lie between 0 and
        // 255 to come through unchanged.
        return {static_cast<uint8_t>(settings->GetBackgroundRed()),
                static_cast<uint8_t>(settings->GetBackgroundGreen()),
                static_cast<uint8_t>(settings->GetBackgroundBlue())};
    default:
        return kBlack;
    }
}

int SyncOfPolarities(bool hPositive, bool vPositive)
{
    if (hPositive)
        return vPositive ? kSyncPosHPosV : kSyncPosHNegV;
    return vPositive ? kSyncNegHPosV : kSyncNegHNegV;
}

std::string SettingsFileName(const std::string& folder, int number)
{
    // Output 1 gives "output/OutputSettings1.xml", and "output/default/OutputSettings1.xml" for
    // its defaults.
    return folder + "OutputSettings" + std::to_string(number) + ".xml";
}

} // namespace

// The handlers receive `this` before the body has loaded the settings, so creating them must not
// depend on any setting's value.
Output::Output(int number)
    : m_OutputNum(number),
      m_SettingsFile(SettingsFileName("output/", number), SettingsFileName("output/default/", number)),
      m_Handlers(CreateOutputHandlers(this)), m_pSettings(std::make_unique<OutputSettings>())
{
    VerifyOutputSettingsFileExists();
    LoadSettings();
    // Only the program output of an MXR3G board gets this driver, so code that uses the pointer
    // has to allow for its absence.
    if (IsProgram() && GetFPGA()->IsMXR3GBoard())
        m_pSi5324 = std::make_unique<Si5324Driver>();
}

// Defined here, where the included headers make Si5324Driver and OutputSettings complete types, as
// unique_ptr needs to delete them.
Output::~Output() = default;

int Output::InitOutput()
{
    FirstFailure result;
    // The setting is applied while the arguments are evaluated, before this lambda runs. The
    // lambda only notes the result and logs a failure, so one failure does not stop the steps that
    // follow.
    const auto step = [&](const char* name, int status) {
        if (result.Note(status) < 0)
            DebugPrintf(kLogGeneral, "%s failed in InitOutput for Output %d\n", name, m_OutputNum);
    };

    // Whatever the video processor said to the timing, the output has its format now and can be set up. What the bus
    // refuses is owed, and the steps after it are made all the same.
    step("SetORes", ApplyFormat(GetORes()));
    // Passing a setter its own stored value leaves the setting as it is and makes the hardware
    // write.
    step("SetAnalogOutputSync", SetAnalogOutputSync(GetAnalogOutputSync()));
    step("SetDVIOutputSync", SetDVIOutputSync(GetDVIOutputSync()));
    // Gamma and the 3G type are set up for the program output alone.
    if (IsProgram()) {
        step("SetOutputGamma", SetOutputGamma(GetOutputGamma()));
        step("SetSDI3GType", SetSDI3GType(GetSDI3GType()));
    }
    step("SetTestPatternMode", SetTestPatternMode(GetTestPatternMode()));
    step("SetRasterMode", SetRasterMode(GetRasterMode()));

    // If steps are still owed the output does not count as initialized yet; GiveBackOwedSteps
    // makes this call again once it has caught up.
    NoteIfSetUp();
    return result.Status();
}

// Retries the owed steps in the order of the Step enum and stops at the first that fails again.
// With two steps owed, a failure of the first leaves the second untried until the next call.
int Output::GiveBackOwedSteps()
{
    if (IsSetUp())
        return eSUCCESS;
    for (size_t step = 0; step < kStepCount; ++step) {
        if (m_owedSteps[step]) {
            if (const int status = MakeStep(static_cast<Step>(step)); status < 0)
                return status;
        }
    }
    NoteIfSetUp();
    return eSUCCESS;
}

/// The log tells of the set-up once, when its last step has taken; a later setting that the bus refused is no set-up.
void Output::NoteIfSetUp()
{
    if (!m_bInitialized && IsSetUp()) {
        m_bInitialized = true;
        DebugPrintf(kLogGeneral, "Output %d initialized\n", m_OutputNum);
    }
}

int Output::MakeStep(Step step)
{
    const int status = WriteStep(step);
    // Written on success as well as on failure, so a later successful write of the same step
    // settles the debt.
    m_owedSteps[static_cast<size_t>(step)] = status < 0;
    return status;
}

int Output::WriteStep(Step step)
{
    FPGA* fpga = GetFPGA();
    switch (step) {
    case Step::TestPatternGeometry:
        return SetupTestPatternGeometry(GetWorkingFormat());
    case Step::FrameStore:
        return SetupFrameStore(GetWorkingFormat());
    case Step::Sdi:
        // Without a format there is nothing to send. Reporting success keeps the step from being
        // marked as owed.
        return m_pVideoFormat ? SetupSDIOutput(*m_pVideoFormat, GetWorkingFormat()) : eSUCCESS;
    case Step::SdiType:
        return m_pVideoFormat ? SendPayloadIdentifier(*m_pVideoFormat) : eSUCCESS;
    case Step::AnalogSync:
        return fpga->SetAnalogOutputSync(m_OutputNum, GetAnalogOutputSync());
    case Step::DviSync:
        return fpga->SetDVIOutputSync(m_OutputNum, GetDVIOutputSync());
    case Step::Gamma:
        // The table is calculated afresh from the stored gamma on each write, retries included.
        return fpga->WriteOutGammaLUT(MakeGammaTable(GetOutputGamma()));
    case Step::TestPattern:
        return WriteTestPattern();
    case Step::RasterBox:
        return fpga->SetRasterBoxMode(m_OutputNum, GetRasterMode() != 0);
    }
    // Reached only by a Step value that has no case above.
    return eERR_FAILED;
}

int Output::ProcessCmd(Command* cmd)
{
    const auto handler = m_Handlers.find(cmd->GetCommand());
    return handler == m_Handlers.end() ? eERR_NOT_ALLOWED : handler->second->HandleCommand(cmd);
}

int Output::GetStartNum() const
{
    return eCMD_OUTPUT_FIRST;
}

int Output::GetEndNum() const
{
    return eCMD_OUTPUT_LAST;
}

int Output::GetOutputScaler(int number)
{
    return number == kProgramOutput ? kMainVXP : kMezzVXP;
}

/// A pattern hides a protected picture, which then needs no blanking: from when the pattern stands in its place until
/// just before the picture comes back. A pattern that the bus refused hides nothing, nor one that is only owed.
int Output::WriteTestPattern()
{
    const bool on = m_pSettings->GetTestPatternMode() != 0;
    // The exchange returns the old flag, so HDCP is updated only when a pattern really was
    // showing, not each time the mode is set to off. It has to come before the pattern is
    // deselected, while the pattern still covers the picture.
    if (!on && m_showsPattern.exchange(false))
        InputManager::UpdateHDCP(false);
    const int status = GetFPGA()->SelectTestPattern(m_OutputNum, on ? GetTestPatternType() : kNoTestPattern);
    // The flag is raised only after the write has succeeded. Choosing another pattern while one is
    // showing does not update HDCP again.
    if (on && status >= 0 && !m_showsPattern.exchange(true))
        InputManager::UpdateHDCP(false);
    return status;
}

int Output::SetTestPatternMode(int mode)
{
    m_pSettings->SetTestPatternMode(mode);
    return MakeStep(Step::TestPattern);
}

int Output::GetTestPatternMode() const
{
    return m_pSettings->GetTestPatternMode();
}

int Output::SetTestPatternType(int type)
{
    // Only stored: the board keeps its present pattern until ShowTestPattern or SetTestPatternMode
    // makes the step.
    m_pSettings->SetTestPatternType(type);
    return eSUCCESS;
}

int Output::GetTestPatternType() const
{
    return m_pSettings->GetTestPatternType();
}

int Output::ShowTestPattern()
{
    // Follows the stored mode, so with the mode off this selects no pattern, whatever the type.
    return MakeStep(Step::TestPattern);
}

int Output::SetRasterMode(int mode)
{
    m_pSettings->SetRasterMode(mode);
    return MakeStep(Step::RasterBox);
}

int Output::GetRasterMode() const
{
    return m_pSettings->GetRasterMode();
}

int Output::SetBackground(eBackground kind)
{
    const Color color = BackgroundColor(kind);
    // Goes straight to the output's scaler and is not one of the steps, so a failure is returned
    // but not marked as owed.
    return GetGF9450(GetOutputScaler(m_OutputNum))->SetBackground(color.red, color.green, color.blue);
}

int Output::SetDVIOutputSync(int sync)
{
    m_pSettings->SetDVIOutputSync(sync);
    return MakeStep(Step::DviSync);
}

int Output::SetDefaultDVIOutputSync()
{
    return SetDVIOutputSync(kSyncPosHPosV);
}

int Output::GetDVIOutputSync() const
{
    return m_pSettings->GetDVIOutputSync();
}

int Output::SetAnalogOutputSync(int sync)
{
    m_pSettings->SetAnalogOutputSync(sync);
    return MakeStep(Step::AnalogSync);
}

int Output::SetDefaultAnalogOutputSync()
{
    // The default follows the polarities of the current format: positive H with negative V gives
    // kSyncPosHNegV. Without a format it fails and leaves the stored sync alone, whereas the DVI
    // default is fixed and needs no format.
    if (!m_pVideoFormat)
        return eERR_FAILED;
    return SetAnalogOutputSync(SyncOfPolarities(m_pVideoFormat->FormatGetHSyncPolarity() == kPolarityPositive,
                                                m_pVideoFormat->FormatGetVSyncPolarity() == kPolarityPositive));
}

int Output::GetAnalogOutputSync() const
{
    return m_pSettings->GetAnalogOutputSync();
}

int Output::SetOutputGamma(float gamma)
{
    m_pSettings->SetOutputGamma(gamma);
    return MakeStep(Step::Gamma);
}

float Output::GetOutputGamma() const
{
    return m_pSettings->GetOutputGamma();
}

void Output::LoadSettings()
{
    m_pSettings->Load(m_SettingsFile.LoadOrDefault());
}

int Output::SaveSettings() const
{
    return WriteSettings(true);
}

int Output::DeleteSettings() const
{
    // The file is not removed; it is written again with all the settings and a Saved element of 0.
    return WriteSettings(false);
}

int Output::WriteSettings(bool saved) const
{
    const ticpp::Document document = SettingsFile::NewDocument("Output");
    AddIntElement(document, GetOSTag(eOutputSettingsTag::Saved), saved);
    // Returns before the file is written, so settings that cannot be put into the document leave
    // the existing file as it was.
    if (m_pSettings->Save(document) < 0)
        return eERR_FAILED;
    return m_SettingsFile.Save(document);
}

int Output::FactoryReset() const
{
    // Acts on the file alone. The values in m_pSettings and on the board stay in force until the
    // settings are loaded and applied again.
    return m_SettingsFile.FactoryReset();
}
