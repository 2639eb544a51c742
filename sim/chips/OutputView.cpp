/*
 * Puts into words what an output shows, working backwards from the last stage. The summary line
 * asks for blanking, pattern and fade first, since each hides what comes before it, and turns to
 * the processor's layers only when none of them applies. Composition then decides which layers are
 * visible, and Content names the source of a lone full-screen one. A preview layer can carry the
 * program, in which case Content goes back into Composition once. Nothing is kept between calls:
 * the answers come from the board's registers and the processors' state at that moment.
 */
#include "sim/chips/OutputView.h"

#include "util/Text.h"

#include <algorithm>

namespace sim {

namespace {

using Select = tag_eVXPImageSelect;
using Window = VxpPicture::Window;

// Register addresses, not values: AfterStage reads them through the board, one set for each
// output.
struct Stage {
    uint16_t fadeStatus;
    uint16_t patternControl;
    uint16_t blanking;
};
constexpr Stage kProgramStage{0x0A24, 0x0C00, 0x0C20};
constexpr Stage kPreviewStage{0x1304, 0x1400, 0x1420};
constexpr uint16_t kProgramBlankingOn3GBoard = 0x18AC;
constexpr uint16_t kFadedToBlack = 1 << 1;
// The low four bits are the pattern's number, and 0 leaves the picture alone.
constexpr uint16_t kPatternMask = 0xF;
// Compared with the whole register, whereas the fade is a single bit.
constexpr uint16_t kBlank = 1;

constexpr uint16_t kForcedBlack = 0x0996; ///< a bit for each of the main processor's ports
constexpr uint16_t kMezzanineSource = 0x099A;
constexpr uint16_t kLogoPlayoutBank = 0x0B44;

/// For each port, where the mixer lets the processor's picture through: first and last column, first and last line.
constexpr uint16_t kMixerRectangles[] = {0x0E08, 0x0E10};

constexpr int kPortCount = 2;
// Both special values are negative, so they cannot be mistaken for the ports 0 and 1.
constexpr int kFromProgram = -1;
constexpr int kUnconnected = -2;

// A layer without a window of its own takes the whole output.
Window WindowOf(const VxpPicture& picture, int layer)
{
    const tag_vidf& output = picture.OutputTiming();
    return picture.Layers()[layer].window.value_or(Window{0, 0, output.usiHorActivePixels, output.usiVertActiveLines});
}

/// A picture of another shape than the output's has bars on two sides, but still is a full-screen one.
bool FillsScreen(const Window& window, const tag_vidf& output)
{
    constexpr int kRounding = 2;
    // One side is enough: a 1440x1080 picture on a 1920x1080 output fails on width but passes on
    // height, 1082 >= 1080.
    return window.width + kRounding >= output.usiHorActivePixels ||
           window.height + kRounding >= output.usiVertActiveLines;
}

// Shared edges count as covered, so of two full-screen layers just the upper one remains.
bool Covers(const Window& upper, const Window& lower)
{
    return upper.x <= lower.x && upper.y <= lower.y && upper.x + upper.width >= lower.x + lower.width &&
           upper.y + upper.height >= lower.y + lower.height;
}

const char* StateName(Select select)
{
    switch (select) {
    case Select::Live:
        return "live";
    case Select::Frozen:
        return "frozen";
    case Select::FlatFrame:
        return "flat";
    default:
        return "off";
    }
}

} // namespace

Lines OutputView::Describe(bool preview) const
{
    Lines lines{AfterStage(preview)};
    // LayerLine dereferences the picture, so a processor that is not running its main code gets
    // the summary alone.
    for (int layer = 0; layer < kPortCount && Processor(preview).Picture(); ++layer)
        lines.push_back(LayerLine(preview, layer));
    return lines;
}

std::string OutputView::AfterStage(bool preview) const
{
    const Stage& stage = preview ? kPreviewStage : kProgramStage;
    // On a 3G board the program's blanking has a register of its own; the preview's stays the
    // same.
    if (m_board.Stored(!preview && m_options.board3G ? kProgramBlankingOn3GBoard : stage.blanking) == kBlank)
        return "blanked";
    if (const int pattern = m_board.Stored(stage.patternControl) & kPatternMask)
        return StringPrintf("pattern %d", pattern);
    return m_board.Stored(stage.fadeStatus) & kFadedToBlack ? "black" : Composition(preview);
}

std::string OutputView::Composition(bool preview) const
{
    // A processor that has not been given its output timing sends no picture.
    const VxpPicture* picture = Processor(preview).Picture();
    if (!picture || picture->OutputTiming().usiHorActivePixels == 0)
        return "black";

    std::vector<int> visible;
    for (int layer = 0; layer < kPortCount; ++layer) {
        const VxpPicture::Layer& state = picture->Layers()[layer];
        // Layer 0 is tried first and lies on top, so it can hide layer 1 but not the reverse.
        // Without this test a full-screen layer 0 over a live layer 1 would be reported as
        // windows.
        const bool covered = !visible.empty() && Covers(WindowOf(*picture, visible.front()), WindowOf(*picture, layer));
        if (state.fadedUp && state.select != Select::None && !covered)
            visible.push_back(layer);
    }

    if (visible.empty())
        return !preview && LogoSurroundsWindows() ? SourceName(kLogoInput) : "background";
    // Two visible layers, or one that leaves part of the screen free, have no single source to
    // name.
    if (visible.size() > 1 || !FillsScreen(WindowOf(*picture, visible.front()), picture->OutputTiming()))
        return "windows";
    return Content(preview, visible.front());
}

std::string OutputView::Content(bool preview, int layer) const
{
    const VxpPicture::Layer& state = Processor(preview).Picture()->Layers()[layer];
    const int destination = Destination(preview, layer);
    if (state.select == Select::FlatFrame)
        return "background";
    // This goes one step deep at most, because for the program Destination returns the layer
    // itself and never kFromProgram. The program's own fade, pattern and blanking do not show
    // here, as they come after its composition.
    if (destination == kFromProgram)
        return Composition(false);
    // A frozen layer keeps showing the input it was frozen on, so the port's present signal no
    // longer matters.
    if (state.select == Select::Frozen)
        return SourceName(state.frozenInput);
    // The unconnected case has to come first, since a shift by a negative count is undefined. For
    // port 1, a stored 0x0002 gives 0x0002 >> 1 & 1 = 1, so the port is black.
    if (destination == kUnconnected || (m_board.Stored(kForcedBlack) >> destination & 1) ||
        !m_board.HasSignal(destination))
        return "black";
    return SourceName(m_board.InputOnDestination(destination));
}

std::string OutputView::LayerLine(bool preview, int layer) const
{
    const VxpPicture& picture = *Processor(preview).Picture();
    const VxpPicture::Layer& state = picture.Layers()[layer];
    const int destination = Destination(preview, layer);

    std::string source = destination == kFromProgram ? "program" : "none";
    if (destination >= 0)
        source =
            SourceName(state.select == Select::Frozen ? state.frozenInput : m_board.InputOnDestination(destination));

    const Window window = WindowOf(picture, layer);
    return StringPrintf("layer %d %s %s %s %dx%d at %d,%d", layer, source.c_str(), StateName(state.select),
                        state.fadedUp ? "up" : "down", window.width, window.height, window.x, window.y);
}

std::string OutputView::SourceName(int input) const
{
    // The bank counts from 0 and the name from 1, so bank 0 is logo 1.
    if (input == kLogoInput)
        return StringPrintf("logo %d", m_board.Stored(kLogoPlayoutBank) + 1);
    return StringPrintf("input %d", input);
}

/// The port of the main processor whose signal a layer gets. The mezzanine's processor has only its first port wired.
int OutputView::Destination(bool preview, int layer) const
{
    if (!preview)
        return layer;
    if (layer != 0)
        return kUnconnected;
    const int source = m_board.Stored(kMezzanineSource);
    // 0 and 1 pick a port of the main processor; a greater value picks the program.
    return source < kPortCount ? source : kFromProgram;
}

/// With any other background the rectangles are the whole screen.
bool OutputView::LogoSurroundsWindows() const
{
    return std::all_of(std::begin(kMixerRectangles), std::end(kMixerRectangles), [this](uint16_t first) {
        // The four edges are two addresses apart, so the last line of the rectangle at 0x0E08 is
        // at 0x0E0E. Last columns and lines are inclusive, hence the + 1: columns 0 to 1919 are
        // 1920 wide.
        const auto edge = [this, first](int n) { return m_board.Stored(first + 2 * n); };
        const Window rectangle{edge(0), edge(2), edge(1) - edge(0) + 1, edge(3) - edge(2) + 1};
        // A last column of 0 counts as no rectangle; otherwise it would pass for a very small
        // window.
        return edge(1) > 0 && !FillsScreen(rectangle, m_main.OutputTiming());
    });
}

} // namespace sim
