#pragma once

// The rule by which outputs are blanked, apart from where its facts come from.

#include "common/VideoTypes.h"

#include <cstdint>
#include <optional>

/// What the outputs are set to show.
struct OnAirState {
    eOutMode mode = eOutMode::FullScreen;
    bool previewInputEncrypted = false; ///< DVI video with HDCP
    bool programInputEncrypted = false;
    bool take = false; ///< the preview input is about to appear on the program output
    bool previewShowsProgram = false;

    // An output that shows its test pattern, or is not fitted, shows no video.
    bool programShowsVideo = true;
    bool previewShowsVideo = true;
};

struct BlankingDecision {
    bool previewProtected = false;
    bool previewBlank = false;
    bool programProtected = false;
    bool programBlank = false;
};

/// `hdcpStatus` is the FPGA's status word. Nothing for a display mode that does not exist.
std::optional<BlankingDecision> DecideBlanking(const OnAirState& state, uint16_t hdcpStatus);
