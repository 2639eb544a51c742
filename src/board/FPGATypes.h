#pragma once

// The values that the operations of the FPGA class take and give.

#include "common/VideoTypes.h"

#include <array>
#include <cstddef>
#include <cstdint>

/// What a video processor does when it leaves reset.
enum class eVXPBootStatus : uint16_t { ISP = 1, MainCode = 2, PowerUp = 3 };

// Input side

/// What the preview mezzanine's processor receives.
enum class eMezzSource { DestA = 0, DestB = 1, MainOutput = 2 };

constexpr eMezzSource MezzSourceOf(eDest_tag dest)
{
    return static_cast<eMezzSource>(dest);
}

/// Where the video multiplexer samples the SDI receiver's data.
enum class eMuxSamplePoint { HD = 0, SD = 1 };

/// The calibration averages the picture while it looks for gains, and the black level while it looks for offsets.
enum class eColorAverageMode { Gain = 0, BlackOffset = 1 };

enum class tag_eAnalogFormat { NTSC = 1, PAL = 2, Other = 3 };

/// The kind of signal that a video decoder senses.
enum class eDecoderSignal { None = 0, CVBS = 1, YC = 2, YPbPr = 3 };

// Output side

/// For a fade of the program and the preview output together.
constexpr int kBothOutputs = 0;

constexpr int kNoTestPattern = 0;
constexpr int kFlatFieldTestPattern = 8;

/// The colour codes of the outlines on the preview output.
enum class tag_ePipColor { Hidden = 0, LogoFrameInner = 1, Pip2 = 2, LogoFrameOuter = 3, Pip1 = 6 };

/// The label fonts that are built into the mezzanine's FPGA.
enum class eMVFont { Small = 0, Medium = 1, Large = 2, ExtraLarge = 3 };

// Frame store

constexpr int kFSBankCount = 3;
constexpr int kFSChunksPerBank = 10240;
constexpr int kFSChunksPerLine = 8; ///< line n of a picture starts at chunk n * kFSChunksPerLine
constexpr size_t kFSChunkSize = 1024;

/// What one transfer moves between the processor and the frame store: 256 pixels.
using FSChunk = std::array<uint8_t, kFSChunkSize>;

/// Who has the frame store's memory.
enum class eFSMode { CpuTransfer, Capture, Playout };

/// The direction of the processor's chunk transfers.
enum class eFSAccess { Off, Read, Write };

// SDI output

/// The 1000/1001 rates are those of 59.94 Hz and its kin.
enum class eSDIClock { MHz27 = 0, MHz74_176 = 1, MHz74_25 = 2, MHz148_35 = 3, MHz148_5 = 4 };

enum class tag_eSDIMode { HD = 0, SD = 1, HighRate = 2 };
enum class tag_eSDIColorSpace { SD = 0, HD = 1 };

// Self-tests

/// The clock counters of the main board.
enum class eDiagClk { VideoMux = 0, MainOutput = 1 };
