#include "output/GammaTable.h"

#include "util/xstdlib.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

struct Curve {
    double scale;    ///< of the power curve
    double toeSlope; ///< of the linear piece near black
};

constexpr double kGammaStep = 0.1;
constexpr std::array<Curve, 20> kCurves = {{
    {1.007828, 1.017212}, // 1.1
    {1.011781, 1.321922}, // 1.2
    {1.016673, 1.642977}, // 1.3
    {1.022491, 1.972692}, // 1.4
    {1.029199, 2.304981}, // 1.5
    {1.036748, 2.635219}, // 1.6
    {1.045085, 2.960014}, // 1.7
    {1.054153, 3.276970}, // 1.8
    {1.063896, 3.584469}, // 1.9
    {1.074260, 3.881487}, // 2.0
    {1.085194, 4.167447}, // 2.1
    {1.096650, 4.442100}, // 2.2
    {1.108584, 4.705463}, // 2.3
    {1.120956, 4.957613}, // 2.4
    {1.133730, 5.198909}, // 2.5
    {1.146871, 5.429677}, // 2.6
    {1.160350, 5.650322}, // 2.7
    {1.174139, 5.861276}, // 2.8
    {1.188214, 6.062986}, // 2.9
    {1.202551, 6.255898}, // 3.0
}};

constexpr double kMaxCode = 1023.0;
constexpr size_t kLastToeCode = 18;

/// Truncates, so a float just below its tenth (1.3, 1.4, 1.8 ...) gets the curve before. Rounding would change the
/// picture of stored settings.
const Curve& CurveOf(double gamma)
{
    const double row = (gamma - 1.0) / kGammaStep - 1.0;
    return kCurves[static_cast<size_t>(std::clamp(row, 0.0, kCurves.size() - 1.0))];
}

} // namespace

GammaTable MakeGammaTable(float gamma)
{
    GammaTable table{};
    if (IsEqual(gamma, 1.0f)) {
        std::iota(table.begin(), table.end(), uint16_t{0});
        return table;
    }

    const Curve& curve = CurveOf(gamma);
    for (size_t code = 1; code < table.size(); ++code) {
        const auto in = static_cast<double>(code);
        const double level = code <= kLastToeCode
                                 ? in * curve.toeSlope / kMaxCode
                                 : std::pow(in / kMaxCode, 1.0 / gamma) * curve.scale - (curve.scale - 1.0);
        // A gamma below 1, from an edited file, dips under black.
        table[code] = static_cast<uint16_t>(std::clamp(level * kMaxCode + 0.5, 0.0, kMaxCode));
    }
    return table;
}
