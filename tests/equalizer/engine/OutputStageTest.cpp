/*
 * Drives the whole processor through BandRig to check its output stage. With no band, 0 dB output
 * and no auto gain, the signal must pass bit for bit. A change of the output parameter must ramp
 * in equal dB steps over 80 ms. The first audio after prepareToPlay must start at the output gain
 * without a ramp, even after zero-length blocks. With a sample rate of 0, listening and auto gain
 * must keep the output finite. Signals are two vectors of float, one per channel.
 */
#include "BandRig.h"
#include "SignalConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using quirn::testing::BandRig;

using quirn::testing::fs;

// A constant of 1.0 makes each output sample equal to the gain applied to it.
std::vector<std::vector<float>> constant (int length, float value)
{
    return std::vector<std::vector<float>> (2, std::vector<float> (static_cast<size_t> (length), value));
}

TEST (OutputStage, UnityLeavesEverySampleUntouched)
{
    BandRig rig (fs);
    // The fixed seed of 7 makes the noise, and so the comparison, repeatable.
    juce::Random random (7);
    std::vector<std::vector<float>> signal (2, std::vector<float> (4096));
    for (auto& channel : signal)
        for (auto& x : channel)
            x = random.nextFloat() * 2.0f - 1.0f;
    auto processed = signal;
    rig.process (processed);
    // The vectors are compared with ==, so every float must match exactly.
    EXPECT_EQ (processed, signal) << "no band, 0 dB output, no auto gain: the signal passes bit for bit";
}

TEST (OutputStage, OutputChangeRampsInEqualDecibelStepsOverEightyMilliseconds)
{
    BandRig rig (fs);
    // One block runs first, so the output change arrives while audio is running and not on the
    // first block after prepare. That first block starts at the gain without a ramp, as
    // FirstBlockAfterPrepare checks.
    auto warmUp = constant (4800, 1.0f);
    rig.process (warmUp);
    rig.setGlobal ("output", -6.0f);
    auto signal = constant (9600, 1.0f);
    rig.process (signal);

    const auto& out = signal[0];
    const auto at = [&out] (int i) { return double (out[static_cast<size_t> (i)]); };
    const int ramp = static_cast<int> (0.08 * fs);
    // The input is constant, so the ratio of neighbouring samples is the per-sample gain step.
    const double step = 20.0 * std::log10 (at (1) / at (0));
    EXPECT_NEAR (20.0 * std::log10 (at (ramp / 2) / at (ramp / 2 - 1)), step, 1.0e-4) << "equal dB steps";
    // Equal dB steps mean that half way through the ramp the level is half of -6 dB, so -3 dB.
    // Index ramp / 2 - 1 is used because sample 0 has already taken one step.
    EXPECT_NEAR (20.0 * std::log10 (at (ramp / 2 - 1)), -3.0, 0.01) << "half the ramp, half the dB";
    EXPECT_GT (at (ramp - 2), std::pow (10.0, -6.0 / 20.0)) << "still moving just before 80 ms";
    EXPECT_NEAR (at (ramp + 1), std::pow (10.0, -6.0 / 20.0), 1.0e-6) << "-6 dB after 80 ms";
    EXPECT_EQ (signal[1], signal[0]) << "both channels take the same gain";
}

// Blocks of no samples the host may send between prepare and the first audio.
class FirstBlockAfterPrepare : public ::testing::TestWithParam<int> {};

TEST_P (FirstBlockAfterPrepare, StartsAtTheOutputGain)
{
    BandRig rig (fs);
    // The output is set before prepareToPlay, so prepare must pick up +6 dB as its starting gain.
    rig.setGlobal ("output", 6.0f);
    rig.processor->prepareToPlay (fs, 2048);
    juce::MidiBuffer midi;
    // GetParam() zero-length blocks of two channels are processed before any audio.
    for (int i = 0; i < GetParam(); ++i)
    {
        juce::AudioBuffer<float> empty (2, 0);
        rig.processor->processBlock (empty, midi);
    }
    auto signal = constant (64, 0.25f);
    rig.process (signal);
    // Without a ramp the first sample is already 0.25 · 10^(6/20) ≈ 0.25 · 1.995 ≈ 0.499.
    EXPECT_NEAR (signal[0][0], 0.25f * std::pow (10.0f, 6.0f / 20.0f), 1.0e-6f)
        << "no ramp after prepare and " << GetParam() << " empty blocks";
}

INSTANTIATE_TEST_SUITE_P (EmptyBlocks, FirstBlockAfterPrepare, ::testing::Values (0, 1),
                          [] (const auto& row) { return row.param == 0 ? std::string ("Directly") : std::string ("AfterAnEmptyBlock"); });

// At a sample rate no filter can be designed for (a host that prepares at 0 Hz), listening
// and auto gain give up quietly instead of turning the output into NaN.
class UnusableSampleRate : public ::testing::TestWithParam<bool> {};

TEST_P (UnusableSampleRate, KeepsTheOutputFinite)
{
    const bool listening = GetParam();
    BandRig rig (0.0);
    // Band 0 is switched on at -6 dB, so both listening and auto gain have a band to work on.
    rig.set (0, "on", 1.0f);
    rig.set (0, "gain", -6.0f);
    // The parameter chooses the stage. true solos band 0 through soloBand, and false turns the
    // autoGain global on.
    if (listening)
        rig.processor->soloBand.store (0);
    else
        rig.setGlobal ("autoGain", 1.0f);
    auto signal = constant (256, 0.25f);
    rig.process (signal);
    for (const auto& channel : signal)
        for (const float x : channel)
            ASSERT_TRUE (std::isfinite (x)) << (listening ? "listening" : "auto gain") << " at 0 Hz";
    // autoGainDb must stay at 0 dB when the rate is 0 Hz.
    EXPECT_EQ (rig.processor->autoGainDb.load(), 0.0f) << "nothing to compensate at 0 Hz";
}

INSTANTIATE_TEST_SUITE_P (Stages, UnusableSampleRate, ::testing::Bool(),
                          [] (const auto& row) { return row.param ? std::string ("Listening") : std::string ("AutoGain"); });
} // namespace
