/*
 * Checks the detector's attack and release times and the one-pole peak follower that uses them.
 * detectorAttackMs and detectorReleaseMs turn a parameter and a band frequency into milliseconds.
 * makeDetectorBallistics turns those times into per-sample coefficients at a sample rate, and
 * followPeak steps an envelope with them. The tests feed the follower a step and recover the time
 * constants from it.
 */
#include "equalizer/engine/DetectorBallistics.h"
#include "equalizer/engine/PeakFollower.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace quirn;

struct TimeCase
{
    const char* name;
    float attackParameter, releaseParameter, frequency;
    float attackMs, releaseMs;
};

class DetectorTimes : public ::testing::TestWithParam<TimeCase> {};

TEST_P (DetectorTimes, FollowTheBandFrequencyOnAuto)
{
    const auto& c = GetParam();
    EXPECT_FLOAT_EQ (detectorAttackMs (c.attackParameter, c.frequency), c.attackMs)
        << c.name << ": attack at " << c.frequency << " Hz with att " << c.attackParameter;
    EXPECT_FLOAT_EQ (detectorReleaseMs (c.releaseParameter, c.frequency), c.releaseMs)
        << c.name << ": release at " << c.frequency << " Hz with rel " << c.releaseParameter;
}

// Parameters of 0 and 0.49 both select automatic times: 50/200 ms at 40 Hz, 20/120 ms at 100 Hz
// and 5/120 ms at 1 kHz. Values of 1 and above are used directly as milliseconds.
INSTANTIATE_TEST_SUITE_P (Ballistics, DetectorTimes, ::testing::Values (
    TimeCase { "AutoAt40Hz", 0.0f, 0.0f, 40.0f, 50.0f, 200.0f },
    TimeCase { "AutoAt100Hz", 0.0f, 0.0f, 100.0f, 20.0f, 120.0f },
    TimeCase { "AutoAt1kHz", 0.0f, 0.0f, 1000.0f, 5.0f, 120.0f },
    TimeCase { "JustBelowHalfIsAuto", 0.49f, 0.49f, 100.0f, 20.0f, 120.0f },
    TimeCase { "SetTimesAreUsedDirectly", 1.0f, 10.0f, 100.0f, 1.0f, 10.0f },
    TimeCase { "LongSetTimes", 200.0f, 2000.0f, 5000.0f, 200.0f, 2000.0f }),
    [] (const auto& row) { return std::string (row.param.name); });

// Samples the envelope needs to cover 1 - 1/e of a step from `from` to `to`.
int samplesToCover (float from, float to, const DetectorBallistics& b)
{
    // One time constant of a one-pole follower covers 1 − 1/e ≈ 0.632 of a step, so the sample
    // count that reaches this mark equals the time constant in samples.
    const float mark = from + (to - from) * (1.0f - std::exp (-1.0f));
    float envelope = from;
    for (int n = 1; n < 1000000; ++n)
    {
        envelope = followPeak (envelope, to, b.attackCoefficient, b.releaseCoefficient);
        if (to > from ? envelope >= mark : envelope <= mark)
            return n;
    }
    // -1 means the envelope never reached the mark within a million samples.
    return -1;
}

TEST (PeakFollower, RisesWithTheAttackAndFallsWithTheReleaseTime)
{
    constexpr float fs = 48000.0f;
    const auto b = makeDetectorBallistics (0.0f, 0.0f, 100.0f, fs); // Auto: 20 ms, 120 ms
    // At 48 kHz, 20 ms is 960 samples and 120 ms is 5760. The ±2 allows for landing on whole
    // samples.
    EXPECT_NEAR (samplesToCover (0.0f, 1.0f, b), 0.020 * fs, 2.0) << "attack time constant 20 ms at 100 Hz";
    EXPECT_NEAR (samplesToCover (1.0f, 0.0f, b), 0.120 * fs, 2.0) << "release time constant 120 ms at 100 Hz";
}

TEST (PeakFollower, SettlesTinyEnvelopesToZero)
{
    // The cut-off lies between 9.9e-13 and 1e-12: below it the envelope settles to zero, and at
    // 1e-12 it passes unchanged.
    EXPECT_EQ (settleEnvelope (9.9e-13f), 0.0f);
    EXPECT_EQ (settleEnvelope (1.0e-12f), 1.0e-12f);
    EXPECT_EQ (settleEnvelope (0.5f), 0.5f);
}
} // namespace
