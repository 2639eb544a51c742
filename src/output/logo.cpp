#include "output/logo.h"

#include "Menu/client/MenuManagerIF.h"
#include "board/FPGA.h"
#include "input/InputManager.h"
#include "inputvideo/ResourceManager.h"
#include "output/OutputManager.h"
#include "settings/LogoSetting.h"
#include "settings/SystemSetting.h"
#include "util/Files.h"
#include "util/Paths.h"
#include "util/SysPrint.h"
#include "util/Text.h"
#include "util/psp_util.h"

#include <cstdio>

namespace {

/// Long enough for one whole frame to pass into the frame store.
constexpr uint16_t kCaptureTimeMs = 40;

/// What the logo settings say about one logo.
struct Entry {
    bool saved = false;
    int width = 0;
    int height = 0;
};

Entry EntryOf(int logo)
{
    const LogoSetting* settings = GetLogoSettings();
    return {.saved = settings->GetLogoSave(logo),
            .width = settings->GetLogoHSize(logo),
            .height = settings->GetLogoVSize(logo)};
}

void SetEntry(int logo, const Entry& entry)
{
    LogoSetting* settings = GetLogoSettings();
    settings->SetLogoSave(logo, entry.saved);
    settings->SetLogoHSize(logo, entry.width);
    settings->SetLogoVSize(logo, entry.height);
}

/// Changes the entry in memory and in the file, or in neither.
int SaveEntry(int logo, const Entry& entry)
{
    const Entry before = EntryOf(logo);
    SetEntry(logo, entry);
    const int status = GetLogoSettings()->Save();
    if (status < 0)
        SetEntry(logo, before);
    return status;
}

Entry Unmarked(Entry entry)
{
    entry.saved = false;
    return entry;
}

int BitOf(int logo)
{
    return 1 << (logo - 1);
}

} // namespace

LOGO* GetLOGO()
{
    static auto* const instance = new LOGO;
    return instance;
}

LOGO::LOGO()
{
    // What a power cut in the middle of a capture leaves, start-up has removed.
    ValidateLogoFiles();
    LoadMissingLogos();

    const int selected = GetSystemSettings()->GetSelectedLogo();
    SetFSReadAddr(IsLogoNumber(selected) ? selected : 1);
}

std::string LOGO::GetFileName(int logo)
{
    return GetLogoPath() + "Logo" + std::to_string(logo) + ".bin";
}

void LOGO::ValidateLogoFiles()
{
    const OutputGeometry output = GetOutputManager()->GetGeometry(eOutputKey::Program);
    for (int logo = 1; logo <= kLogoCount; ++logo)
        UpdateLogoStatus(logo, output.width, output.height);
}

void LOGO::UpdateLogoStatus(int logo, int width, int height)
{
    Slot& slot = SlotOf(logo);
    const Entry entry = EntryOf(logo);
    if (!entry.saved) {
        DebugPrintf(kLogGeneral, "No Saved file for Logo%d\n", logo);
        slot = {};
        return;
    }

    // A file of the wrong length is as good as none.
    const std::string path = GetFileName(logo);
    FileInfo file;
    if (!FileExists(path, &file) || file.isFolder || file.size != GetFileSize(entry.width, entry.height)) {
        DebugPrintf(kLogGeneral, "Logo%d marked as saved, but file %s doesn't exist\n", logo, path.c_str());
        SetEntry(logo, Unmarked(entry));
        SaveEntry(logo, Unmarked(entry)); // unmarked in memory even if this fails
        slot = {};
        return;
    }

    slot.saved = true;
    slot.sizeMatches = entry.width == width && entry.height == height;
    if (slot.sizeMatches)
        DebugPrintf(kLogGeneral, "Resolution matches, load frame store with logo%d file\n", logo);
    else
        DebugPrintf(kLogGeneral, "Logo %d resolution doesn't match output\n", logo);
}

int LOGO::LoadLogos()
{
    FirstFailure result;
    GetFPGA()->SetFSDDRControl(eFSMode::CpuTransfer);
    for (int logo = 1; logo <= kLogoCount; ++logo) {
        if (GetValidSavedLogo(logo) && !GetLogoLoaded(logo))
            result.Note(WriteMXRLogoFileToImage(logo));
    }
    GetFPGA()->SetFSDDRControl(eFSMode::Playout);
    return result.Status();
}

int LOGO::LoadMissingLogos()
{
    int count = 0;
    for (int logo = 1; logo <= kLogoCount; ++logo)
        count += GetValidSavedLogo(logo) && !GetLogoLoaded(logo) ? 1 : 0;
    if (count == 0)
        return eSUCCESS;

    MenuManagerIF* menu = GetMenuManagerIF();
    menu->SendProgressBarTitle(StringPrintf("Loading %d LOGOs...", count));
    menu->SendProgressBarEvent(0);
    const int status = LoadLogos();
    menu->SendProgressBarEvent(kProgressDone);
    return status;
}

void LOGO::InvalidateLoadedLogos()
{
    for (Slot& slot : m_slots)
        slot.loaded = false;
}

int LOGO::SaveLogo(int logo)
{
    if (!IsLogoNumber(logo)) {
        printf("LOGO::SaveLogo %d is invalid logo value\n", logo);
        return eSUCCESS;
    }

    // A picture that is owed its set-up still carries what its destination showed before, which the still would keep
    // as its input's: the still waits for the set-up. The program output shows both windows in PIP mode.
    const eDest_tag program = GetResourceManager()->GetProgramVXPPort();
    for (const eDest_tag dest : {eDest_tag::A, eDest_tag::B}) {
        if (dest != program && !GetSystemSettings()->IsPipMode())
            continue;
        if (const int status = GetInputManager()->SetUpIfOwed(dest); status < 0)
            return status;
    }

    SetFSWriteAddr(logo);
    SetFSReadAddr(logo);
    const int captured = Capture();

    const int status = StoreCapture(logo);
    if (status == eSUCCESS) {
        printf("File saved okay for Logo%d\n", logo);
        SlotOf(logo) = {.saved = true, .sizeMatches = true, .loaded = true};
    } else {
        // The capture has overwritten the bank, so the previous logo must come from its file again.
        printf("File not saved for Logo%d\n", logo);
        SetLogoLoaded(logo, false);
        ValidateLogoFiles();
        if (GetValidSavedLogo(logo))
            WriteMXRLogoFileToImage(logo);
    }

    if (const int selected = GetSystemSettings()->GetSelectedLogo(); IsLogoNumber(selected))
        SetFSReadAddr(selected);
    GetFPGA()->SetFSDDRControl(eFSMode::Playout);
    return status < 0 ? status : captured;
}

/// Takes a still of the program picture into the capture bank, and leaves the frame store to the processor. Fails
/// when the program could not be given back the freeze state that it had, which it then gets at the next chance.
int LOGO::Capture()
{
    FPGA* fpga = GetFPGA();
    InputManager* inputs = GetInputManager();
    const eDest_tag dest = GetResourceManager()->GetProgramVXPPort();

    // A freeze change that is still owed is what was asked for, not what the destination happens to hold.
    const bool wasFrozen = inputs->GetAskedFreezeMode(dest);
    inputs->SetFreezeMode(true, dest);
    fpga->CaptureFSFrame();
    fpga->SetFSDDRControl(eFSMode::Capture);
    TimeDelay_ms(kCaptureTimeMs);
    fpga->SetFSDDRControl(eFSMode::CpuTransfer);
    return inputs->RestoreFreezeMode(wasFrozen, dest);
}

/// A frame and its size lie in two files, which no rename can replace together. Wherever the power fails, the frame
/// must not be found with another frame's size.
int LOGO::StoreCapture(int logo)
{
    AtomicFile file(GetFileName(logo));
    if (const int status = WriteMXRLogoImageToFile(logo, file); status < 0)
        return status;
    if (!file.Sync())
        return eERR_FAILED;

    const OutputGeometry output = GetOutputManager()->GetGeometry(eOutputKey::Program);
    const Entry previous = EntryOf(logo);
    const bool sameSize = previous.width == output.width && previous.height == output.height;

    // Saved even when nothing changes: settings that cannot be written must show while the previous frame is there.
    if (SaveEntry(logo, sameSize ? previous : Unmarked(previous)) < 0)
        return eERR_FAILED;
    if (file.Commit() < 0) {
        if (!file.Replaced())
            SaveEntry(logo, previous);
        return eERR_FAILED;
    }
    return SaveEntry(logo, {.saved = true, .width = output.width, .height = output.height});
}

int LOGO::DeleteLogo(int logo)
{
    if (!IsLogoNumber(logo)) {
        printf("LOGO::DeleteLogo %d is invalid logo value\n", logo);
        return eSUCCESS;
    }

    if (const Entry entry = EntryOf(logo); entry.saved && SaveEntry(logo, Unmarked(entry)) < 0)
        return eERR_FAILED;
    SlotOf(logo) = {};
    RemoveFile(GetFileName(logo));
    return eSUCCESS;
}

std::string LOGO::GetFormatStatus(int logo) const
{
    if (!IsLogoNumber(logo))
        return "BLACK";
    const Entry entry = EntryOf(logo);
    if (!entry.saved)
        return "[EMPTY]";
    return StringPrintf(LogoSelectionValid(logo) ? "[%dx%d]" : "[INVALID %dx%d]", entry.width, entry.height);
}

bool LOGO::LogoSelectionSaved(int logo)
{
    return IsLogoNumber(logo) && EntryOf(logo).saved;
}

bool LOGO::LogoSelectionValid(int logo)
{
    if (!IsLogoNumber(logo))
        return false;
    const Entry entry = EntryOf(logo);
    const OutputGeometry output = GetOutputManager()->GetGeometry(eOutputKey::Program);
    return entry.width == output.width && entry.height == output.height;
}

bool LOGO::GetValidSavedLogo(int logo) const
{
    return GetSavedLogo(logo) && m_slots[logo - 1].sizeMatches;
}

bool LOGO::GetSavedLogo(int logo) const
{
    return IsLogoNumber(logo) && m_slots[logo - 1].saved;
}

bool LOGO::GetLogoLoaded(int logo) const
{
    return IsLogoNumber(logo) && m_slots[logo - 1].loaded;
}

int LOGO::GetValidSavedLogoInfo() const
{
    int mask = 0;
    for (int logo = 1; logo <= kLogoCount; ++logo)
        mask |= GetValidSavedLogo(logo) ? BitOf(logo) : 0;
    return mask;
}

int LOGO::GetSavedLogoInfo() const
{
    int mask = 0;
    for (int logo = 1; logo <= kLogoCount; ++logo)
        mask |= GetSavedLogo(logo) ? BitOf(logo) : 0;
    return mask;
}

void LOGO::SetFSWriteAddr(int logo)
{
    GetFPGA()->SetFSWriteStartAddr(BankOf(logo));
}

int LOGO::SetFSReadAddr(int logo)
{
    return GetFPGA()->SetFSReadStart(BankOf(logo));
}
