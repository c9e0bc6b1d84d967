/*
 * Pins down the static gain computer of dynamic bands. dynamicGainOffset maps an envelope,
 * threshold, ratio index, mode and range to a dB offset, and dynamicRatio gives the ratio for an
 * index. computeDynamicGainOffsets does the same work for up to DynamicGainLanes::capacity bands
 * filled in with set. limitDynamicOffset holds static gain plus offset within a limit set by the
 * gain scale. The lane version is checked bit for bit against the single-band function on every
 * kernel path.
 */
#include "equalizer/engine/DynamicGainComputer.h"
#include "KernelPathFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace
{
using namespace quirn;

// Uses 20 because the envelope is an amplitude, not a power.
float linear (float db) { return std::pow (10.0f, db / 20.0f); }

struct OffsetCase
{
    const char* name;
    float levelDb, thresholdDb;
    int ratioIndex, mode;
    float rangeDb, expectedDb;
};

class GainComputer : public ::testing::TestWithParam<OffsetCase> {};

TEST_P (GainComputer, GivesTheOffsetOfTheLevelPastTheThreshold)
{
    const auto& c = GetParam();
    EXPECT_NEAR (dynamicGainOffset (linear (c.levelDb), c.thresholdDb, c.ratioIndex, c.mode, c.rangeDb),
                 c.expectedDb, 1.0e-4)
        << c.name << ": level " << c.levelDb << " dB, threshold " << c.thresholdDb << " dB, ratio index "
        << c.ratioIndex << ", mode " << c.mode << ", range " << c.rangeDb << " dB";
}

// The offset is the distance past the threshold times (1 − 1/ratio), signed by the range and
// capped at its size. At 2:1, 20 dB over gives -10, which is capped to -6. The knee is 6 dB wide
// around the threshold and quadratic: at -31 dB it gives (−1 + 3)²/12 × (1/2 − 1) = −1/6. Silence
// counts as -120 dB, which is 60 dB under a -60 threshold and gives 30, capped to 24.
INSTANTIATE_TEST_SUITE_P (Offsets, GainComputer, ::testing::Values (
    OffsetCase { "CutLimitedByRange", -10.0f, -30.0f, 1, dynamicAbove, -6.0f, -6.0f },
    OffsetCase { "CutInsideTheKnee", -31.0f, -30.0f, 1, dynamicAbove, -6.0f, -0.5f * 4.0f / 12.0f },
    OffsetCase { "KneeTopMeetsTheLine", -27.0f, -30.0f, 1, dynamicAbove, -6.0f, -1.5f },
    OffsetCase { "BelowTheKneeDoesNothing", -33.0f, -30.0f, 1, dynamicAbove, -6.0f, 0.0f },
    OffsetCase { "LiftAboveThreshold", -20.0f, -30.0f, 4, dynamicAbove, 12.0f, 7.5f },
    OffsetCase { "LiftLimitedByRange", -20.0f, -30.0f, 6, dynamicAbove, 3.0f, 3.0f },
    OffsetCase { "BelowModeActsUnderThreshold", -50.0f, -30.0f, 0, dynamicBelow, -24.0f, -20.0f / 3.0f },
    OffsetCase { "BelowModeIgnoresLoudLevels", -10.0f, -30.0f, 0, dynamicBelow, -24.0f, 0.0f },
    OffsetCase { "RatioIndexClampedHigh", -20.0f, -30.0f, 99, dynamicAbove, 24.0f, 8.75f },
    OffsetCase { "RatioIndexClampedLow", -20.0f, -30.0f, -5, dynamicAbove, 24.0f, 10.0f / 3.0f },
    OffsetCase { "SilenceCountsAsMinus120dB", -200.0f, -60.0f, 1, dynamicBelow, -24.0f, -24.0f }),
    [] (const auto& row) { return std::string (row.param.name); });

TEST (GainComputer, LevelIsTwentyLog10OfTheEnvelope)
{
    // Far above a low threshold at 2:1 the offset is half the level's distance from it.
    std::mt19937 random (3);
    std::uniform_real_distribution<double> exponent (-6.0, 1.5);
    for (int i = 0; i < 2000; ++i)
    {
        const auto envelope = static_cast<float> (std::pow (10.0, exponent (random)));
        // A -200 dB threshold and a 1000 dB range keep every envelope far past the knee and under
        // the cap. The offset is then (L + 200)/2, so 2·offset − 200 recovers L.
        const float offset = dynamicGainOffset (envelope, -200.0f, 1, dynamicAbove, 1000.0f);
        const double expected = 20.0 * std::log10 (static_cast<double> (envelope));
        ASSERT_NEAR (2.0 * offset - 200.0, expected, 1.0e-4) << "envelope " << envelope;
    }
}

using GainComputerLanes = quirn::testing::OnEachKernelPath;

TEST_P (GainComputerLanes, GiveTheBitsOfEachBandsOwnGainComputer)
{
    std::mt19937 random (11);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    // Covers zero, values at and below the -120 dB silence floor, full scale, near float max,
    // infinity, NaN and a negative envelope. Lanes and the single function must agree even outside
    // the normal range.
    const float specials[] { 0.0f, 1.0e-7f, 1.0e-6f, 1.0f, 3.0e38f, std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::quiet_NaN(), -1.0f };
    for (int round = 0; round < 64; ++round)
    {
        DynamicGainLanes lanes;
        // count runs from 1 to capacity, so both partly filled and full lane sets are checked.
        const int count = 1 + round % DynamicGainLanes::capacity;
        float envelope[DynamicGainLanes::capacity], threshold[DynamicGainLanes::capacity], range[DynamicGainLanes::capacity];
        int ratio[DynamicGainLanes::capacity], mode[DynamicGainLanes::capacity];
        for (int i = 0; i < count; ++i)
        {
            // When (round + i) is a multiple of 5 the lane takes a special value. Otherwise the
            // envelope is log-uniform from 1e-7 to about 3.16, which is -140 to +10 dB.
            envelope[i] = (round + i) % 5 == 0 ? specials[(round + i) % 8] : std::pow (10.0f, -7.0f + 7.5f * unit (random));
            threshold[i] = -60.0f + 60.0f * unit (random);
            range[i] = -24.0f + 48.0f * unit (random);
            ratio[i] = (round + i) % 7;
            mode[i] = (round + i) % 2;
            lanes.set (i, envelope[i], threshold[i], ratio[i], mode[i], range[i]);
        }
        computeDynamicGainOffsets (lanes, count);
        for (int i = 0; i < count; ++i)
        {
            const float single = dynamicGainOffset (envelope[i], threshold[i], ratio[i], mode[i], range[i]);
            // Comparing bits through memcpy also tells 0 from -0. Two NaNs pass whatever their
            // payload.
            std::uint32_t a, b;
            std::memcpy (&a, &single, sizeof a);
            std::memcpy (&b, &lanes.offsetDb[i], sizeof b);
            ASSERT_TRUE (a == b || (std::isnan (single) && std::isnan (lanes.offsetDb[i])))
                << "lane " << i << " of " << count << ": envelope " << envelope[i] << ", threshold " << threshold[i]
                << ", ratio index " << ratio[i] << ", mode " << mode[i] << ", range " << range[i] << " gives "
                << lanes.offsetDb[i] << " dB, alone " << single << " dB";
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Paths, GainComputerLanes, quirn::testing::everyKernelPath, quirn::testing::kernelPathName);

TEST (GainComputer, RatioTable)
{
    const float expected[] { 1.5f, 2.0f, 2.5f, 3.0f, 4.0f, 6.0f, 8.0f };
    // Indices past either end clamp to these end ratios, as the RatioIndexClamped rows rely on.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (dynamicRatio (i), expected[i]) << "ratio index " << i;
}

struct LimitCase
{
    const char* name;
    float staticGainDb, offsetDb, gainScale, expectedDb;
};

class TotalLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P (TotalLimit, HoldsTheBandWithinThirtyDecibelsTimesTheScale)
{
    const auto& c = GetParam();
    EXPECT_NEAR (limitDynamicOffset (c.staticGainDb, c.offsetDb, c.gainScale), c.expectedDb, 1.0e-5)
        << c.name << ": static " << c.staticGainDb << " dB plus offset " << c.offsetDb << " dB at scale "
        << c.gainScale << " %";
}

// Each expected offset is what brings static plus offset back inside the limit. 28 + 6 is held at
// 30, leaving 2. -40 + 0 is lifted to -30, leaving +10, so the limit can push an offset away from
// zero. At 150 % the limit reaches 45, so 40 + 10 leaves 5.
INSTANTIATE_TEST_SUITE_P (Limits, TotalLimit, ::testing::Values (
    LimitCase { "InsideTheLimit", 10.0f, 6.0f, 100.0f, 6.0f },
    LimitCase { "LiftStopsAt30", 28.0f, 6.0f, 100.0f, 2.0f },
    LimitCase { "CutStopsAtMinus30", -27.0f, -6.0f, 50.0f, -3.0f },
    LimitCase { "ScaleAboveOneWidensTheLimit", 40.0f, 10.0f, 150.0f, 5.0f },
    LimitCase { "StaticGainAlreadyPastTheLimit", -40.0f, 0.0f, 100.0f, 10.0f }),
    [] (const auto& row) { return std::string (row.param.name); });
} // namespace
