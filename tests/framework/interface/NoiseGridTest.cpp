/*
 * Checks the card random generator and the value-noise grid built on it. nextRandom advances a
 * 32-bit state and returns a float, and cardGeneratorSeed maps a card's seed index to a starting
 * state. NoiseGrid takes one draw per grid point from a caller's state and interpolates between
 * the points.
 */
#include "framework/interface/CardRenderer.h"
#include "framework/interface/NoiseGrid.h"

#include <gtest/gtest.h>

namespace kalvo::vesk
{
namespace
{
TEST (CardGenerator, SequenceFromTheFirstSeed)
{
    std::uint32_t state = 1234567u;
    const std::pair<std::uint32_t, float> expected[] { { 2987172410u, 0.6955052614f },
                                                       { 660622417u, 0.1538131237f },
                                                       { 245635452u, 0.0571914315f } };
    for (const auto& [nextState, value] : expected)
    {
        EXPECT_FLOAT_EQ (nextRandom (state), value);
        EXPECT_EQ (state, nextState);
    }
}

TEST (CardGenerator, SeedPerCardIndex)
{
    const std::pair<int, std::uint32_t> rows[] { { 0, 1234567u }, { 11, 3430224162u }, { 23, 923714926u }, { 37, 3726077212u } };
    for (const auto& [seedIndex, state] : rows)
        EXPECT_EQ (cardGeneratorSeed (seedIndex), state) << "seed index " << seedIndex;
}

TEST (NoiseGrid, SizeAndDrawOrder)
{
    std::uint32_t state = 99u;
    // The state is passed by reference and left where the last of the 5 × 4 = 20 draws put it,
    // which the replay below confirms.
    const NoiseGrid grid (state, 100, 50, 34.0f);
    EXPECT_EQ (grid.getColumns(), 3 + 2);
    EXPECT_EQ (grid.getRows(), 2 + 2);

    std::uint32_t replay = 99u;
    for (int i = 0; i < grid.getColumns() * grid.getRows(); ++i)
        nextRandom (replay);
    EXPECT_EQ (state, replay) << "one draw per grid value";

    std::uint32_t first = 99u;
    // The first two draws belong to points (0, 0) and (1, 0), so the grid fills along x first; x
    // 17 is the middle of the 34-unit cell.
    const auto v00 = nextRandom (first);
    const auto v10 = nextRandom (first);
    EXPECT_FLOAT_EQ (grid.value (0.0f, 0.0f), v00) << "grid points read their own value";
    EXPECT_FLOAT_EQ (grid.value (34.0f, 0.0f), v10);
    EXPECT_FLOAT_EQ (grid.value (17.0f, 0.0f), (v00 + v10) / 2.0f) << "smoothstep midpoint is the mean";
}

TEST (NoiseGrid, ValuesStayInRangeEverywhere)
{
    std::uint32_t state = 5u;
    const NoiseGrid grid (state, 64, 64, 7.0f);
    // Sampling starts 3 units before the grid and runs past its 64-unit size, so positions outside
    // the grid must also give values in [0, 1).
    for (float y = -3.0f; y < 80.0f; y += 2.5f)
        for (float x = -3.0f; x < 80.0f; x += 2.5f)
        {
            const auto v = grid.value (x, y);
            ASSERT_GE (v, 0.0f);
            ASSERT_LT (v, 1.0f);
        }
}
}
}
