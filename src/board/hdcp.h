#pragma once

#include "board/HDCPBlanking.h"
#include "common/VideoTypes.h"
#include "platform/VThread.h"
#include "util/GenericMUTEX.h"

#include <atomic>
#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>

// Each reads the FPGA's status word, from any thread. False when that fails, and for a connector without HDCP.
bool OutputConnected(int output);
bool OutputHDCPCompliant(int output);
bool HDCPDetected(int input);
bool HDCPViolation();

/// What a change is about to show. What it leaves out stays as the settings have it.
struct OnAirChange {
    /// Until its set-up has found the input's type, a DVI connector is taken to carry DVI video.
    std::optional<int> previewInput;
    std::optional<int> programInput;
    std::optional<bool> previewShowsProgram;
    /// The type that the preview input's route brings, once the change has set up the preview's live settings for
    /// it. Those then no longer tell what leaves, so what leaves stays blanked as the last decision had it.
    std::optional<eInputTypes> previewType;
};

/// Blanks an output that would show protected video on a display that is not compliant. The handshakes and ciphers
/// are the FPGA's. Whoever changes what an output shows holds an HDCPTransition, which can blank ahead for what the
/// change brings, and calls UpdateHDCP() when it is done; a thread follows the cables once a second.
class HDCP {
public:
    HDCP();

    /// Until then nothing is decided or written.
    void SetInitializationComplete(bool complete) { m_initializationComplete = complete; }

    /// Before a restart: from then on nothing is decided or written, and a decision that the thread was writing is
    /// done on return.
    void Stop();

    /// Keeps the thread's decisions out while the settings do not tell what is on air. The calls come in pairs,
    /// which may nest: a change of the display mode makes takes of its own. See HDCPTransition.
    void SetTransInProgress(bool inProgress);

    /// `take`: the preview input is about to appear on the program output of the full-screen mode.
    void UpdateHDCP(int previewInput, eInputTypes previewType, int programInput, eInputTypes programType, bool take);

    /// Before a change puts a picture on an output: blanks each output for what it shows now and for what the change
    /// brings, until the change decides again for its result. It lifts no blanking, so a change within another one
    /// keeps what the outer one decided.
    void Prepare(const OnAirChange& coming);

    /// For whoever gives back what a command that the hardware cut short would have shown, before it shows it: makes
    /// a decision that the bus kept from being made (it could not read the status, or not write the blanking), for
    /// what the settings now say and for what the outputs may show still. Fails while the bus still refuses, and the
    /// give-back then waits. Until GivenBack() no decision lifts what is in force.
    int DecideOwed();

    /// The outputs show what the settings say: lifts what was held for a change that the hardware had cut short.
    void GivenBack();

    /// For a change of what an output shows that the hardware refused, though it could still be blanked: the outputs
    /// may show what was on air before, `inputs`, while the settings name what comes. Blanks for those inputs at once,
    /// and until GivenBack() no decision lifts what is in force.
    void HoldForARefusedChange(std::initializer_list<std::optional<int>> inputs);

private:
    struct Source {
        int input;
        eInputTypes type;
    };

    void EntryPoint();
    void FollowSettings();
    int Decide(Source preview, Source program, bool take);
    /// Under m_mutex.
    void OweFor(std::initializer_list<std::optional<int>> inputs);
    /// Under m_mutex.
    void NoteOwedInputs(std::initializer_list<std::optional<int>> inputs);
    BlankingDecision ForOwedInputs(const OnAirState& state, uint16_t status) const;

    /// Under m_mutex.
    static std::pair<Source, Source> SourcesOnAir();
    static OnAirState StateOf(Source preview, Source program, bool take, uint16_t status);
    int Apply(const std::optional<BlankingDecision>& decision);

    /// Has the menu redrawn when a display's compliance or a source's protection has changed.
    void CheckHDCPStatus();

    std::atomic<bool> m_initializationComplete = false;
    GenericMUTEX m_mutex{"HDCP"};
    int m_transitionsInProgress = 0; ///< under m_mutex
    BlankingDecision m_inForce;      ///< under m_mutex: the last one written
    /// Under m_mutex. A decision that the bus kept from being made may have left a protected picture unblanked on its
    /// way: the next one is owed. Once made, it holds what was in force until the hardware shows the settings again.
    enum class Owed { Nothing, Decision, GiveBack } m_owed = Owed::Nothing;
    /// Under m_mutex: the inputs that the decisions owed were for. On its way the change may have shown any of them on
    /// either output, so the owed decision blanks for each of them everywhere.
    std::bitset<kInputCount + 1> m_owedInputs;
    uint16_t m_lastSeenStatus = 0; ///< the thread's own
    VThread m_thread;
};

HDCP* GetHDCP();

/// Marks a transition for a scope. The second form first blanks for what the change brings.
class HDCPTransition {
public:
    [[nodiscard]] HDCPTransition() { GetHDCP()->SetTransInProgress(true); }
    [[nodiscard]] explicit HDCPTransition(const OnAirChange& coming) : HDCPTransition() { GetHDCP()->Prepare(coming); }
    ~HDCPTransition() { GetHDCP()->SetTransInProgress(false); }

    HDCPTransition(const HDCPTransition&) = delete;
    HDCPTransition& operator=(const HDCPTransition&) = delete;
};
