#pragma once

#include "common/CmdLUTBase.h"
#include "common/CommandIds.h"
#include "common/SysErrors.h"
#include "common/VideoTypes.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Input;
class VThread;
enum class eAdjustSelect;
enum class ePreviewSource;
struct MeasuredTiming;

/// Owns the ten inputs and decides which one is shown where. It is also the table object of the input commands.
///
/// It keeps three things consistent: the stored preview and program input numbers (SystemSetting), the bookings
/// (ResourceManager) and the live settings of the destinations (InputSettingsIF). Callers hold the command lock.
class InputManager : public CmdLUTBase {
public:
    InputManager();
    ~InputManager() override;

    // The inputs and their selection (InputManager.cpp, InputManagerSelect.cpp)

    /// Null outside 1-10.
    Input* GetInput(int input) const;
    Input* GetProgramInput() const;
    Input* GetPreviewInput() const;

    /// The side that IADJ has chosen. There is a choice only where the preview input can be seen.
    static eAdjustSelect GetAdjustedSide();

    /// Makes it the preview input in full-screen mode. It is routed and selected also when its set-up fails.
    int SelectInput(int input);

    // Put an input into a window: PIP 1 shows the preview input and PIP 2 the program input.
    int SelectPipModeInput(ePipSelect pip, int input);
    int SelectMatrixModeInput(ePipSelect pip, int input);

    /// Brings a routed input's picture up to date, from its saved configuration or by acquiring it. `recall` takes the
    /// saved configuration whatever the source sends.
    int SetupInput(int input, eDest_tag dest, bool recall);

    /// For start-up: puts the stored program and preview inputs on screen in the stored display mode.
    int setupInputBasedOnOutputDisplayMode();

    /// Recomputes the HDCP blanking for the stored preview and program inputs. `take`: the preview is about to go on
    /// air.
    static void UpdateHDCP(bool take);

    /// Has the menu redrawn, but not during a calibration, which switches inputs behind the operator's back.
    static int RefreshMenu();

    /// Resets every input and the saved configurations, and stops the monitor acting: the caller reboots.
    int FactoryReset(bool resetEdid); ///< 0, or the first part that failed

    /// The monitor waits for this.
    void SetInitializationComplete(bool complete) { m_initializationComplete = complete; }

    /// The pause after every route, in microseconds.
    int getAfterRouteDelay() const { return m_afterRouteDelay; }
    void setAfterRouteDelay(int microseconds) { m_afterRouteDelay = microseconds; }

    // TAKE and fades (InputManagerTake.cpp)

    /// The TAKE of the stored display mode.
    int processTake();

    /// Runs every step whatever fails, and returns the first step that the hardware refused: the fade, the preview
    /// board's set-up, the unfreeze of the preview or a reload of the new preview. The records follow the TAKE, and
    /// what the hardware did not take is owed. `fast` is a display mode's TAKE, which only puts the inputs in place:
    /// it takes 0.1 s in place of the stored transition time, and leaves the program's black as it is.
    int takeFullScreenMode(bool fast);

    /// The picture change of a TAKE: a cross-fade, or a fade into or out of black.
    int Transition(bool fast);

    // Fade layer 0 of a video processor (0 main, 1 mezzanine) in (lengthCode - 1.5) / 2 seconds; 0 is one frame.
    int TransitionDown(int vxp, int lengthCode);
    int TransitionUp(int vxp, int lengthCode);

    // Cut the picture of an input that is on program away, and back.
    int Black(int input);
    int UnBlack(int input);

    /// Sets up the new preview picture, after the bookings are swapped and before the stored input numbers are. Fails
    /// when the preview board's picture did not come back, which it then gets at the next chance.
    int SetupPreview();

    /// Stores the new program and preview inputs, recomputes the HDCP blanking and unfreezes the preview. Fails when
    /// the preview stays frozen.
    int SetupPreviewPost();

    /// When set, the next full-screen TAKE reloads the new preview input from its configuration file.
    void SetICRECPreviewAfterTake(bool reload) { m_icrecPreviewAfterTake = reload; }
    bool GetICRECPreviewAfterTake() const { return m_icrecPreviewAfterTake; }

    // The preview output (InputManagerMezzanine.cpp)

    /// Feeds the mezzanine from the preview destination or the program output, by the stored preview source.
    int InitPreviewSource();

    /// Sets the mezzanine's video processor up to show the program output.
    int SetupMezzInputWithProgOutput();

    /// Feeds the mezzanine from the program output and sets its video processor up for that.
    int SetupMezzFeedFromProgram();

    /// Notes the status of the mezzanine's feed from the program output. One that the hardware did not take is owed
    /// to the board, whichever destination carries the program by then: the monitor feeds it again while the preview
    /// output still shows the program.
    int NoteMezzFeed(int status);

    /// The start's feed of the mezzanine: the program output as a change of the preview source sets it up, or the
    /// preview destination. What the hardware does not take is owed.
    int SetupPreviewSource();

    /// Recalls the input's adjustments onto the mezzanine's video processor only.
    int SetupMezzPreviewInput(int input, eDest_tag dest);

    // Bring the preview output in line with black mode. Each acts only while the mezzanine shows what its name says.
    // The preview output is black for the black that the next full-screen TAKE brings, or for a black program that it
    // repeats; never as a window of matrix mode.
    int UpdateBlackModeForMezzShowingPreview(bool black);
    int UpdateBlackModeForMezzShowingProgram(bool black);
    /// Both, from the black mode and the program-black flag as they are now.
    int UpdateBlackModeOnPreviewOutput();

    // Image states of destinations A and B (InputManagerImage.cpp)

    /// Freezing takes the place of a flat frame. Unfreezing shows the flat frame again if the source has no usable
    /// signal then (a source that the monitor does not follow, only if it was flat before). Either sets the preview
    /// output from the destination that it repeats (the preview's, or the program's when it shows the program output)
    /// as that is now. A freeze of a destination that is owed its set-up is owed too, and answers success.
    int SetFreezeMode(bool on, eDest_tag dest);
    /// What the destination holds, and so shows.
    bool GetFreezeMode(eDest_tag dest) const;

    /// The freeze that was asked for: the one owed while the hardware has not taken it, else the one held. A command
    /// that gives a destination back its freeze state notes this one, and the freeze queries report it.
    bool GetAskedFreezeMode(eDest_tag dest) const;

    /// Gives a destination back the freeze state that a command found, or ends a freeze that the command undoes. A
    /// state that does not hold is owed until the monitor's next pass or another freeze change sets it; a change that
    /// the processor refuses, or one to the same state that fails too, leaves it owed.
    int RestoreFreezeMode(bool on, eDest_tag dest);
    /// Ends the freeze that the destination holds, and one that is owed still, as a new picture does: by
    /// RestoreFreezeMode(), so that one the hardware does not take stays owed. Success where there is none.
    int EndFreeze(eDest_tag dest);

    /// Starts the fades, sets the freeze states and sets up the destinations and layers that commands could not give
    /// back or finish. For the input monitor, which holds the command lock.
    int GiveBackOwedStates();

    /// Notes the status of a step that sets a destination up (its route, its scaling, its window, its preview board).
    /// One that the hardware did not take leaves the destination's whole set-up owed: the monitor sets it up again from
    /// the records, as the records are then.
    int NoteSetup(eDest_tag dest, int status);
    bool IsSetupOwed(eDest_tag dest) const { return IsMainDest(dest) && m_owedSetup[ToInt(dest)]; }
    /// For work that takes a destination's picture as it is: gives the destination its owed set-up now, as the monitor
    /// would. One that the hardware still refuses stays owed, and its failure is returned.
    int SetUpIfOwed(eDest_tag dest);
    /// Runs a step of the destination's set-up, and gives its failure only where the step left the destination owed,
    /// that is where the hardware refused it: a source without a signal fails its set-up too, which the monitor
    /// follows. `refused` stands for a refusal that the step itself answered with success.
    template <typename Step>
    int RefusalOf(eDest_tag dest, Step step, int refused = eSUCCESS)
    {
        const bool owed = IsSetupOwed(dest);
        const int status = step();
        if (owed || !IsSetupOwed(dest))
            return eSUCCESS;
        return status < 0 ? status : refused;
    }

    /// Notes the status of a step that raises or lowers the layers of the display mode. One that failed leaves them
    /// owed: the monitor shows them again as the records have them.
    int NoteLayers(int status);

    /// Notes the status of an output's new background. One that the processor did not take is owed: the monitor sets
    /// the output's background again from the settings, the preview board's with its black.
    int NoteBackground(bool program, int status);

    /// The layers of the display mode as the records have them: in full-screen and matrix mode the program's picture
    /// in place of the preview's, in PIP mode each window up or down as it is switched.
    int ShowLayers();
    void OweWhatAResetLost();

    /// Shows the background in place of an input without a usable signal. A frozen destination refuses
    /// (eERR_FAILED), though a preview output that does not repeat its freeze follows.
    int SetFlatFrameMode(bool on, eDest_tag dest, int input);
    bool GetFlatFrameMode(eDest_tag dest) const;

    /// Sends the flat frame or live video that the destination has on record, for the input on it, to the main
    /// processor and to the preview board where that repeats it, whatever they hold from before. A frozen destination
    /// keeps its freeze.
    int ShowImageState(eDest_tag dest, int input);

    /// Sends the flat frames again after a fade has shown the images. eERR_FAILED when there is none.
    int RestoreFlatFrameMode();

    /// Recomputes the window of the program or the preview input from the PIP and output geometry.
    int UpdateInputAspectRatio(eDest_tag dest, bool program);

    /// Falls back to a black program background when that is the logo and `logo` is not a valid saved one.
    int ValidateBackgroundLogo(int logo);

    // What the input monitor asks (InputManagerTiming.cpp); its loop is InputMonitor

    // While stopped, the monitor only watches for sync changes.
    void StartMonitor() { m_monitorEnabled = true; }
    void StopMonitor() { m_monitorEnabled = false; }

    /// Whether the monitor acquires changed sources.
    bool NeedToCheckTiming() const;

    /// Whether the unit may acquire this input by itself.
    static bool MayAcquire(const Input& input);
    bool NeedToAcquire(int input, eDest_tag dest);

    /// Whether the source has the timing of the destination's live format. Tries for 100 ms before it says no.
    bool MeasuredTimingMatchesFileTiming(int input, eDest_tag dest);

    /// The same, and for a decoder input the decoder must also see the input's signal type.
    bool MeasuredTimingMatchesFileTimingAndType(int input, eDest_tag dest);

    // The command table (InputManagerCommands.cpp)

    int ProcessCmd(Command* cmd) override;
    int GetStartNum() const override { return eCMD_INPUT_FIRST; }
    int GetEndNum() const override { return eCMD_INPUT_LAST; }

private:
    /// An input on a destination: the preview, the program, or a PIP window.
    struct Side {
        int input;
        eDest_tag dest;
    };

    void EntryPoint();

    // InputManagerSelect.cpp
    int SelectWindowInput(eOutMode mode, ePipSelect pip, int input);
    void Replace(Side side, Input& incoming, Side other);
    int SetupSecondPicture(Input& input, eDest_tag dest);
    int SetUpAgain(eDest_tag dest);
    /// The input that a destination's set-up shows: its preview input, else its program input; 0 for none.
    int ShownOn(eDest_tag dest) const;
    int GiveBackOwedSetUps();
    /// Whether an output may still show something other than what the records say: a set-up, a selection of the
    /// start, the images' states, the layers, the preview board's feed or layer, or a step of an output's own set-up,
    /// that the hardware has not taken.
    bool OwesAPicture() const;
    bool HideUnlessMatching(Input& input, eDest_tag dest);

    // InputManagerImage.cpp
    void DecideFlatFrameAgain(eDest_tag dest);
    int SetMezzFromProgram(eDest_tag dest);
    int SetMezzFromUnfrozen(eDest_tag dest);
    int ShowOnMezz(tag_eVXPImageSelect state);

    // InputManagerMezzanine.cpp
    static bool MezzShows(ePreviewSource source);
    // A change that the preview board does not take is owed, and given back from the flags.
    int BlackMezz();
    int UnBlackMezz();
    tag_eVXPImageSelect MezzImageState() const;

    /// In matrix mode the preview output shows the preview destination's picture, and so its freeze too.
    static bool MezzMirrorsFreezeOf(eDest_tag dest);
    static bool MezzBlacked();

    // InputManagerTiming.cpp
    MeasuredTiming GetExpectedTiming(int input, eDest_tag dest) const;

    // InputManagerCommands.cpp
    int ForwardToInput(Command* cmd);
    int HandleISEL(Command* cmd);
    int HandleBLKVID(Command* cmd);
    int HandleTAKE(Command* cmd);
    int HandleFREEZE(Command* cmd);
    int HandleISTAT(Command* cmd);
    int HandlePROGRAM(Command* cmd);
    int HandlePREVIEW(Command* cmd);
    int HandleIDVISTAT(Command* cmd);
    int HandleIAUTOACQ(Command* cmd);

    // The EDID commands
    int HandleEDID(Command* cmd);
    int HandleEDIDListRequest(Command* cmd);
    int HandleEDIDType(Command* cmd);
    int ProgramEDIDFormat(int edid, const std::string& name);

    // The configuration download
    int HandleICDL(Command* cmd);

    // The logo commands
    int HandleLOGOSEL(Command* cmd);
    int HandleLOGOSAVE(Command* cmd);
    int HandleLOGODEL(Command* cmd);
    int HandleLOGOSTAT(Command* cmd);
    int HandleLOGOLOAD(Command* cmd);

    /// A selection or picture of the start whose set-up the hardware still refused when the start's time for retries
    /// was over.
    struct OwedStartSelection {
        int input;
        eDest_tag dest;
        ePath_tag path; ///< the analog path that it was booked on
    };

    /// Notes a selection or a picture of the start that is still owed as the start moves on: what it sets up of an
    /// analog path and of the destination's measurement block may outlast what the start or a command shows after it.
    void NoteStartSelection(int input, eDest_tag dest);
    /// Makes those selections again, in their order, where their destination shows another input now or the input
    /// through another path, and then owes both destinations their set-ups. Stops at the first refusal, which leaves
    /// that selection and those after it owed.
    int GiveBackStartSelections();

    bool m_icrecPreviewAfterTake = false;
    std::vector<OwedStartSelection> m_owedStartSelections;
    std::array<tag_eVXPImageSelect, 2> m_imageState{tag_eVXPImageSelect::Live, tag_eVXPImageSelect::Live};
    bool m_owedMezzBlack = false;  ///< the preview board did not take its black or its picture
    bool m_owedMezzLayer = false;  ///< the preview board's layer did not come back up after a TAKE changed its input
    bool m_owedMezzFeed = false;   ///< the preview board did not take all of its feed from the program output
    bool m_owedBackground = false; ///< the program output did not take its background
    std::array<std::optional<bool>, 2> m_owedFreeze; ///< by destination: the freeze that a command could not give back
    std::array<bool, 2> m_owedSetup{};               ///< by destination: a set-up that the hardware did not take
    bool m_owedImageStates = false;                  ///< a reset of the main processor lost the images' states
    bool m_owedLayers = false;                       ///< the layers of the display mode did not all take their fade
    int m_setupPassesToSkip = 0;                     ///< of the input monitor, before it tries the owed set-ups again
    int m_logoPassesToSkip = 0;                      ///< the same for the logos that a load left out of the banks
    std::array<std::unique_ptr<Input>, kInputCount> m_inputs;
    std::atomic<bool> m_monitorEnabled = true;
    std::atomic<bool> m_initializationComplete = false;
    std::atomic<bool> m_factoryReset = false;
    std::atomic<int> m_afterRouteDelay = 100'000;
    std::unique_ptr<VThread> m_monitorThread; ///< last, so that it ends before the rest goes
};

InputManager* GetInputManager();
