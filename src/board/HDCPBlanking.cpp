#include "board/HDCPBlanking.h"

#include "board/StatusBits.h"

std::optional<BlankingDecision> DecideBlanking(const OnAirState& state, uint16_t hdcpStatus)
{
    // An output without a display is blanked too: the next one to be plugged in may be anything.
    const bool programSafe = ProgOutConnected(hdcpStatus) && ProgOutHDCP(hdcpStatus);
    bool previewSafe = PvwOutConnected(hdcpStatus) && PvwOutHDCP(hdcpStatus);

    bool onProgram = state.programInputEncrypted;
    bool onPreview = state.previewInputEncrypted;
    switch (state.mode) {
    case eOutMode::FullScreen:
        if (state.previewShowsProgram)
            onPreview = state.programInputEncrypted;
        else if (ProgOutConnected(hdcpStatus) && !ProgOutHDCP(hdcpStatus))
            previewSafe = false; // what could not be taken to the program output is not previewed either
        if (state.take && onPreview)
            onProgram = true;
        break;
    case eOutMode::Pip:
        onProgram = onProgram || onPreview;
        onPreview = false;
        break;
    case eOutMode::Matrix:
        break;
    default:
        return std::nullopt;
    }

    onProgram = onProgram && state.programShowsVideo;
    onPreview = onPreview && state.previewShowsVideo;
    return BlankingDecision{.previewProtected = onPreview,
                            .previewBlank = onPreview && !previewSafe,
                            .programProtected = onProgram,
                            .programBlank = onProgram && !programSafe};
}
