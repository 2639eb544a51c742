#pragma once

#include "common/VideoTypes.h"
#include "platform/VThread.h"
#include "util/GenericMUTEX.h"

#include <atomic>
#include <cstdint>

// Each reads the FPGA's status word, from any thread. False when that fails, and for a connector without HDCP.
bool OutputConnected(int output);
bool OutputHDCPCompliant(int output);
bool HDCPDetected(int input);
bool HDCPViolation();

/// Blanks an output that would show protected video on a display that is not compliant. The handshakes and ciphers
/// are the FPGA's. Whoever changes what an output shows calls UpdateHDCP(); a thread follows the cables once a second.
class HDCP {
public:
    HDCP();

    /// Until then nothing is decided or written.
    void SetInitializationComplete(bool complete) { m_initializationComplete = complete; }

    /// Keeps the thread's decisions out while the settings do not tell what is on air. The calls come in pairs,
    /// which may nest: a change of the display mode makes takes of its own. See HDCPTransition.
    void SetTransInProgress(bool inProgress);

    /// `take`: the preview input is about to appear on the program output of the full-screen mode.
    void UpdateHDCP(int previewInput, eInputTypes previewType, int programInput, eInputTypes programType, bool take);

private:
    struct Source {
        int input;
        eInputTypes type;
    };

    void EntryPoint();
    void FollowSettings();
    void Decide(Source preview, Source program, bool take);

    /// Has the menu redrawn when a display's compliance or a source's protection has changed.
    void CheckHDCPStatus();

    std::atomic<bool> m_initializationComplete = false;
    GenericMUTEX m_mutex{"HDCP"};
    int m_transitionsInProgress = 0; ///< under m_mutex
    uint16_t m_lastSeenStatus = 0;   ///< the thread's own
    VThread m_thread;
};

HDCP* GetHDCP();

/// Marks a transition for a scope.
class HDCPTransition {
public:
    [[nodiscard]] HDCPTransition() { GetHDCP()->SetTransInProgress(true); }
    ~HDCPTransition() { GetHDCP()->SetTransInProgress(false); }

    HDCPTransition(const HDCPTransition&) = delete;
    HDCPTransition& operator=(const HDCPTransition&) = delete;
};
