// The outlines and labels that the preview output draws for the two PIP windows.

#include "board/FPGA.h"

#include <algorithm>

namespace {

/// What each window has of its own.
struct Overlay {
    int outline;
    int segmentStart;
    int labelColumn;
    int labelLine;
    int label;           ///< its number, and that of its bit in kLabelEnable and kLabelShownBank
    int segmentsPerSide; ///< differs, so that outlines that lie on each other can both be seen
};
constexpr Overlay kPip1{.outline = 0x1200,
                        .segmentStart = 0x1220,
                        .labelColumn = 0x1248,
                        .labelLine = 0x124C,
                        .label = 0,
                        .segmentsPerSide = 5};
constexpr Overlay kPip2{.outline = 0x1210,
                        .segmentStart = 0x1228,
                        .labelColumn = 0x124A,
                        .labelLine = 0x124E,
                        .label = 1,
                        .segmentsPerSide = 7};

// Offsets from the outline
constexpr int kHStart = 0x0;
constexpr int kHEnd = 0x2;
constexpr int kVStart = 0x4;
constexpr int kVEnd = 0x6;
constexpr int kHSegment = 0x8;
constexpr int kVSegment = 0xA;
constexpr int kColor = 0xC;

// Offsets from the segment start
constexpr int kHSegmentStart = 0x0;
constexpr int kVSegmentStart = 0x2;

constexpr int kLastRasterPosition = 2047;
constexpr int kStartsOffScreen = 0x0FFF;
constexpr int kEndsBeforeScreen = -1; ///< as the end of a hidden outline
constexpr int kSegmentOn = 1 << 12;
constexpr int kSegmentCount = kSegmentOn - 1;

constexpr int kLabelAddress = 0x1240;
constexpr int kLabelSelect = 0x1242;
constexpr int kLabelData = 0x1244;
constexpr int kLabelEnable = 0x1246;
constexpr int kLabelShownBank = 0x1250;

constexpr int kSelectBank1 = 1 << 4;
constexpr int kBothLabels = 0x3;

struct FontMetrics {
    int width, height, leftOffset;
};

FontMetrics MetricsOf(eMVFont font)
{
    switch (font) {
    case eMVFont::Medium:
        return {22, 24, 17};
    case eMVFont::Large:
        return {26, 29, 20};
    case eMVFont::ExtraLarge:
        return {36, 40, 33};
    default:
        return {14, 15, 8};
    }
}

const Overlay* OverlayOf(ePipSelect pip)
{
    if (pip == ePipSelect::Pip1)
        return &kPip1;
    return pip == ePipSelect::Pip2 ? &kPip2 : nullptr;
}

int clipRasterValue(int position)
{
    return position > kLastRasterPosition ? kLastRasterPosition : position;
}

/// Where in its dashes a line stands when it enters the screen: the count at its last hidden pixel, in that pixel's
/// dash, and whether that dash is drawn. A hidden part that ends at a dash's end stands at that dash's last pixel.
int calculateSegmentInit(int start, int segment)
{
    if (start >= 0 || segment == 0)
        return kSegmentOn;
    // A dash longer than the count's bits, of a window wider than any screen, enters at most that far in.
    const int lastHidden = -start - 1;
    return std::min(lastHidden % segment, kSegmentCount) | (lastHidden / segment % 2 == 0 ? kSegmentOn : 0);
}

/// One direction of an outline, as its registers take it.
struct Side {
    Side(int position, int length, int segments)
        : start(position < 0 ? kStartsOffScreen : clipRasterValue(position)),
          end(std::max(clipRasterValue(position + length - 1), kEndsBeforeScreen)), segment(length / segments + 2),
          segmentStart(calculateSegmentInit(position, segment))
    {
    }

    int start, end, segment, segmentStart;
};

} // namespace

int FPGA::SetPipRasterOutline(ePipSelect pip, int width, int height, int x, int y, tag_ePipColor color)
{
    if (pip == ePipSelect::Both) {
        FirstFailure result;
        for (const ePipSelect window : {ePipSelect::Pip1, ePipSelect::Pip2})
            result.Note(SetPipRasterOutline(window, width, height, x, y, color));
        return result.Status();
    }

    const Overlay* overlay = OverlayOf(pip);
    if (!overlay)
        return eERR_OUT_OF_RANGE;

    const Side horizontal(x, width, overlay->segmentsPerSide);
    const Side vertical(y, height, overlay->segmentsPerSide);
    const int status = WriteAll({
        {overlay->outline + kHStart, horizontal.start},
        {overlay->outline + kHEnd, horizontal.end},
        {overlay->outline + kVStart, vertical.start},
        {overlay->outline + kVEnd, vertical.end},
        {overlay->outline + kHSegment, horizontal.segment},
        {overlay->segmentStart + kHSegmentStart, horizontal.segmentStart},
        {overlay->outline + kVSegment, vertical.segment},
        {overlay->segmentStart + kVSegmentStart, vertical.segmentStart},
        {overlay->outline + kColor, ToInt(color)},
    });
    return NoteOwed(m_failedOverlays.at(overlay->label).outline, status, Outline{width, height, x, y, color});
}

int FPGA::EnableOSDString(ePipSelect pip, bool on)
{
    int labels = pip == ePipSelect::Both ? kBothLabels : 0;
    if (const Overlay* overlay = OverlayOf(pip))
        labels = 1 << overlay->label;
    const int status = on ? Modify(kLabelEnable, 0, labels) : Modify(kLabelEnable, ~kBothLabels | labels, 0);
    for (const Overlay* overlay : {&kPip1, &kPip2}) {
        if (labels & 1 << overlay->label)
            NoteOwed(m_failedOverlays.at(overlay->label).labelShown, status, on);
    }
    return status;
}

int FPGA::LoadOSDStringForPip(ePipSelect pip, std::string_view text)
{
    const Overlay* overlay = OverlayOf(pip);
    if (!overlay)
        return eERR_OUT_OF_RANGE;

    // The text goes into the bank that is not shown, so the screen never has half a label.
    const auto load = [&] {
        const int bankBit = 1 << overlay->label;
        bool bank1Shown = false;
        if (const int status = ReadFlag(kLabelShownBank, bankBit, &bank1Shown); status != eSUCCESS)
            return status;

        FirstFailure result;
        result.Note(WriteAll({{kLabelSelect, overlay->label | (bank1Shown ? 0 : kSelectBank1)}, {kLabelAddress, 0}}));
        for (const char character : text)
            result.Note(Write(kLabelData, static_cast<uint8_t>(character)));
        result.Note(WriteAll({{kLabelData, ' '}, {kLabelData, '\0'}}));
        if (result.Status() != eSUCCESS)
            return result.Status();
        return SetBits(kLabelShownBank, bankBit, !bank1Shown);
    };
    const int status = load();
    return NoteOwed(m_failedOverlays.at(overlay->label).label, status, std::string(text));
}

int FPGA::SetOSDPositionForPIP(ePipSelect pip, int column, int line)
{
    const Overlay* overlay = OverlayOf(pip);
    if (!overlay)
        return eSUCCESS;
    const int status = WriteAll({{overlay->labelColumn, column}, {overlay->labelLine, line}});
    return NoteOwed(m_failedOverlays.at(overlay->label).labelPosition, status, {column, line});
}

int FPGA::RepeatFailedOverlays()
{
    FirstFailure result;
    for (const auto& [pip, overlay] : {std::pair(ePipSelect::Pip1, &kPip1), {ePipSelect::Pip2, &kPip2}}) {
        // Copies: each call clears or notes again what it was owed.
        const FailedOverlay failed = m_failedOverlays.at(overlay->label);
        if (failed.label)
            result.Note(LoadOSDStringForPip(pip, *failed.label));
        if (failed.labelPosition)
            result.Note(SetOSDPositionForPIP(pip, failed.labelPosition->first, failed.labelPosition->second));
        if (const std::optional<Outline>& outline = failed.outline)
            result.Note(
                SetPipRasterOutline(pip, outline->width, outline->height, outline->x, outline->y, outline->color));
        if (failed.labelShown)
            result.Note(EnableOSDString(pip, *failed.labelShown));
    }
    return result.Status();
}

int FPGA::OSDFontWidth(eMVFont font)
{
    return MetricsOf(font).width;
}

int FPGA::OSDFontHeight(eMVFont font)
{
    return MetricsOf(font).height;
}

int FPGA::OSDFontLeftOffset(eMVFont font)
{
    return MetricsOf(font).leftOffset;
}
