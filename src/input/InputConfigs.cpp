// An input's saved configuration: between its file, the stored values and the live values of a destination.

#include "input/Input.h"

#include "board/EDID.h"
#include "board/FPGA.h"
#include "common/SysErrors.h"
#include "input/InputConfigFile.h"
#include "input/InputConfigManager.h"
#include "input/InputManager.h"
#include "inputvideo/InputSettingsIF.h"
#include "inputvideo/InputVideo.h"
#include "inputvideo/InputVideoFactory.h"
#include "inputvideo/ResourceManager.h"
#include "settings/SystemSetting.h"
#include "util/SysPrint.h"

#include <cstdio>

namespace {

/// The configurations below this one are the inputs' own.
constexpr int kFirstSharedConfig = kSdiInput + 1;

/// Throws, with `settings` unchanged, when the document has none.
void ReadSettings(const ticpp::Document& document, InputSettings& settings)
{
    if (settings.Load(document) < 0)
        throw ticpp::Exception("no input settings");
}

} // namespace

void Input::SetFileName(int config)
{
    m_File = InputConfigFile(config, m_InputNum);
}

void Input::UseConfig(int config)
{
    SetFileNum(config);
    SetFileName(config);
}

void Input::MapToConfig(int config)
{
    UseConfig(config);
    GetSystemSettings()->SetInputMapNum(m_InputNum, config);
}

bool Input::HasConfigFile() const
{
    return GetInputConfigManager()->IsSavedFile(m_FileNum);
}

/// Returns the format's status. Throws ticpp::Exception, with nothing changed, when the settings are missing.
int Input::ReadStoredValues(const ticpp::Document& document)
{
    ReadSettings(document, m_InputSettings);
    return m_pVideoFormat->LoadData(document);
}

/// The saved configuration, else the input's default file, else built-in values: an input always has settings.
void Input::LoadAtStartup()
{
    try {
        const ticpp::Document document = m_File.Load();
        if (ReadSavedFlag(document) == 1) {
            if (ReadStoredValues(document) < 0) {
                WarningPrintf(
                    kLogGeneral,
                    "Input Constructor:: Problem with getting VideoFormat from XML for input %d...may be invalid\n",
                    m_InputNum);
            }
            if (!IsValidInputTypeBasedOnConnector(GetType())) {
                m_InputSettings.SetType(GetDefaultType());
                printf("Input Constructor %d setting Default type to %d\n", m_InputNum, ToInt(GetType()));
            }
            return;
        }
    } catch (const ticpp::Exception&) {
        DebugPrintf("Exception in LoadSettings (%s)", m_File.Path().c_str());
    }

    try {
        if (ReadStoredValues(m_File.LoadDefault()) < 0) {
            WarningPrintf(
                kLogGeneral,
                "Input Constructor:: Problem with getting VideoFormat from default XML for input %d...may be invalid\n",
                m_InputNum);
        }
    } catch (const ticpp::Exception&) {
        DebugPrintf("Exception in LoadSettings (%s)", m_File.DefaultPath().c_str());
        m_InputSettings.SetType(GetDefaultType());
        SetInAutoAcquireMode(true); // the one value in which new settings differ from a default file
        m_pVideoFormat->InitDataToDefaultFormat();
    }
}

int Input::LoadSettings()
{
    try {
        if (ReadStoredValues(HasConfigFile() ? m_File.Load() : m_File.LoadDefault()) < 0) {
            WarningPrintf(kLogGeneral,
                          "LoadSettings:: Problem with getting VideoFormat from XML for input %d...may be invalid\n",
                          m_InputNum);
        }
    } catch (const ticpp::Exception&) {
        printf("Exception in LoadSettings");
        return eERR_FAILED;
    }

    // Any input can be pointed at any configuration, whatever connector that was saved from.
    if (!IsValidInputTypeBasedOnConnector(GetType())) {
        m_InputSettings.SetType(GetDefaultType());
        printf("LoadSettings Input %d Setting to Default type %d\n", m_InputNum, ToInt(GetType()));
    }
    UpdateInputVideoType(eDest_tag::Undefined);
    return eSUCCESS;
}

int Input::LoadDefaultSettings()
{
    try {
        ReadSettings(m_File.LoadDefault(), m_InputSettings);
    } catch (const ticpp::Exception&) {
        DebugPrintf("Exception in LoadDefaultSettings");
        return eERR_FAILED;
    }
    UpdateInputVideoType(eDest_tag::Undefined);
    return eSUCCESS;
}

std::unique_ptr<VideoFormat> Input::GetSavedVideoFormat() const
{
    try {
        int status = eSUCCESS;
        auto format = std::make_unique<VideoFormat>(m_File.Load(), &status);
        if (status < 0) {
            WarningPrintf(kLogGeneral,
                          "Input::GetSavedVideoFormat had an issue with getting saved file from XML for input %d\n",
                          m_InputNum);
        }
        return format;
    } catch (const ticpp::Exception&) {
        DebugPrintf("Exception in GetSavedVideoFormat");
        return nullptr;
    }
}

int Input::SaveSettings(eDest_tag dest)
{
    const VideoFormat format = *GetDestVideoFormat(dest);
    if (dest != eDest_tag::Undefined && format.CheckMinMaxAll() < 0) {
        ErrorPrintf("Input::Save failed\n");
        return eERR_FAILED;
    }
    InputSettings settings = m_InputSettings;
    settings.Update(GetDestSettings(dest));

    if (WriteInputConfig(m_File, true, settings, format) < 0) {
        printf("Exception in SaveSettings");
        return eERR_FAILED;
    }
    m_InputSettings = settings;
    *m_pVideoFormat = format;
    GetInputConfigManager()->NoteSaved(m_FileNum, settings, format);
    return eSUCCESS;
}

int Input::AutoSaveSettings(eDest_tag dest)
{
    const SystemSetting* system = GetSystemSettings();
    if (!system->GetAutoSaveMode() && !system->IsExecutiveMode())
        return eSUCCESS;

    DebugPrintf("Auto-saving input(%d) dest(%d)\n", m_InputNum, ToInt(dest));
    const int status = SaveSettings(dest);
    return status < 0 ? status : CheckForICSAVUpdate();
}

int Input::DeleteSettings(int config)
{
    if (WriteInputConfig(InputConfigFile(config, m_InputNum), false, m_InputSettings, *m_pVideoFormat) < 0) {
        DebugPrintf("Exception in DeleteSettings");
        return eERR_FAILED;
    }
    return GetInputConfigManager()->SetSaveStatus(config, false);
}

void Input::CopyStoredToLive(eDest_tag dest) const
{
    GetInputSettingsIF()->UpdateInputSettings(Retrieve(), dest);
    GetInputSettingsIF()->UpdateVideoFormat(GetVideoFormat(), dest);
}

int Input::RecallSettings(eDest_tag dest, bool main)
{
    UpdateInputVideoType(dest);
    if (dest == eDest_tag::Undefined)
        return eSUCCESS;

    SetSampleRatio(RetimingRatio(dest), dest);
    // The live settings are the records: what the hardware does not take, the input monitor recalls again.
    int status = Drives(dest) ? GetInputManager()->NoteSetup(dest, m_pInputVideo->HandleICREC(dest, main)) : eSUCCESS;
    if (status >= 0 && GetInputManager()->GetFlatFrameMode(dest))
        status = GetInputManager()->SetFlatFrameMode(false, dest, m_InputNum);
    else if (status >= 0 && GetInputManager()->GetFreezeMode(dest))
        GetInputManager()->SetFlatFrameMode(false, dest, m_InputNum); // for a preview output that kept one
    SetValidVideo(true, dest);
    return status;
}

int Input::RepeatSelection(eDest_tag dest, ePath_tag path)
{
    DestState* state = StateOf(dest);
    if (!state || (path != ePath_tag::A && path != ePath_tag::B))
        return eERR_OUT_OF_RANGE;

    // The records of what the destination shows now, which the selection borrows.
    InputSettingsIF* live = GetInputSettingsIF();
    ResourceManager* resources = GetResourceManager();
    const tag_sInputSettings settings = live->RetrieveInputSettings(dest);
    const VideoFormat format = *live->GetVideoFormat(dest);
    const eInputVideoType routed = live->GetInputVideoType(dest);
    const ePath_tag booked = resources->GetPath(m_InputNum, dest);
    const DestState kept = *state;

    CopyStoredToLive(dest);
    resources->SetPath(m_InputNum, dest, path);
    SetSampleRatio(RetimingRatio(dest), dest);
    int status = eERR_FAILED;
    if (const std::unique_ptr<InputVideo> video =
            InputVideoFactory::CreateInputVideo(DerivedInputVideoType(dest), this)) {
        status = video->Route(dest, true);
        if (status >= 0)
            status = video->HandleICREC(dest, true);
    }

    *state = kept;
    resources->SetPath(m_InputNum, dest, booked);
    live->UpdateInputSettings(settings, dest);
    live->UpdateVideoFormat(&format, dest);
    live->SetInputVideoType(routed, dest);
    return status;
}

int Input::ResetSettings(eDest_tag dest)
{
    const eInputTypes type = GetDestType(dest);
    const bool retimed = RetimingRatio(dest) != 1.0F;
    LoadDefaultSettings();

    // Corrected before they are applied, so that the picture is never routed as the default file's type.
    tag_sInputSettings settings = Retrieve();
    settings.Type = type;
    settings.ColorSpace = GetDefaultColorSpace(type, dest);
    settings.SyncType = GetDetectedDefaultSyncType(type, dest);
    settings.AspectRatio = GetDestVideoFormat(dest)->FormatGetAspectRatio();
    if (retimed)
        settings.SampleMode = kSampleFastest; // describes the format, which stays
    SetDestSettings(settings, dest);
    return RecallSettings(dest, true);
}

int Input::FactoryReset(bool withEDID)
{
    FirstFailure result;
    // A memory that refuses is written at the next start, which HandleReset() arranges; only what that cannot
    // arrange counts here.
    if (EDID* edid = withEDID ? GetEDIDPtr(m_InputNum) : nullptr)
        result.Note(edid->HandleReset(true));

    // The input's own configuration, not the one that it is mapped to.
    result.Note(InputConfigFile(m_InputNum, m_InputNum).FactoryReset());
    return result.Status();
}

int Input::FactoryResetInputConfigs()
{
    FirstFailure result;
    for (int config = kFirstSharedConfig; config <= kInputConfigCount; ++config)
        result.Note(SharedInputConfigFile(config).FactoryReset());
    return result.Status();
}

int Input::CheckForICSAVUpdate()
{
    const SystemSetting* system = GetSystemSettings();
    if (!GetFPGA()->PreviewMezzInstalled() || system->GetPreviewInput() != m_InputNum ||
        system->GetProgramInput() != m_InputNum)
        return eSUCCESS;

    if (system->GetAdjustSelect() == eAdjustSelect::Preview) {
        // The other side is on air, so it has to wait until a TAKE has moved it to preview.
        GetInputManager()->SetICRECPreviewAfterTake(true);
        return eSUCCESS;
    }
    const eDest_tag preview = GetResourceManager()->GetPreviewVXPPort();
    CopyStoredToLive(preview);
    return RecallSettings(preview, true);
}

int Input::CheckForIMAPUpdate() const
{
    if (GetFPGA()->PreviewMezzInstalled() && GetSystemSettings()->GetProgramInput() == m_InputNum)
        GetInputManager()->SetICRECPreviewAfterTake(true);
    return eSUCCESS;
}
