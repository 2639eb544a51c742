// What a hardware fault kept a command from finishing: noted as owed, and given back by the input monitor once the
// hardware answers.

#include "input/InputManager.h"

#include "board/FPGA.h"
#include "board/hdcp.h"
#include "devices/ADCal.h"
#include "devices/GF9450.h"
#include "devices/GS2961.h"
#include "input/Input.h"
#include "inputvideo/ResourceManager.h"
#include "output/OutputManager.h"
#include "output/logo.h"
#include "settings/SystemSetting.h"
#include "util/Restart.h"

#include <algorithm>
#include <utility>

namespace {

/// A step that the hardware refused may leave on air what the change was to replace, though the settings name what
/// comes: it stays blanked as it was until the change is given back.
void HoldTheBlankingOfWhatIsOnAir()
{
    const SystemSetting* settings = GetSystemSettings();
    GetHDCP()->HoldForARefusedChange({settings->GetPreviewInput(), settings->GetProgramInput()});
}

using enum tag_eVXPImageSelect;

/// About a second.
constexpr int kPassesToSkipAfterRefusal = 2;

} // namespace

int InputManager::GiveBackOwedStates()
{
    // A unit that is about to restart, or to start factory-new, is left as the command left it.
    if (m_factoryReset || RestartPromised())
        return eSUCCESS;
    // Nothing that a command left owed may reach a display before the blanking that its command would have made.
    if (const int status = GetHDCP()->DecideOwed(); status < 0)
        return status;

    OweWhatAResetLost();
    FirstFailure result;
    int chips = eSUCCESS;
    if (GetResourceManager()->FinishChipInits(chips))
        m_owedSetup.fill(true); // a chip that is set up late has lost the route and values of the inputs on its path
    result.Note(chips);
    // The SDI receiver holds no route or value of a destination: its source is acquired once it runs.
    result.Note(GetGS2961()->FinishInit());
    // A set-up is many commands, each of which waits out its time-out while the hardware is silent. After a refusal
    // the next passes leave the command lock to the commands.
    if (m_setupPassesToSkip > 0)
        --m_setupPassesToSkip;
    else if (result.Note(GiveBackOwedSetUps()) < 0)
        m_setupPassesToSkip = kPassesToSkipAfterRefusal;
    result.Note(GetFPGA()->RepeatFailedFades());
    result.Note(GetFPGA()->RepeatFailedEqualizations());
    result.Note(GetFPGA()->RepeatFailedOverlays());
    result.Note(GetFPGA()->RepeatFailedHdcpControl());
    // A logo's load is thousands of transfers, and so waits like a set-up after a refusal. It ends with the playout.
    if (m_logoPassesToSkip > 0)
        --m_logoPassesToSkip;
    else if (result.Note(GetLOGO()->LoadMissingLogos()) < 0)
        m_logoPassesToSkip = kPassesToSkipAfterRefusal;
    result.Note(GetFPGA()->RepeatFailedPlayout());
    result.Note(GiveBackOwedCalibrations());
    if (m_owedMezzLayer)
        m_owedMezzLayer = result.Note(TransitionUp(kMezzVXP, 0)) < 0;
    if (std::exchange(m_owedBackground, false)) {
        // A logo background shows through the mixer around the pictures.
        FirstFailure background;
        background.Note(GetFPGA()->UpdateProgramBackgroundRectangles());
        background.Note(
            GetOutputManager()->GetOutput(kProgramOutput)->SetBackground(GetSystemSettings()->GetPgmBackground()));
        m_owedBackground = result.Note(background.Status()) < 0;
    }
    if (std::exchange(m_owedMezzBlack, false)) {
        result.Note(UpdateBlackModeOnPreviewOutput());
    }
    // A freeze holds the picture that the destination's set-up shows.
    bool freezeGiven = false;
    for (const eDest_tag dest : {eDest_tag::A, eDest_tag::B}) {
        if (const std::optional<bool> owed = m_owedFreeze[ToInt(dest)]; owed && !m_owedSetup[ToInt(dest)])
            freezeGiven |= result.Note(RestoreFreezeMode(*owed, dest)) >= 0;
    }
    if (freezeGiven)
        RefreshMenu(); // for the FREEZE key's LED
    if (result.Status() >= 0 && !OwesAPicture())
        GetHDCP()->GivenBack();
    return result.Status();
}

bool InputManager::OwesAPicture() const
{
    return std::ranges::any_of(m_owedSetup, std::identity()) || !m_owedStartSelections.empty() || m_owedImageStates ||
           m_owedLayers || m_owedMezzFeed || m_owedMezzLayer || !GetOutputManager()->IsSetUp();
}

/// A processor that was reset as a last resort has lost the pictures, layers and background that it was given, and
/// shows every layer live. They are set up again from the records, as for a refused set-up, and a freeze that was
/// asked for freezes the picture again.
void InputManager::OweWhatAResetLost()
{
    if (GetGF9450(kMainVXP)->TakeReset()) {
        for (const eDest_tag dest : {eDest_tag::A, eDest_tag::B}) {
            const bool frozen = GetAskedFreezeMode(dest);
            if (GetFreezeMode(dest))
                m_imageState[ToInt(dest)] = Live;
            m_owedFreeze[ToInt(dest)] = frozen ? std::optional(true) : std::nullopt;
        }
        m_owedSetup.fill(true);
        m_owedImageStates = true;
        m_owedLayers = true;
        m_owedBackground = true;
        m_setupPassesToSkip = 0;
    }
    if (GetFPGA()->PreviewMezzInstalled() && GetGF9450(kMezzVXP)->TakeReset()) {
        m_owedSetup.fill(true); // its feed is set up with the destination that it repeats
        m_owedMezzLayer = true;
        m_owedMezzBlack = true;
        m_setupPassesToSkip = 0;
    }
}

/// Stops at the first refusal, but for one of the start's selections. The outputs' own set-up and the processors'
/// settings come first, then the pictures, so that a layer that comes up shows its source as set up.
int InputManager::GiveBackOwedSetUps()
{
    if (const int status = GetOutputManager()->GiveBackOwedSteps(); status < 0)
        return status;
    for (const int vxp : {kMainVXP, kMezzVXP}) {
        if (vxp == kMainVXP || GetFPGA()->PreviewMezzInstalled()) {
            if (const int status = GetGF9450(vxp)->GiveBackLostSettings(); status < 0)
                return status;
        }
    }
    // The pictures do not wait for the start's selections that lie under them: one that is refused is tried again
    // with the next set-ups, and reported last.
    const int startSelections = GiveBackStartSelections();
    for (const eDest_tag dest : {eDest_tag::A, eDest_tag::B}) {
        if (const int status = SetUpIfOwed(dest); status < 0)
            return status;
    }
    // The feed depends on the program output alone, not on the destination that a TAKE has made the program since.
    if (std::exchange(m_owedMezzFeed, false) && MezzShows(ePreviewSource::Program)) {
        if (const int status = NoteMezzFeed(SetupMezzFeedFromProgram()); status < 0)
            return status;
    }
    // A set-up selects the flat frame for a source that does not match, but leaves a live image as it is. A freeze
    // comes back with the owed freeze.
    if (m_owedImageStates) {
        for (const eDest_tag dest : {eDest_tag::A, eDest_tag::B}) {
            const tag_eVXPImageSelect state = m_imageState[ToInt(dest)];
            if (state == Frozen)
                continue;
            if (const int status = GetGF9450(kMainVXP)->SetImageSelect(GetImage(dest), state); status < 0)
                return status;
        }
        m_owedImageStates = false;
    }
    if (std::exchange(m_owedLayers, false)) {
        const int status = ShowLayers();
        m_owedLayers = status < 0;
        if (status < 0)
            return status;
    }
    return startSelections;
}

void InputManager::NoteStartSelection(int input, eDest_tag dest)
{
    if (input == 0)
        return;
    const ePath_tag path = GetResourceManager()->GetPath(input, dest);
    const auto same = [&](const OwedStartSelection& owed) {
        return owed.input == input && owed.dest == dest && owed.path == path;
    };
    if ((path == ePath_tag::A || path == ePath_tag::B) && std::ranges::none_of(m_owedStartSelections, same))
        m_owedStartSelections.push_back({input, dest, path});
}

int InputManager::GiveBackStartSelections()
{
    const ResourceManager* resources = GetResourceManager();
    while (!m_owedStartSelections.empty()) {
        const OwedStartSelection owed = m_owedStartSelections.front();
        // Where the destination still shows it through that path, its own set-up is the selection's.
        const bool shown = resources->GetStatus(owed.input, owed.dest) != tag_eDestStatus::Free;
        if (!shown || resources->GetPath(owed.input, owed.dest) != owed.path) {
            // The selection borrows the records of what the destination shows, which the hdcp thread must not judge;
            // what it shows for a moment is an analog picture.
            const HDCPTransition transition;
            if (const int status = GetInput(owed.input)->RepeatSelection(owed.dest, owed.path); status < 0)
                return status;
            m_owedSetup.fill(true);
        }
        m_owedStartSelections.erase(m_owedStartSelections.begin());
    }
    return eSUCCESS;
}

int InputManager::SetUpIfOwed(eDest_tag dest)
{
    if (!IsSetupOwed(dest))
        return eSUCCESS;
    if (const int status = GetHDCP()->DecideOwed(); status < 0)
        return status;
    m_owedSetup[ToInt(dest)] = false;
    return NoteSetup(dest, SetUpAgain(dest));
}

int InputManager::NoteSetup(eDest_tag dest, int status)
{
    if (status < 0 && IsMainDest(dest)) {
        m_owedSetup[ToInt(dest)] = true;
        HoldTheBlankingOfWhatIsOnAir();
    }
    return status;
}

int InputManager::NoteBackground(bool program, int status)
{
    if (status < 0)
        (program ? m_owedBackground : m_owedMezzBlack) = true;
    return status;
}

int InputManager::NoteLayers(int status)
{
    if (status < 0) {
        m_owedLayers = true;
        HoldTheBlankingOfWhatIsOnAir();
    }
    return status;
}
