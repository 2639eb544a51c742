#include "board/HDCPBlanking.h"

#include "board/StatusBits.h"

namespace {

/// The state once the take has swapped the inputs.
OnAirState AfterTake(OnAirState state)
{
    const bool previewInput = state.previewInputEncrypted;
    if (!state.takeKeepsPreview)
        state.previewInputEncrypted = state.programInputEncrypted;
    state.programInputEncrypted = previewInput;
    return state;
}

} // namespace

std::optional<BlankingDecision> DecideBlanking(const OnAirState& state, uint16_t hdcpStatus)
{
    if (state.take && state.mode == eOutMode::FullScreen) {
        OnAirState before = state;
        before.take = false;
        return DecideBlanking(before, AfterTake(before), hdcpStatus);
    }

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

BlankingDecision Either(const BlankingDecision& one, const BlankingDecision& other)
{
    return {.previewProtected = one.previewProtected || other.previewProtected,
            .previewBlank = one.previewBlank || other.previewBlank,
            .programProtected = one.programProtected || other.programProtected,
            .programBlank = one.programBlank || other.programBlank};
}

std::optional<BlankingDecision> DecideBlanking(const OnAirState& leaving, const OnAirState& coming, uint16_t hdcpStatus)
{
    const auto before = DecideBlanking(leaving, hdcpStatus);
    const auto after = DecideBlanking(coming, hdcpStatus);
    if (!before || !after)
        return std::nullopt;
    return Either(*before, *after);
}
