#include "video/SDI.h"

#include "common/VideoTypes.h"

#include <algorithm>
#include <span>
#include <tuple>

namespace {

/// One way to carry a format.
struct Transport {
    ColorCombination colors;
    eSdiType type;
};

/// Formats that share their transports.
struct FormatFamily {
    std::span<const int> numbers;
    std::span<const Transport> transports;
};

constexpr ColorCombination kYCbCr422x10(eColorSampleMode::Sample422, eColorBitDepth::Bits10, eColorSpace::YCbCr);
constexpr ColorCombination kYCbCr422x12(eColorSampleMode::Sample422, eColorBitDepth::Bits12, eColorSpace::YCbCr);
constexpr ColorCombination kYCbCr444x10(eColorSampleMode::Sample444, eColorBitDepth::Bits10, eColorSpace::YCbCr);
constexpr ColorCombination kYCbCr444x12(eColorSampleMode::Sample444, eColorBitDepth::Bits12, eColorSpace::YCbCr);
constexpr ColorCombination kRGB444x10(eColorSampleMode::Sample444, eColorBitDepth::Bits10, eColorSpace::RGB);
constexpr ColorCombination kRGB444x12(eColorSampleMode::Sample444, eColorBitDepth::Bits12, eColorSpace::RGB);

constexpr auto kSD = eSdiType::SD;
constexpr auto kHD = eSdiType::HD;
constexpr auto kDual = eSdiType::DualLink;
constexpr auto kLevelA = eSdiType::LevelA;
constexpr auto kLevelB = eSdiType::LevelB;

// clang-format off
constexpr int kSdFormats[] = {100, 101, 102, 103};
constexpr Transport kSdTransports[] = {{kYCbCr422x10, kSD}};

constexpr int k720LineFormats[] = {1000, 1001, 1002, 1003, 1004, 1006, 1007, 1008};
constexpr Transport k720LineTransports[] = {{kYCbCr422x10, kHD}, {kYCbCr444x10, kLevelA}, {kRGB444x10, kLevelA}};

constexpr int kLowRateFormats[] = {2700, 2701, 2702, 2703, 2704, 2900, 2901, 2902,
                                   3400, 3401, 3402, 3409, 3410, 3411, 3412, 3413, 3414, 3418};
constexpr Transport kLowRateTransports[] = {
    {kYCbCr422x10, kHD},
    {kYCbCr422x12, kDual}, {kYCbCr422x12, kLevelA}, {kYCbCr422x12, kLevelB},
    {kYCbCr444x10, kDual}, {kYCbCr444x10, kLevelA}, {kYCbCr444x10, kLevelB},
    {kYCbCr444x12, kDual}, {kYCbCr444x12, kLevelA}, {kYCbCr444x12, kLevelB},
    {kRGB444x10, kDual},   {kRGB444x10, kLevelA},   {kRGB444x10, kLevelB},
    {kRGB444x12, kDual},   {kRGB444x12, kLevelA},   {kRGB444x12, kLevelB},
};

constexpr int kSegmentedFormats[] = {2800, 2801, 2802, 2803, 2804};
constexpr Transport kSegmentedTransports[] = {
    {kYCbCr422x10, kHD},
    {kYCbCr422x12, kDual}, {kYCbCr422x12, kLevelA}, {kYCbCr422x12, kLevelB},
    {kYCbCr444x10, kDual}, {kYCbCr444x10, kLevelA}, {kYCbCr444x10, kLevelB},
    {kYCbCr444x12, kDual},
    {kRGB444x10, kDual},   {kRGB444x10, kLevelA},   {kRGB444x10, kLevelB},
    {kRGB444x12, kDual},
};

constexpr int kHighRateFormats[] = {2706, 2708, 2709, 3403, 3404, 3406, 3407, 3417};
constexpr Transport kHighRateTransports[] = {{kYCbCr422x10, kDual}, {kYCbCr422x10, kLevelA}, {kYCbCr422x10, kLevelB}};

constexpr FormatFamily SdiLookUpTable[] = {
    {kSdFormats, kSdTransports},
    {k720LineFormats, k720LineTransports},
    {kLowRateFormats, kLowRateTransports},
    {kSegmentedFormats, kSegmentedTransports},
    {kHighRateFormats, kHighRateTransports},
};
// clang-format on

bool IsAmong(std::span<const int> numbers, eVidFNumber number)
{
    return std::find(numbers.begin(), numbers.end(), ToInt(number)) != numbers.end();
}

std::span<const Transport> TransportsOf(eVidFNumber number)
{
    for (const FormatFamily& family : SdiLookUpTable) {
        if (IsAmong(family.numbers, number))
            return family.transports;
    }
    return {};
}

template <typename T>
std::set<T> ValuesOf(eVidFNumber number, T ColorCombination::*property)
{
    std::set<T> values;
    for (const Transport& transport : TransportsOf(number))
        values.insert(transport.colors.*property);
    return values;
}

} // namespace

bool ColorCombination::operator<(const ColorCombination& other) const
{
    return std::tie(depth, sampling, space) < std::tie(other.depth, other.sampling, other.space);
}

std::set<eSdiType> GetValidSdiTypes(eVidFNumber number)
{
    std::set<eSdiType> types;
    for (const Transport& transport : TransportsOf(number))
        types.insert(transport.type);
    return types;
}

std::set<eSdiType> GetValidSdiTypes(eVidFNumber number, eColorSampleMode sampling, eColorBitDepth depth,
                                    eColorSpace space)
{
    std::set<eSdiType> types;
    for (const Transport& transport : TransportsOf(number)) {
        if (transport.colors == ColorCombination(sampling, depth, space))
            types.insert(transport.type);
    }
    return types;
}

std::set<eColorSampleMode> GetValidSdiColorSampleModes(eVidFNumber number)
{
    return ValuesOf(number, &ColorCombination::sampling);
}

std::set<eColorBitDepth> GetValidSdiColorBitDepths(eVidFNumber number)
{
    return ValuesOf(number, &ColorCombination::depth);
}

std::set<eColorSpace> GetValidSdiColorSpaces(eVidFNumber number)
{
    return ValuesOf(number, &ColorCombination::space);
}

std::set<ColorCombination> GetValidColorCombinations(eVidFNumber number, eSdiType type)
{
    std::set<ColorCombination> combinations;
    for (const Transport& transport : TransportsOf(number)) {
        if (transport.type == type)
            combinations.insert(transport.colors);
    }
    return combinations;
}

bool IsValidSdiConfiguration(eVidFNumber number, eColorSampleMode sampling, eColorBitDepth depth, eColorSpace space,
                             eSdiType type)
{
    return GetValidSdiTypes(number, sampling, depth, space).contains(type);
}

bool Is3G(eVidFNumber number, eColorSampleMode sampling, eColorBitDepth depth, eColorSpace space)
{
    const std::set<eSdiType> types = GetValidSdiTypes(number, sampling, depth, space);
    return !types.empty() && *types.begin() > eSdiType::HD;
}

eSdiType GetSDIType(eVidFNumber number, eSdiLinkType link, eSdi3GType type)
{
    if (IsAmong(kSdFormats, number))
        return eSdiType::SD;
    if (link == eSdiLinkType::Dual)
        return eSdiType::DualLink;
    if (type == eSdi3GType::HD)
        return eSdiType::HD;
    return type == eSdi3GType::LevelA ? eSdiType::LevelA : eSdiType::LevelB;
}
