/*
 * Tests the output gain helpers. outputGainTarget turns output and auto gain decibels into one
 * linear factor, and applyOutputGain scales a buffer while an OutputGainSmoother moves toward that
 * factor. The cases cover bit-exact unity, a ramp of equal dB steps with a fixed length, an
 * instant jump on restart, identical gain on every channel, and holding the previous gain when the
 * target is not finite. Every test starts from preparedSmoother, which sits at unity and is reset
 * for fs and outputGainRampSeconds before any audio is applied.
 */
#include "equalizer/engine/OutputGain.h"
#include "SignalConstants.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace quirn;

using quirn::testing::fs;

// Every channel is filled with one constant, so on a block of 1.0 each output sample equals the
// gain that was applied to it.
juce::AudioBuffer<float> constantBlock (int channels, int samples, float value)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int c = 0; c < channels; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), value, samples);
    return buffer;
}

// The smoother starts at a gain of 1.0. reset sets the ramp from the sample rate and
// outputGainRampSeconds, which fixes the ramp length the tests count in samples.
OutputGainSmoother preparedSmoother()
{
    OutputGainSmoother gain (1.0f);
    gain.reset (fs, outputGainRampSeconds);
    return gain;
}

TEST (OutputGain, TargetAddsOutputAndAutoGainInDecibels)
{
    EXPECT_FLOAT_EQ (outputGainTarget (0.0f, 0.0f), 1.0f);
    // -6 dB is 10^(-6/20) ≈ 0.501187.
    EXPECT_NEAR (outputGainTarget (-6.0f, 0.0f), 0.501187f, 1.0e-6f);
    // The two decibel values add: +3 dB plus -9 dB gives -6 dB, the same factor as the line above.
    EXPECT_NEAR (outputGainTarget (3.0f, -9.0f), 0.501187f, 1.0e-6f) << "+3 dB output with -9 dB auto gain";
}

TEST (OutputGain, LeavesSamplesUntouchedAtUnity)
{
    auto gain = preparedSmoother();
    auto buffer = constantBlock (2, 64, 0.3f);
    // One sample is set one float step above 0.3. Any rounding multiply by a factor near 1 would
    // show up on it.
    buffer.setSample (1, 5, std::nextafter (0.3f, 1.0f));
    applyOutputGain (gain, buffer, outputGainTarget (0.0f, 0.0f), false);
    EXPECT_EQ (buffer.getSample (0, 0), 0.3f);
    EXPECT_EQ (buffer.getSample (1, 5), std::nextafter (0.3f, 1.0f)) << "unity gain must not touch a single bit";
}

TEST (OutputGain, RampsGeometricallyOverEightyMilliseconds)
{
    auto gain = preparedSmoother();
    // The ramp length is floor(0.08 · fs), so at 48 kHz it would be 3840 samples.
    const int rampLength = static_cast<int> (std::floor (0.08 * fs));
    auto buffer = constantBlock (2, rampLength + 100, 1.0f);
    const float target = outputGainTarget (-6.0f, 0.0f);
    applyOutputGain (gain, buffer, target, false);

    // The input is all 1.0, so the first sample's level in dB is the first step away from 0 dB.
    const double stepDb = 20.0 * std::log10 (double (buffer.getSample (0, 0)));
    EXPECT_LT (stepDb, 0.0) << "the ramp starts moving at the first sample";
    // Each index checked needs i - 1 ≥ 0. The last one, rampLength - 2, is the final step before
    // the target is reached.
    for (int i : { 1, 500, 2000, rampLength - 2 })
    {
        const double db = 20.0 * std::log10 (double (buffer.getSample (0, i)))
                        - 20.0 * std::log10 (double (buffer.getSample (0, i - 1)));
        EXPECT_NEAR (db, stepDb, 1.0e-4) << "equal dB steps at sample " << i;
        EXPECT_EQ (buffer.getSample (1, i), buffer.getSample (0, i)) << "every channel takes the same gain";
    }
    // Counting the first sample, the target is reached at index rampLength - 1, which is
    // rampLength samples into the ramp.
    EXPECT_GT (buffer.getSample (0, rampLength - 2), target) << "still ramping before " << rampLength << " samples";
    EXPECT_FLOAT_EQ (buffer.getSample (0, rampLength - 1), target) << "ramp ends after " << rampLength << " samples";
    EXPECT_FLOAT_EQ (buffer.getSample (0, rampLength + 99), target);
}

TEST (OutputGain, JumpsWithoutRampOnRestart)
{
    auto gain = preparedSmoother();
    auto buffer = constantBlock (1, 16, 1.0f);
    const float target = outputGainTarget (-12.0f, 0.0f);
    // With restart set, the gain jumps straight to the target from the first sample.
    applyOutputGain (gain, buffer, target, true);
    EXPECT_FLOAT_EQ (buffer.getSample (0, 0), target);
    EXPECT_FLOAT_EQ (buffer.getSample (0, 15), target);
}

TEST (OutputGain, SteadyGainScalesEveryChannel)
{
    auto gain = preparedSmoother();
    const float target = outputGainTarget (6.0f, 0.0f);
    // The warm-up is 4000 samples, and the check on the last sample of the next block expects the
    // ramp to have ended by then.
    auto warmUp = constantBlock (3, 4000, 1.0f);
    applyOutputGain (gain, warmUp, target, false);
    auto buffer = constantBlock (3, 32, 0.5f);
    applyOutputGain (gain, buffer, target, false);
    for (int c = 0; c < 3; ++c)
        EXPECT_FLOAT_EQ (buffer.getSample (c, 31), 0.5f * target) << "channel " << c << " after the ramp";
}

TEST (OutputGain, ATargetThatIsNotFiniteKeepsTheGainItHad)
{
    const float half = outputGainTarget (-6.0f, 0.0f);
    for (const bool restart : { false, true })
        for (const float target : { std::nanf (""), INFINITY, outputGainTarget (std::nanf (""), 0.0f) })
        {
            auto gain = preparedSmoother();
            auto warmUp = constantBlock (1, 8, 1.0f);
            // restart jumps the smoother straight to the -6 dB factor, so a known gain is in place
            // before the bad target arrives.
            applyOutputGain (gain, warmUp, half, true);
            auto buffer = constantBlock (1, 16, 1.0f);
            applyOutputGain (gain, buffer, target, restart);
            // With and without restart, the gain must still equal half at the last sample.
            EXPECT_FLOAT_EQ (buffer.getSample (0, 15), half) << "target " << target << (restart ? " on restart" : " while running");
        }
}
} // namespace
