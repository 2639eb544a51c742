#pragma once

// Which formats and colour codings each kind of SDI link carries, and the payload identifier that announces them.

#include "video/VideoFormat.h"

#include <cstdint>
#include <set>

enum class eColorSampleMode { Sample444 = 0, Sample422 = 1 };
enum class eColorBitDepth { Bits10 = 2, Bits12 = 3 };
enum class eColorSpace { RGB = 0, YCbCr = 1 };

/// The output's SDI type setting.
enum class eSdi3GType { SD = 0, HD = 1, LevelA = 2, LevelB = 3 };
enum class eSdiLinkType { Single = 0, Dual = 1 };

/// A transport, from the slowest up.
enum class eSdiType { SD = 0, HD = 1, DualLink = 2, LevelA = 3, LevelB = 4 };

struct ColorCombination {
    constexpr ColorCombination(eColorSampleMode sampleMode, eColorBitDepth bitDepth, eColorSpace colorSpace)
        : sampling(sampleMode), depth(bitDepth), space(colorSpace)
    {
    }

    bool operator==(const ColorCombination&) const = default;
    bool operator<(const ColorCombination& other) const; ///< by depth, then sampling, then space

    eColorSampleMode sampling;
    eColorBitDepth depth;
    eColorSpace space;
};

std::set<eSdiType> GetValidSdiTypes(eVidFNumber number);
std::set<eSdiType> GetValidSdiTypes(eVidFNumber number, eColorSampleMode sampling, eColorBitDepth depth,
                                    eColorSpace space);
std::set<eColorSampleMode> GetValidSdiColorSampleModes(eVidFNumber number);
std::set<eColorBitDepth> GetValidSdiColorBitDepths(eVidFNumber number);
std::set<eColorSpace> GetValidSdiColorSpaces(eVidFNumber number);
std::set<ColorCombination> GetValidColorCombinations(eVidFNumber number, eSdiType type);
bool IsValidSdiConfiguration(eVidFNumber number, eColorSampleMode sampling, eColorBitDepth depth, eColorSpace space,
                             eSdiType type);

/// True when SDI carries the combination, but not on a single SD or HD link.
bool Is3G(eVidFNumber number, eColorSampleMode sampling, eColorBitDepth depth, eColorSpace space);

eSdiType GetSDIType(eVidFNumber number, eSdiLinkType link, eSdi3GType type);

/// The video payload identifier of SMPTE ST 352. With `print`, what it says goes to standard output.
class SdiVpid {
public:
    /// The identifier stays 0 when the signal needs none (see Is3G()) or its picture rate has no code.
    SdiVpid(const VideoFormat& format, eColorBitDepth depth, eColorSpace space, eColorSampleMode sampling,
            eSdi3GType type, eSdiLinkType link, bool print);
    SdiVpid(uint32_t identifier, bool print);

    void ParseVpid(bool print);

    /// Byte 1 of the standard is the least significant.
    uint32_t GetVpid() const { return m_identifier; }
    bool IsSMPTE292(bool& flag) const;

    // What the identifier says.
    eColorBitDepth GetBitDepth() const { return m_depth; }
    eColorSpace GetColorSpace() const { return m_space; }
    eColorSampleMode GetSampleMode() const { return m_sampling; }
    eSdiLinkType GetLinkType() const { return m_link; }
    bool IsInterlacedTransport() const { return m_interlacedTransport; }
    bool IsInterlacedPicture() const { return m_interlacedPicture; }
    float GetPictureRate() const { return m_pictureRate; }

private:
    uint8_t Byte(int number) const { return static_cast<uint8_t>(m_identifier >> (8 * (number - 1))); }

    uint32_t m_identifier = 0;
    eColorBitDepth m_depth = eColorBitDepth::Bits10;
    eColorSpace m_space = eColorSpace::YCbCr;
    eColorSampleMode m_sampling = eColorSampleMode::Sample422;
    eSdiLinkType m_link = eSdiLinkType::Single;
    bool m_interlacedTransport = false;
    bool m_interlacedPicture = true;
    float m_pictureRate = 0;
};
