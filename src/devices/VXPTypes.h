#pragma once

// The parameters of the video processor's host commands, with the values that are sent.
// A processor has two input ports (0 and 1) and two output images, or layers, each with a window.

#include "common/VideoTypes.h"

#include <algorithm>
#include <array>
#include <cstdint>

constexpr int kVXPPortCount = 2;

constexpr bool IsVXPPort(int port)
{
    return port >= 0 && port < kVXPPortCount;
}

/// Windows and fades count the layers from 0; image selection counts the images from 1 (see GetImage()).
constexpr int kVXPLayerCount = 2;

/// For a fade: layers 0 and 1 together.
constexpr int kVXPBothLayers = 3;

enum class tag_eISPMode { Program = 0, ReadBack = 1 };

/// The input colour matrix. Only Custom takes its coefficients from the command.
enum class tag_eCSCMatrixSelect { RGB = 0, Decoder = 1, Video = 2, Custom = 3 };

/// Multiplexed is for SDI and the video decoder, Component for YCbCr from DVI or the converter.
enum class eSampleFormat { RGB = 0, Multiplexed = 1, Component = 2 };

enum class tag_eInputPortSyncMode { Embedded = 0, Analog = 2, Digital = 3 };

/// Which of the port's pins carry the picture.
enum class tag_eInputPortMap { Parallel = 2, SDI = 3, Decoder = 4 };

/// The deinterlacer's mode, two bits.
enum class tag_e_VXP_IFMD { Standard = 1 };

/// The field-detect mode, two bits.
enum class tag_eVXP_FIELDID { Default = 0 };

/// The reference types run from a fixed 27 MHz clock, the others from the format's pixel clock.
enum class tag_eVXPLockType { FreeRun = 0, Reference = 1, Input = 2, AltReference = 3 };

/// One of the processor's five genlock references, 0 to Last.
enum class tag_eVXPReferenceTiming { First = 0, Last = 4 };

enum class tag_eMemoryBitDepth { Bits8 = 0, Bits10 = 1 };
enum class tag_eColorspaceName { RGB = 0, SMPTE = 1 };

/// Three rows of three, with 14 fraction bits.
using VXPColorMatrix = std::array<uint16_t, 9>;

/// One value for each colour channel.
using VXPTriple = std::array<uint16_t, 3>;

/// A window on the output, or an aperture of the input.
struct VXPWindow {
    uint16_t hpos = 0;
    uint16_t vpos = 0;
    uint16_t hsize = 0;
    uint16_t vsize = 0;

    /// A position left of or above the screen goes out as its two's complement. A window's origin is the sum of its
    /// position and the offset that centres it, so a position that lies far off goes out as far as the word holds:
    /// the window stays on its side of the screen.
    static VXPWindow Of(int hpos, int vpos, int hsize, int vsize)
    {
        const auto position = [](int value) {
            return static_cast<uint16_t>(std::clamp<int>(value, INT16_MIN, INT16_MAX));
        };
        const auto size = [](int value) { return static_cast<uint16_t>(std::clamp<int>(value, 0, UINT16_MAX)); };
        return {position(hpos), position(vpos), size(hsize), size(vsize)};
    }

    bool operator==(const VXPWindow&) const = default;
};

/// The fields of the input port word. Those named by their position are the chip maker's to explain.
struct VXPInputPort {
    uint8_t bits14to10 = 0;
    eSampleFormat sampleFormat = eSampleFormat::RGB;
    uint8_t bits7to6 = 0;
    bool bit5 = false;
    tag_eInputPortSyncMode syncMode = tag_eInputPortSyncMode::Embedded;
    tag_eInputPortMap map = tag_eInputPortMap::Parallel;
};

/// The fields of the automatic input configuration word, likewise.
struct VXPAutoConfig {
    bool bit14 = false;
    uint8_t bits13to12 = 0;
    bool bit11 = false;
    bool bit10 = false;
    bool bit9 = false;
    bool bit8 = false;
    uint8_t bits7to5 = 0;
    uint8_t bits4to3 = 0;
    uint8_t bits2to1 = 0;
};
