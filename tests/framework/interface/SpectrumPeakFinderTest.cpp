/*
 * Checks that findPeakNear picks a peak in a spectrum curve near the mouse x, or returns nothing.
 * Each case builds a 200-point curve with a -60 dB floor and small triangular peaks. It then
 * passes a hover x and the previously chosen index (-1 for none) and compares the optional index
 * returned. Separate tests cover a tie on a flat top and an area of zero width.
 */
#include "framework/interface/SpectrumPeakFinder.h"

#include <gtest/gtest.h>

namespace kalvo
{
namespace
{
// 400 px over 10 octaves: 40 px per octave, so the search reaches 8 points and the valley 10.
const SpectrumScale scale { { 0.0f, 0.0f, 400.0f, 200.0f }, 20.0f, 20480.0f, -84.0f, 6.0f };

// Each peak is a triangle that falls 2 dB per point over ±3 points, and overlapping peaks keep the
// higher value through std::max. For example, a peak of -20 at index 100 gives -26 at 97 and 103.
// Peak indices must lie in 3..196 so that the writes stay inside the 200 points.
std::vector<float> floorWithPeaks (std::initializer_list<std::pair<int, float>> peaks)
{
    std::vector<float> curve (200, -60.0f);
    for (const auto& [index, level] : peaks)
        for (int i = -3; i <= 3; ++i)
            curve[(size_t) (index + i)] = std::max (curve[(size_t) (index + i)], level - 2.0f * (float) std::abs (i));
    return curve;
}

TEST (SpectrumPeakFinder, ChoosesTheProminentPeakNearTheMouse)
{
    struct Row
    {
        const char* name;
        std::vector<float> curve;
        float hoverX;
        int previous;
        std::optional<int> expected;
    };
    // Most rows hover at x 200, half of the 400 px width, which is point 100 of 200. The
    // previous-index rows show a hysteresis: a nearby earlier choice at 96 survives a nearer equal
    // peak at 101, but a peak 10 dB louder replaces it.
    const Row rows[] {
        { "single peak under the mouse", floorWithPeaks ({ { 100, -20.0f } }), 200.0f, -1, 100 },
        { "peak within reach to the right", floorWithPeaks ({ { 106, -20.0f } }), 200.0f, -1, 106 },
        { "peak beyond the reach", floorWithPeaks ({ { 110, -20.0f } }), 200.0f, -1, std::nullopt },
        { "the nearer of two equal peaks", floorWithPeaks ({ { 96, -20.0f }, { 103, -20.0f } }), 200.0f, -1, 103 },
        { "a farther peak that is much louder", floorWithPeaks ({ { 95, -10.0f }, { 101, -20.0f } }), 200.0f, -1, 95 },
        { "without a previous peak the nearer one", floorWithPeaks ({ { 96, -20.0f }, { 101, -20.0f } }), 200.0f, -1, 101 },
        { "previous peak kept against a slightly better one",
          floorWithPeaks ({ { 96, -20.0f }, { 101, -20.0f } }), 200.0f, 97, 96 },
        { "previous peak given up for one more than 3 dB better",
          floorWithPeaks ({ { 95, -10.0f }, { 101, -20.0f } }), 200.0f, 100, 95 },
        { "peak less than 3 dB above its valley", std::vector<float> (200, -60.0f), 200.0f, -1, std::nullopt },
        { "peak too near the bottom", floorWithPeaks ({ { 100, -80.0f } }), 200.0f, -1, std::nullopt },
        { "curve shorter than 8 points", std::vector<float> (7, -20.0f), 6.0f, -1, std::nullopt },
    };
    // The row name is streamed into each failure so that the failing case can be identified in the
    // table.
    for (const auto& row : rows)
        EXPECT_EQ (findPeakNear (row.curve, row.hoverX, scale, 0.4f, row.previous), row.expected) << row.name;
}

TEST (SpectrumPeakFinder, TiesKeepTheLowerIndex)
{
    auto curve = floorWithPeaks ({});
    curve[100] = curve[101] = -20.0f; // a flat top two points wide
    // x 201 lies just right of point 100, yet the equal value at 101 does not win.
    EXPECT_EQ (findPeakNear (curve, 201.0f, scale, 0.4f, -1), 100);
}

TEST (SpectrumPeakFinder, ZeroWidthFindsNothing)
{
    auto flat = scale;
    // Only the width changes; with no pixels there is no position to map the hover to.
    flat.area.setWidth (0.0f);
    EXPECT_EQ (findPeakNear (floorWithPeaks ({ { 100, -20.0f } }), 200.0f, flat, 0.4f, -1), std::nullopt);
}
}
}
