/*
 * Checks calculations that need no board: the entries of the gamma table, the windows' sizes and
 * places in pixels, and where their labels go. Many of the cases sit on either side of a point
 * where a rule changes.
 */
#include "output/GammaTable.h"
#include "output/PipLayout.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Codes 18 and 19 stand on either side of the end of the toe. At 1.3f the toe and the curve do not
// meet there, so the value jumps from 24 to 36.
TEST(Gamma, KnownEntries)
{
    const struct {
        float gamma;
        size_t code;
        int expected;
    } cases[] = {
        {1.0f, 512, 512}, {1.0005f, 19, 19}, {2.2f, 1, 4}, {2.2f, 18, 80},  {2.2f, 19, 84},
        {2.2f, 256, 499}, {2.2f, 512, 720},  {3.0f, 1, 6}, {3.0f, 18, 113}, {3.0f, 19, 119},
        {3.0f, 512, 770}, {1.3f, 18, 24}, // just below its tenth, so the toe is that of 1.2
        {1.3f, 19, 36},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeGammaTable(c.gamma)[c.code], c.expected) << "gamma " << c.gamma << ", code " << c.code;
}

TEST(Gamma, EveryTableSpansBlackToWhite)
{
    // Also for what only an edited file can hold.
    for (const float gamma : {1e-30f, 0.2f, 1.05f, 1.33f, 2.0f, 3.0f, 50.0f, 1e30f}) {
        const GammaTable table = MakeGammaTable(gamma);
        EXPECT_EQ(table.front(), 0) << gamma;
        EXPECT_EQ(table.back(), 1023) << gamma;
        EXPECT_EQ(*std::max_element(table.begin(), table.end()), 1023) << gamma;
    }
}

TEST(PipWindow, PixelsFollowPercentWithinLimits)
{
    // 42.5% of 1920 is 816, and -23.75% of it is -456. Values too large for the range stop at
    // 32767 or -32767.
    EXPECT_EQ((PipGeometry{42.5f, 42.5f, -23.75f, 0}.inPixels(1920, 1080)), (PipGeometry{816, 459, -456, 0}));
    EXPECT_EQ((PipGeometry{3e38f, 50, -3e38f, 0}.inPixels(1920, 1080)), (PipGeometry{32767, 540, -32767, 0}));
}

TEST(PipWindow, ASharedEdgeIsNoOverlap)
{
    const PipRect<int> window = {0, 0, 100, 100};
    EXPECT_FALSE(isOverlap(window, {100, 0, 200, 100}));
    EXPECT_FALSE(isOverlap(window, {0, 100, 100, 200}));
    EXPECT_TRUE(isOverlap(window, {99, 99, 200, 200}));
}

TEST(PipLayout, ALabelStaysOnThePicture)
{
    // A label is centred in its window, 480 + (960 - 321) / 2 = 799, and ends 2 lines above the
    // bottom, 270 + 540 - 42 = 768. Beside a window it keeps 5 pixels away: 1680 - 5 - 321 = 1354.
    constexpr size_t kLength = 7; // "Input 3", 321 pixels wide
    const struct {
        PipGeometry percent;
        PipOutline outline;
        int labelLeft;
        int labelTop;
    } cases[] = {
        {{50, 50, 0, 0}, {960, 540, 480, 270}, 799, 768},
        {{25, 50, -50, 0}, {480, 540, -240, 270}, 245, 768}, // to the right of the window
        {{25, 50, 50, 0}, {480, 540, 1680, 270}, 1354, 768}, // to its left
        {{50, 50, 0, 50}, {960, 540, 480, 810}, 799, 808},   // at its top
    };
    for (const auto& c : cases) {
        const PipOutline outline = calcPipOutlineValues(c.percent, 1920, 1080);
        EXPECT_EQ(outline, c.outline);
        EXPECT_EQ(calcOSDRectValues(outline, kLength, 1920, 1080),
                  (PipRect<int>{c.labelLeft, c.labelTop, c.labelLeft + 320, c.labelTop + 40}));
    }
}

TEST(PipLayout, OverlappingLabelsMoveApart)
{
    const struct {
        int before[2];
        int after[2];
    } cases[] = {
        {{100, 100}, {60, 100}}, {{110, 100}, {110, 60}},  {{39, 50}, {39, 90}},
        {{50, 39}, {90, 39}},    {{100, 140}, {100, 140}},
    };
    for (const auto& c : cases) {
        PipRect<int> first = {0, c.before[0], 320, c.before[0] + 40};
        PipRect<int> second = {0, c.before[1], 320, c.before[1] + 40};
        separateOSDRects(first, second);
        EXPECT_EQ(first.top, c.after[0]) << c.before[0] << ' ' << c.before[1];
        EXPECT_EQ(second.top, c.after[1]) << c.before[0] << ' ' << c.before[1];
    }
}

} // namespace
