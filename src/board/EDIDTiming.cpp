#include "board/EDIDTiming.h"

#include "util/SysPrint.h"
#include "video/VideoFormatsMgr.h"

using namespace timing_byte;

namespace {

// kFlags
constexpr uint8_t kPositiveHSync = 1 << 1;
constexpr uint8_t kPositiveVSync = 1 << 2;
constexpr uint8_t kDigitalSeparateSync = 0x18;
constexpr uint8_t kInterlaced = 1 << 7;

constexpr double kClockUnitsPerMHz = 100;

/// One direction of the raster, which takes three bytes.
struct Extent {
    int active;
    int blank;

    static Extent From(const DetailedTiming& timing, size_t at)
    {
        return {timing[at] | (timing[at + 2] >> 4) << 8, timing[at + 1] | (timing[at + 2] & 0xF) << 8};
    }

    void To(DetailedTiming& timing, size_t at) const
    {
        timing[at] = static_cast<uint8_t>(active);
        timing[at + 1] = static_cast<uint8_t>(blank);
        timing[at + 2] = static_cast<uint8_t>((active >> 8 & 0xF) << 4 | (blank >> 8 & 0xF));
    }

    int Total() const { return active + blank; }
};

int MatchByRate(const DetailedTiming& timing, std::string& name)
{
    const Extent pixels = Extent::From(timing, kHActive);
    const Extent lines = Extent::From(timing, kVActive);
    if (pixels.Total() == 0 || lines.Total() == 0) {
        DebugPrintf(kLogTiming, "Unable to calculate the frame rate.\r\n");
        return eERR_FAILED;
    }

    // Each field of an interlaced picture has half a line more than the descriptor says.
    const bool interlaced = (timing[kFlags] & kInterlaced) != 0;
    const double pixelsPerField = pixels.Total() * (lines.Total() + (interlaced ? 0.5 : 0));
    const double megahertz = (timing[kClockHigh] << 8 | timing[kClockLow]) / kClockUnitsPerMHz;
    return GetVideoFormatMgr()->MatchToFormatWithH_V_FRate(pixels.active, interlaced ? 2 * lines.active : lines.active,
                                                           static_cast<float>(megahertz * 1e6 / pixelsPerField),
                                                           interlaced ? kScanInterlaced : kScanProgressive, name);
}

} // namespace

DetailedTiming MakeDetailedTiming(const tag_vidf& format)
{
    DetailedTiming timing{};

    const auto clock = static_cast<int>(format.fPixelClock * kClockUnitsPerMHz);
    timing[kClockLow] = static_cast<uint8_t>(clock);
    timing[kClockHigh] = static_cast<uint8_t>(clock >> 8);

    const bool interlaced = format.cInterlaced != kScanProgressive;
    const int fields = interlaced ? 2 : 1;
    Extent{format.usiHorActivePixels, format.usiHorTotalPixels - format.usiHorActivePixels}.To(timing, kHActive);
    Extent{format.usiVertActiveLines / fields, (format.usiVertTotalLines - format.usiVertActiveLines) / fields}.To(
        timing, kVActive);

    const int hPorch = format.usiHorFrPorchPixels;
    const int hSync = format.usiHorSyncPixels;
    const int vPorch = format.usiVertFrPorchLines;
    const int vSync = format.usiVertSyncLines;
    timing[kHFrontPorch] = static_cast<uint8_t>(hPorch);
    timing[kHSync] = static_cast<uint8_t>(hSync);
    timing[kVFrontPorchAndSync] = static_cast<uint8_t>((vPorch & 0xF) << 4 | (vSync & 0xF));
    timing[kSyncUpperBits] = static_cast<uint8_t>((hPorch >> 8 & 3) << 6 | (hSync >> 8 & 3) << 4 |
                                                  (vPorch >> 4 & 3) << 2 | (vSync >> 4 & 3));

    timing[kFlags] = kDigitalSeparateSync | (interlaced ? kInterlaced : 0) |
                     (format.cVSyncPolarity == kPolarityPositive ? kPositiveVSync : 0) |
                     (format.cHSyncPolarity == kPolarityPositive ? kPositiveHSync : 0);
    return timing;
}

int FindFormatOfTiming(const DetailedTiming& timing, std::string& name)
{
    // Row 0 is no format.
    for (size_t row = 1; row < vidfDefaults.size(); ++row) {
        if (MakeDetailedTiming(vidfDefaults[row]) == timing) {
            name = vidfDefaults[row].szName;
            return eSUCCESS;
        }
    }
    return MatchByRate(timing, name);
}
