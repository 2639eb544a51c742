// What each destination's image shows (live video, a frozen frame or the flat frame), its window, and the background.

#include "input/InputManager.h"

#include "board/FPGA.h"
#include "devices/GF9450.h"
#include "input/Input.h"
#include "inputvideo/InputSettingsIF.h"
#include "inputvideo/PictureWindow.h"
#include "inputvideo/ResourceManager.h"
#include "output/OutputManager.h"
#include "output/PipManager.h"
#include "output/logo.h"
#include "settings/SystemSetting.h"

#include <cmath>
#include <utility>

namespace {

using enum tag_eVXPImageSelect;

/// Sends an image state to the main processor and, if that took it and the mezzanine shows the input, to that too,
/// unless the mezzanine is `blacked`: the end of its black shows the state.
int SendImageState(tag_eVXPImageSelect state, eDest_tag dest, int input, bool blacked)
{
    const int status = GetGF9450(kMainVXP)->SetImageSelect(GetImage(dest), state);
    if (status < 0 || blacked || !GetResourceManager()->AllowMezzVXPUpdate(input, dest))
        return status;
    return GetGF9450(kMezzVXP)->SetImageSelect(kMezzImage, state);
}

} // namespace

int InputManager::SetFreezeMode(bool on, eDest_tag dest)
{
    if (!IsMainDest(dest))
        return eERR_FAILED;
    // A destination that is owed its set-up still carries what it showed before. Its freeze waits for the set-up, so
    // that it holds the picture of the input on record.
    // One that the layer holds as asked already stays as it is.
    if (on && IsSetupOwed(dest)) {
        if (!GetFreezeMode(dest) || m_owedFreeze[ToInt(dest)].has_value())
            m_owedFreeze[ToInt(dest)] = true;
        return eSUCCESS;
    }
    // What such a destination measures is not its source either: its set-up decides the flat frame, and an unfreeze
    // of one that holds no freeze leaves the flat frame or live video that it shows.
    const bool keep = !on && IsSetupOwed(dest) && !GetFreezeMode(dest);
    const tag_eVXPImageSelect state = on ? Frozen : keep ? m_imageState[ToInt(dest)] : Live;
    const std::optional<bool> owed = std::exchange(m_owedFreeze[ToInt(dest)], std::nullopt);

    FirstFailure result;
    const bool taken = result.Note(GetGF9450(kMainVXP)->SetImageSelect(GetImage(dest), state)) >= 0;
    if (taken)
        m_imageState[ToInt(dest)] = state;
    // The freeze hid whatever became of the source meanwhile.
    if (!on && !GetFreezeMode(dest) && !IsSetupOwed(dest))
        DecideFlatFrameAgain(dest);

    // A preview output that is black for the black that the next TAKE brings stays so, and shows the freeze after.
    if (!on)
        result.Note(SetMezzFromUnfrozen(dest));
    else if (!MezzMirrorsFreezeOf(dest))
        result.Note(SetMezzFromProgram(dest));
    else if (!MezzBlacked())
        result.Note(ShowOnMezz(state));
    // A change that the processor refused leaves owed what was owed before, and so does one to the same state that
    // does not take in full: that is still what was asked for.
    if (result.Status() < 0 && (!taken || owed == on))
        m_owedFreeze[ToInt(dest)] = owed;
    return result.Status();
}

/// A preview output that repeats the program output may have stayed dark since the program's flat frame, which a
/// freeze takes the place of and an unfreeze may bring back: it is set from the program as that is now.
int InputManager::SetMezzFromProgram(eDest_tag dest)
{
    const ResourceManager* resources = GetResourceManager();
    if (MezzShows(ePreviewSource::Program) && dest == resources->GetProgramVXPPort())
        return UpdateBlackModeForMezzShowingProgram(resources->GetBlackMode());
    return eSUCCESS;
}

/// The preview output that repeats the destination is set from it as it is now. One that repeats the preview held
/// the freeze in matrix mode, and may have kept a flat frame under it in the others.
int InputManager::SetMezzFromUnfrozen(eDest_tag dest)
{
    const ResourceManager* resources = GetResourceManager();
    if (MezzShows(ePreviewSource::Program))
        return SetMezzFromProgram(dest);
    if (MezzShows(ePreviewSource::Preview) && dest == resources->GetPreviewVXPPort() && !MezzBlacked())
        return ShowOnMezz(MezzImageState());
    return eSUCCESS;
}

/// The main processor has taken the change: a preview board that missed it is set again from the destination as it
/// is then, with the black flags, once it answers.
int InputManager::ShowOnMezz(tag_eVXPImageSelect state)
{
    return NoteBackground(false, GetGF9450(kMezzVXP)->SetImageSelect(kMezzImage, state));
}

bool InputManager::GetFreezeMode(eDest_tag dest) const
{
    return IsMainDest(dest) && m_imageState[ToInt(dest)] == Frozen;
}

bool InputManager::GetAskedFreezeMode(eDest_tag dest) const
{
    if (!IsMainDest(dest))
        return false;
    return m_owedFreeze[ToInt(dest)].value_or(GetFreezeMode(dest));
}

int InputManager::RestoreFreezeMode(bool on, eDest_tag dest)
{
    const int status = SetFreezeMode(on, dest);
    if (status < 0 && IsMainDest(dest))
        m_owedFreeze[ToInt(dest)] = on;
    return status;
}

int InputManager::EndFreeze(eDest_tag dest)
{
    return GetFreezeMode(dest) || GetAskedFreezeMode(dest) ? RestoreFreezeMode(false, dest) : eSUCCESS;
}

int InputManager::SetFlatFrameMode(bool on, eDest_tag dest, int input)
{
    if (!IsMainDest(dest))
        return eERR_FAILED;
    const tag_eVXPImageSelect state = on ? FlatFrame : Live;
    if (GetFreezeMode(dest)) {
        // The freeze holds the destination's picture. A preview output that does not repeat the freeze shows the
        // source, and so the flat frame for as long as that has no usable signal.
        if (!MezzMirrorsFreezeOf(dest) && !MezzBlacked() && GetResourceManager()->AllowMezzVXPUpdate(input, dest))
            ShowOnMezz(state);
        return eERR_FAILED;
    }
    const int status = NoteSetup(dest, SendImageState(state, dest, input, MezzBlacked()));

    // A flat frame that could not be ended is still there, and only what is on record is ended again. One that could
    // not be started is owed with the destination's set-up, which decides it again.
    if (on || status >= 0)
        m_imageState[ToInt(dest)] = state;

    // A preview output that was switched to the program during its flat frame has stayed dark until now.
    const ResourceManager* resources = GetResourceManager();
    if (!on && resources->IsOnProgram(input, dest))
        UpdateBlackModeForMezzShowingProgram(resources->GetBlackMode());
    return status;
}

int InputManager::ShowImageState(eDest_tag dest, int input)
{
    if (!IsMainDest(dest) || GetFreezeMode(dest))
        return eSUCCESS;
    return SendImageState(m_imageState[ToInt(dest)], dest, input, MezzBlacked());
}

/// After a freeze: the flat frame for a source that is missing or foreign now, and live video for one that matches.
/// A source that the monitor does not follow keeps its picture unless that was the flat frame.
void InputManager::DecideFlatFrameAgain(eDest_tag dest)
{
    const ResourceManager* resources = GetResourceManager();
    std::vector<int> shown = resources->GetInputsByDestStatus(tag_eDestStatus::Preview, dest);
    if (shown.empty())
        shown = resources->GetInputsByDestStatus(tag_eDestStatus::Program, dest);
    if (shown.empty() || shown.front() == kLogoInput)
        return;
    Input& input = *GetInput(shown.front());
    if (input.GetValidVideo(dest) && !(NeedToCheckTiming() && MayAcquire(input)))
        return;
    if (HideUnlessMatching(input, dest))
        input.SetValidVideo(true, dest);
}

bool InputManager::GetFlatFrameMode(eDest_tag dest) const
{
    return IsMainDest(dest) && m_imageState[ToInt(dest)] == FlatFrame;
}

int InputManager::RestoreFlatFrameMode()
{
    const ResourceManager* resources = GetResourceManager();
    eDest_tag dest = eDest_tag::Undefined;
    int input = 0;
    int status = eERR_FAILED;
    if (resources->VXPPortOnProgram(&dest, &input) && GetFlatFrameMode(dest)) {
        status = SendImageState(FlatFrame, dest, input, MezzBlacked());
        if (status < 0)
            return status;
    }
    if (resources->VXPPortOnPreview(&dest, &input) && GetFlatFrameMode(dest))
        status = SendImageState(FlatFrame, dest, input, MezzBlacked());
    return status;
}

int InputManager::UpdateInputAspectRatio(eDest_tag dest, bool program)
{
    if (!IsMainDest(dest))
        return eERR_FAILED;
    Input* input = program ? GetProgramInput() : GetPreviewInput();
    const InputSettingsIF* live = GetInputSettingsIF();

    float aspect = live->GetAspectRatio(dest);
    if (input->GetInputNum() == kLogoInput) {
        const PictureWindow output = GetFullWindow(kProgramOutput);
        aspect = static_cast<float>(output.outWidth) / static_cast<float>(output.outHeight);
    } else if (live->GetInputFillMode(dest) != eInputFillMode::Native) {
        aspect = getPipManager()->getPipHorizSizePixels(dest) / getPipManager()->getPipVertSizePixels(dest);
    }

    // A window without height has no proportions, and the result would be stored.
    return std::isfinite(aspect) ? NoteSetup(dest, input->SetAspectRatio(aspect, dest)) : eERR_OUT_OF_RANGE;
}

int InputManager::ValidateBackgroundLogo(int logo)
{
    SystemSetting* settings = GetSystemSettings();
    if (!settings->HasLogoBackground() || (logo != kNoLogo && GetLOGO()->GetValidSavedLogo(logo)))
        return eSUCCESS;

    settings->SetPgmBackground(eBackground::Black);
    FirstFailure result;
    result.Note(GetFPGA()->UpdateProgramBackgroundRectangles());
    result.Note(GetOutputManager()->GetOutput(kProgramOutput)->SetBackground(eBackground::Black));
    NoteBackground(true, result.Status());
    return RefreshMenu();
}
