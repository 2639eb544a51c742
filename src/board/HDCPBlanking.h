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
    /// A full-screen take is about to run: the preview input comes to the program output, and the program input to
    /// the preview output unless the take keeps the preview input there.
    bool take = false;
    bool takeKeepsPreview = false;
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

/// Blanks and marks what either blanks and marks.
BlankingDecision Either(const BlankingDecision& one, const BlankingDecision& other);

/// `hdcpStatus` is the FPGA's status word. Nothing for a display mode that does not exist.
std::optional<BlankingDecision> DecideBlanking(const OnAirState& state, uint16_t hdcpStatus);

/// While a change runs, an output may show what leaves it and what comes, so it is blanked for either.
std::optional<BlankingDecision> DecideBlanking(const OnAirState& leaving, const OnAirState& coming,
                                               uint16_t hdcpStatus);
