#pragma once

// The numbering of inputs, outputs and video paths that every folder shares. The values appear in commands, settings
// files and registers.

#include <type_traits>

/// An enumerator's number, for replies, files and registers.
template <typename Enum>
constexpr int ToInt(Enum value)
{
    static_assert(std::is_enum_v<Enum>);
    return static_cast<int>(value);
}

// Inputs 1-4 are analog, 5-8 DVI-I (7 and 8 on the large models only), 9 is SDI and 10 the stored logo.
constexpr int kFirstInput = 1;
constexpr int kFirstDviInput = 5;
constexpr int kLastDviInput = 8;
constexpr int kSdiInput = 9;
constexpr int kLogoInput = 10;
constexpr int kInputCount = 10;

constexpr int kProgramOutput = 1;
constexpr int kPreviewOutput = 3; ///< exists only with the preview mezzanine

constexpr int kInputConfigCount = 64;
constexpr int kPipConfigCount = 10;
constexpr int kLogoCount = 3;

constexpr bool IsInputNumber(int input)
{
    return input >= kFirstInput && input <= kInputCount;
}

constexpr bool IsDviInput(int input)
{
    return input >= kFirstDviInput && input <= kLastDviInput;
}

/// One input of a video processor (VXP), the unit of routing: A and B on the main board, Mezz on the preview board.
enum class eDest_tag { Undefined = -1, A = 0, B = 1, Mezz = 2 };

constexpr eDest_tag kMainDests[] = {eDest_tag::A, eDest_tag::B};

constexpr bool IsMainDest(eDest_tag dest)
{
    return dest == eDest_tag::A || dest == eDest_tag::B;
}

/// An analog front end: one ADC and one video decoder.
enum class ePath_tag { Undefined = 0, A = 1, B = 2 };

/// Which of its two chips an analog path uses.
enum class eRoute_tag { ADC = 0, Decoder = 1 };

/// What the FPGA's crosspoint feeds into a destination.
enum class eSource_tag {
    AdcA = 0,
    AdcB = 1,
    DecoderA = 2,
    DecoderB = 3,
    Dvi5 = 4,
    Dvi6 = 5,
    Sdi = 6,
    Logo = 7,
    Dvi7 = 8,
    Dvi8 = 9,
};

/// The state of an input on a destination.
enum class tag_eDestStatus { Free = 0, Pended = 1, Preview = 2, Program = 3 };

/// The kind of signal on an input. RGB stands for everything that goes through the ADC, HD YUV included.
enum class eInputTypes { RGB = 1, YC = 2, CVBS = 3, SDI = 4, DVI = 5, YPbPr = 6, Logo = 7 };

/// Connector, signal and colour space together: selects the operations of an input's video object.
enum class eInputVideoType {
    None = -1,
    DVIA_RGB = 0,
    DVIA_SMPTE = 1,
    SDI_SMPTE = 2,
    RAW_RGB = 3,
    RAW_SMPTE = 4,
    DVID_RGB = 5,
    DVID_SMPTE = 6,
    SVID_SMPTE = 7,
    COMP_SMPTE = 8,
    YPBPR_DECODER_SMPTE = 9,
    LOGO_RGB = 10,
};

enum class eInputFillMode { Native = 1, Zoom = 2, Stretch = 3 };

/// The image state of a video processor port.
enum class tag_eVXPImageSelect { None = 0, Live = 1, Frozen = 2, FlatFrame = 3 };

/// How a video processor input port is set up.
enum class tag_e_9450_PORT_TYPE {
    Decoder = 0,
    SDI = 1,
    DviRGB = 2,
    DviSMPTE = 3,
    AnalogRGB = 4,
    AnalogSMPTE = 5,
    Logo = 6,
};

/// The connector kind, for matching a measured timing against formats.
enum class tag_eConnectorType { Analog = 2, DVI = 3, SDI = 4 };

/// The kind of input that an EDID announces.
enum class tag_eEdidInputType { Analog = 0, Digital = 1 };

enum class eMode { Off = 0, On = 1 };

/// The output display mode. Matrix needs the preview mezzanine.
enum class eOutMode { FullScreen = 1, Pip = 2, Matrix = 3 };

/// PIP 1 is the window of the preview input, PIP 2 that of the program input.
enum class ePipSelect { Both = 0, Pip1 = 1, Pip2 = 2 };

constexpr const char* DestString(eDest_tag dest)
{
    switch (dest) {
    case eDest_tag::A:
        return "VXP(A)";
    case eDest_tag::B:
        return "VXP(B)";
    case eDest_tag::Mezz:
        return "VXP(Mezz)";
    default:
        return "UNDEF";
    }
}

constexpr const char* PathString(ePath_tag path)
{
    switch (path) {
    case ePath_tag::A:
        return "Path(A)";
    case ePath_tag::B:
        return "Path(B)";
    default:
        return "UNDEF";
    }
}

/// The video processor's input port behind a destination.
constexpr int GetPort(eDest_tag dest)
{
    return dest == eDest_tag::A ? 0 : 1;
}

/// The video processor's image (layer) that shows a destination.
constexpr int GetImage(eDest_tag dest)
{
    return dest == eDest_tag::A ? 1 : 2;
}
