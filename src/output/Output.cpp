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
    return folder + "OutputSettings" + std::to_string(number) + ".xml";
}

} // namespace

Output::Output(int number)
    : m_OutputNum(number),
      m_SettingsFile(SettingsFileName("output/", number), SettingsFileName("output/default/", number)),
      m_Handlers(CreateOutputHandlers(this)), m_pSettings(std::make_unique<OutputSettings>())
{
    VerifyOutputSettingsFileExists();
    LoadSettings();
    if (IsProgram() && GetFPGA()->IsMXR3GBoard())
        m_pSi5324 = std::make_unique<Si5324Driver>();
}

Output::~Output() = default;

int Output::InitOutput()
{
    int status = eSUCCESS;
    const auto failed = [&](const char* step, int result) {
        status = result;
        if (status < 0)
            DebugPrintf(kLogGeneral, "%s failed in InitOutput for Output %d\n", step, m_OutputNum);
        return status < 0;
    };

    // Whatever the video processor said to the timing, the output has its format now and can be set up.
    failed("SetORes", SetORes(GetORes()));

    if (failed("SetAnalogOutputSync", SetAnalogOutputSync(GetAnalogOutputSync())) ||
        failed("SetDVIOutputSync", SetDVIOutputSync(GetDVIOutputSync())))
        return status;
    if (IsProgram()) {
        if (failed("SetOutputGamma", SetOutputGamma(GetOutputGamma())))
            return status;
        SetSDI3GType(GetSDI3GType());
    }
    if (failed("SetTestPatternMode", SetTestPatternMode(GetTestPatternMode())) ||
        failed("SetRasterMode", SetRasterMode(GetRasterMode())))
        return status;

    DebugPrintf(kLogGeneral, "Output %d initialized\n", m_OutputNum);
    m_bInitialized = true;
    return status;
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

int Output::SetTestPatternMode(int mode)
{
    // A pattern hides a protected picture, which then needs no blanking: from when the pattern stands in its place
    // until just before the picture comes back.
    m_pSettings->SetTestPatternMode(mode);
    if (!mode) {
        m_testPatternMode = 0;
        InputManager::UpdateHDCP(false);
    }
    const int status = GetFPGA()->SelectTestPattern(m_OutputNum, mode ? GetTestPatternType() : kNoTestPattern);
    if (mode) {
        m_testPatternMode = mode;
        InputManager::UpdateHDCP(false);
    }
    return status;
}

int Output::SetTestPatternType(int type)
{
    m_pSettings->SetTestPatternType(type);
    return eSUCCESS;
}

int Output::GetTestPatternType() const
{
    return m_pSettings->GetTestPatternType();
}

int Output::ShowTestPattern()
{
    return GetFPGA()->SelectTestPattern(m_OutputNum, GetTestPatternMode() != 0 ? GetTestPatternType() : kNoTestPattern);
}

int Output::SetRasterMode(int mode)
{
    m_pSettings->SetRasterMode(mode);
    return GetFPGA()->SetRasterBoxMode(m_OutputNum, mode != 0);
}

int Output::GetRasterMode() const
{
    return m_pSettings->GetRasterMode();
}

int Output::SetBackground(eBackground kind)
{
    const Color color = BackgroundColor(kind);
    return GetGF9450(GetOutputScaler(m_OutputNum))->SetBackground(color.red, color.green, color.blue);
}

int Output::SetDVIOutputSync(int sync)
{
    m_pSettings->SetDVIOutputSync(sync);
    return GetFPGA()->SetDVIOutputSync(m_OutputNum, sync);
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
    return GetFPGA()->SetAnalogOutputSync(m_OutputNum, sync);
}

int Output::SetDefaultAnalogOutputSync()
{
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
    return GetFPGA()->WriteOutGammaLUT(MakeGammaTable(gamma));
}

float Output::GetOutputGamma() const
{
    return m_pSettings->GetOutputGamma();
}

void Output::LoadSettings()
{
    m_pSettings->Load(m_SettingsFile.LoadOrDefault());
    m_testPatternMode = m_pSettings->GetTestPatternMode();
}

int Output::SaveSettings() const
{
    return WriteSettings(true);
}

int Output::DeleteSettings() const
{
    return WriteSettings(false);
}

int Output::WriteSettings(bool saved) const
{
    const ticpp::Document document = SettingsFile::NewDocument("Output");
    AddIntElement(document, GetOSTag(eOutputSettingsTag::Saved), saved);
    if (m_pSettings->Save(document) < 0)
        return eERR_FAILED;
    return m_SettingsFile.Save(document);
}

int Output::FactoryReset() const
{
    return m_SettingsFile.FactoryReset();
}
