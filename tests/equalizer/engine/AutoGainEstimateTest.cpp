/*
 * Checks the K-weighted average gain estimate of a set of bands. It covers the K-weighting
 * filter's coefficients at 48 kHz, how each placement of a flat band counts toward the average
 * power, the estimate for a real bell, and that a rate it cannot use gives 0 dB. Flat bands from
 * flatBand keep the expected values to plain power arithmetic, since their response is the same at
 * every frequency.
 */
#include "equalizer/engine/AutoGainEstimate.h"
#include "equalizer/engine/BandDesign.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
using namespace quirn;

// A band whose response is a flat gain of gainDb at every frequency.
WeightedBand flatBand (double gainDb, int placement)
{
    WeightedBand band;
    // 10^(gainDb/20) turns decibels into an amplitude factor, so plus6 gives 2, which is a power
    // gain of 4; with the other four coefficients zero, the section scales every frequency alike.
    addSection (band.design, { std::pow (10.0, gainDb / 20.0), 0.0, 0.0, 0.0, 0.0 });
    band.placement = placement;
    return band;
}

TEST (KWeighting, MatchesTheStandardsCoefficientsAt48kHz)
{
    const auto k = makeKWeighting (48000.0);
    EXPECT_NEAR (k.shelf.b0, 1.53512485958697, 1.0e-9);
    EXPECT_NEAR (k.shelf.b1, -2.69169618940638, 1.0e-9);
    EXPECT_NEAR (k.shelf.b2, 1.19839281085285, 1.0e-9);
    EXPECT_NEAR (k.shelf.a1, -1.69065929318241, 1.0e-9);
    EXPECT_NEAR (k.shelf.a2, 0.73248077421585, 1.0e-9);
    // The high-pass numerator is compared exactly because 1, -2 and 1 are held exactly in a
    // double; the other coefficients get a 1e-9 tolerance.
    EXPECT_EQ (k.highPass.b0, 1.0);
    EXPECT_EQ (k.highPass.b1, -2.0);
    EXPECT_EQ (k.highPass.b2, 1.0);
    EXPECT_NEAR (k.highPass.a1, -1.99004745483398, 1.0e-9);
    EXPECT_NEAR (k.highPass.a2, 0.99007225036621, 1.0e-9);
}

struct PlacementCase
{
    const char* name;
    std::vector<WeightedBand> bands;
    bool monoInput;
    double expectedDb;
};

class WeightedGain : public ::testing::TestWithParam<PlacementCase> {};

TEST_P (WeightedGain, WeighsEachPlacement)
{
    const auto& c = GetParam();
    EXPECT_NEAR (weightedAverageGainDb (c.bands.data(), static_cast<int> (c.bands.size()), 48000.0, c.monoInput),
                 c.expectedDb, 1.0e-4)
        << c.name << ": " << c.bands.size() << " flat bands, " << (c.monoInput ? "mono" : "stereo") << " input";
}

// Placements: 0 Stereo, 1 Left, 2 Right, 3 Mid, 4 Side. A flat +6.0206 dB band is a power gain of 4.
const double plus6 = 20.0 * std::log10 (2.0);

// Expected values are the average power gain in dB. Left or Right leaves the other channel at a
// power of 1, so (4 + 1) / 2 = 2.5. Mid and Side weigh 0.9 and 0.1, giving 0.9 * 4 + 0.1 = 3.7 and
// 0.9 + 0.1 * 4 = 1.3. A Stereo and a Mid band stack to 16 on Mid. On a mono input Mid is the
// whole signal, Side bands drop out, and a -400 dB cut is floored at -90 dB.
INSTANTIATE_TEST_SUITE_P (Placements, WeightedGain, ::testing::Values (
    PlacementCase { "NoBandIsZero", {}, false, 0.0 },
    PlacementCase { "StereoBandsAdd", { flatBand (plus6, 0), flatBand (-3.0, 0) }, false, plus6 - 3.0 },
    PlacementCase { "LeftOnlyHalvesThePower", { flatBand (plus6, 1) }, false, 10.0 * std::log10 (2.5) },
    PlacementCase { "RightLikeLeft", { flatBand (plus6, 2) }, false, 10.0 * std::log10 (2.5) },
    PlacementCase { "MidCarriesNineTenths", { flatBand (plus6, 3) }, false, 10.0 * std::log10 (3.7) },
    PlacementCase { "SideCarriesOneTenth", { flatBand (plus6, 4) }, false, 10.0 * std::log10 (1.3) },
    PlacementCase { "StereoWithMidCountsBothOnMid", { flatBand (plus6, 0), flatBand (plus6, 3) }, false,
                    10.0 * std::log10 (16.0 * 0.9 + 4.0 * 0.1) },
    PlacementCase { "MonoMidIsTheWholeSignal", { flatBand (plus6, 3) }, true, plus6 },
    PlacementCase { "MonoSkipsSideBands", { flatBand (plus6, 4), flatBand (-12.0, 4) }, true, 0.0 },
    PlacementCase { "MonoStereoIgnoresSide", { flatBand (plus6, 0), flatBand (-12.0, 4) }, true, plus6 },
    PlacementCase { "DeepCutIsFloored", { flatBand (-400.0, 0) }, false, -90.0 }),
    [] (const auto& row) { return std::string (row.param.name); });

TEST (WeightedGain, BellAtOneKilohertz)
{
    // A +6 dB bell of Q 1 at 1 kHz averages 1.36 dB, while a -6 dB one averages only -0.79 dB, so
    // a cut weighs less than a boost of the same size.
    for (const auto& [gainDb, expectedDb] : { std::pair { 6.0f, 1.36 }, std::pair { -6.0f, -0.79 } })
    {
        WeightedBand bell;
        bell.design = designBand (0, 1000.0f, gainDb, 1.0f, 1, 0, 48000.0);
        EXPECT_NEAR (weightedAverageGainDb (&bell, 1, 48000.0, false), expectedDb, 0.01)
            << "a Stereo bell of " << gainDb << " dB at 1 kHz, Q 1, 48 kHz";
    }
}
TEST (WeightedGain, IsZeroAtARateItCannotWeigh)
{
    WeightedBand bell;
    bell.design = designBand (0, 1000.0f, 6.0f, 1.0f, 1, 0, 48000.0);
    // Zero, negative, infinite and NaN rates each return exactly 0 dB rather than a weighted
    // value.
    for (const double rate : { 0.0, -48000.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN() })
        EXPECT_EQ (weightedAverageGainDb (&bell, 1, rate, false), 0.0f) << "a +6 dB bell weighed at " << rate << " Hz";
}
} // namespace
