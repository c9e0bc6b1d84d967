/*
 * Drives LevelMatch with a 1 kHz sine as the dry signal and the same sine scaled as the wet one,
 * then reads the published correction in dB. It must settle on the negated loudness difference
 * within 24 dB, wait half a second before correcting, hold on silence, survive a NaN or infinite
 * block, glide back to unity when switched off, and stay finite or unmatched at rates it cannot
 * use. The last two tests reach matching through TestProduct's toggleMatchedBypass and
 * processBlock.
 */
#include "framework/processor/LevelMatch.h"
#include "TestProduct.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kalvo::testing
{
namespace
{
// Samples per block passed to process; runMatch truncates seconds * rate / 480 to whole blocks, so
// a 0.49 s call feeds fewer samples than a 0.5 s one.
constexpr int matchBlock = 480;

/** Feeds seconds of a 1 kHz sine as dry and the same sine scaled by wetGainDb as wet. */
float runMatch (LevelMatch& match, double seconds, float dryAmplitude, float wetGainDb, bool matchOn, double& phase)
{
    juce::AudioBuffer<float> dry (2, matchBlock), wet (2, matchBlock);
    // A wetGainDb of +6 gives a scale near 1.995 and -6 near 0.501; the -1000 dB floor keeps every
    // gain used here above the zero cut-off.
    const auto wetScale = juce::Decibels::decibelsToGain (wetGainDb, -1000.0f);
    for (int block = 0; block < (int) (seconds * rate / matchBlock); ++block)
    {
        for (int i = 0; i < matchBlock; ++i)
        {
            // phase is carried by reference, so consecutive calls continue one unbroken sine
            // instead of restarting it at zero.
            const auto x = dryAmplitude * (float) std::sin (phase);
            phase += juce::MathConstants<double>::twoPi * 1000.0 / rate;
            for (int ch = 0; ch < 2; ++ch)
            {
                dry.setSample (ch, i, x);
                wet.setSample (ch, i, x * wetScale);
            }
        }
        // process measures both buffers and may scale wet in place, which is why both are
        // rewritten every block.
        match.process (dry, wet, 2, matchBlock, matchOn);
    }
    return match.getGainDb();
}
}

TEST (LevelMatch, SettlesOnTheLoudnessDifferenceWithinTwentyFourDecibels)
{
    struct Case { const char* name; float wetGainDb; float expectedDb; };
    // The expected correction is the negated wet gain, capped at 24 dB: 30 dB louder comes back as
    // -24.
    const Case cases[] = {
        { "effect 6 dB louder", 6.0f, -6.0f },
        { "effect 6 dB quieter", -6.0f, 6.0f },
        { "effect 30 dB louder is held at 24 dB", 30.0f, -24.0f },
    };
    for (const auto& c : cases)
    {
        LevelMatch match;
        match.prepare (rate);
        double phase = 0.0;
        EXPECT_NEAR (runMatch (match, 20.0, 0.1f, c.wetGainDb, true, phase), c.expectedDb, 0.05f) << c.name;
    }
}

TEST (LevelMatch, WaitsHalfASecondBeforeTheFirstCorrection)
{
    LevelMatch match;
    match.prepare (rate);
    double phase = 0.0;
    // Both calls share match and phase, so the second brings the total past half a second and the
    // first correction, however small, turns negative.
    EXPECT_EQ (runMatch (match, 0.49, 0.1f, 6.0f, true, phase), 0.0f) << "fewer than five 100 ms blocks measured";
    EXPECT_LT (runMatch (match, 0.5, 0.1f, 6.0f, true, phase), -0.01f);
}

TEST (LevelMatch, HoldsItsGainOnSilence)
{
    LevelMatch match;
    match.prepare (rate);
    double phase = 0.0;
    const auto settled = runMatch (match, 20.0, 0.1f, 6.0f, true, phase);
    // With zero amplitude on both sides the gain must stay at its settled value for five seconds.
    EXPECT_NEAR (runMatch (match, 5.0, 0.0f, 6.0f, true, phase), settled, 0.01f) << "silence is below the gate";
}

TEST (LevelMatch, AWetBlockThatIsNoNumberDoesNotStopTheMeasurement)
{
    struct Case { const char* name; float sample; };
    const Case cases[] = { { "NaN", std::numeric_limits<float>::quiet_NaN() },
                           { "infinity", std::numeric_limits<float>::infinity() } };
    for (const auto& c : cases)
    {
        LevelMatch match;
        match.prepare (rate);
        double phase = 0.0;
        runMatch (match, 1.0, 0.1f, 6.0f, true, phase);
        juce::AudioBuffer<float> dry (2, matchBlock), wet (2, matchBlock);
        fill (dry, 0.1f);
        fill (wet, c.sample);
        // One 0.1 dry block against a NaN or infinite wet block; the wet level then drops 6 dB
        // under the dry, and the correction must still settle on +6.
        match.process (dry, wet, 2, matchBlock, true);
        EXPECT_NEAR (runMatch (match, 20.0, 0.1f, -6.0f, true, phase), 6.0f, 0.05f)
            << c.name << " in one wet block: the gain follows the effect's level after it";
    }
}

TEST (LevelMatch, GlidesBackToUnityWhenSwitchedOff)
{
    LevelMatch match;
    match.prepare (rate);
    double phase = 0.0;
    runMatch (match, 20.0, 0.1f, 6.0f, true, phase);
    const auto afterOneSecond = runMatch (match, 1.0, 0.1f, 6.0f, false, phase);
    const auto startGain = juce::Decibels::decibelsToGain (-6.02f);
    // Worked figure: startGain is about 0.5, so after one second the gain is 1 - 0.5 * exp(-2/3),
    // about 0.743, near -2.58 dB.
    const auto expectedGain = 1.0f - (1.0f - startGain) * std::exp (-1.0f / 1.5f);
    EXPECT_NEAR (afterOneSecond, juce::Decibels::gainToDecibels (expectedGain), 0.05f) << "linear glide, time constant 1.5 s";
    // Thirty more seconds end the glide; the published figure must be exactly zero, not merely
    // close.
    EXPECT_EQ (runMatch (match, 30.0, 0.1f, 6.0f, false, phase), 0.0f) << "unity published once the glide ends";

    juce::AudioBuffer<float> dry (2, 16), wet (2, 16);
    fill (dry, 0.3f);
    fill (wet, 0.7f);
    match.process (dry, wet, 2, 16, false);
    EXPECT_EQ (wet.getSample (1, 15), 0.7f) << "idle Match leaves the wet signal untouched";
}

TEST (LevelMatch, ARateTheLoudnessFilterCannotRunAtNeverTurnsTheEffectIntoNaN)
{
    // Below twice the shelf frequency (about 3.4 kHz) the pre-filter's poles leave the unit circle.
    struct Case { const char* name; double sampleRate; };
    const Case cases[] = { { "no sample rate", 0.0 }, { "1 kHz", 1000.0 }, { "3.3 kHz", 3300.0 } };
    for (const auto& c : cases)
    {
        LevelMatch match;
        match.prepare (c.sampleRate);
        juce::AudioBuffer<float> dry (2, 64), wet (2, 64);
        auto everySampleFinite = true;
        for (int block = 0; block < 1000; ++block)
        {
            for (int i = 0; i < 64; ++i)
                for (int ch = 0; ch < 2; ++ch)
                {
                    // The sine advances 0.3 radians per sample whatever the rate, and wet is twice
                    // dry so a working match has something to correct.
                    const auto x = 0.1f * (float) std::sin (0.3 * (block * 64 + i));
                    dry.setSample (ch, i, x);
                    wet.setSample (ch, i, 2.0f * x);
                }
            match.process (dry, wet, 2, 64, true);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 64; ++i)
                    everySampleFinite = everySampleFinite && std::isfinite (wet.getSample (ch, i));
        }
        EXPECT_TRUE (everySampleFinite) << c.name << ": the wet signal stays finite";
        EXPECT_TRUE (std::isfinite (match.getGainDb())) << c.name << ": the published gain stays finite";
    }
}

TEST (LevelMatch, ARateThatIsNotFiniteAndAboveZeroLeavesTheEffectUnmatched)
{
    struct Case { const char* name; double sampleRate; };
    const Case cases[] = { { "NaN", std::numeric_limits<double>::quiet_NaN() },
                           { "infinite", std::numeric_limits<double>::infinity() },
                           { "negative", -48000.0 } };
    for (const auto& c : cases)
    {
        LevelMatch match;
        match.prepare (c.sampleRate);
        juce::AudioBuffer<float> dry (2, 64), wet (2, 64);
        for (int block = 0; block < 2000; ++block)
        {
            fill (dry, 0.1f);
            fill (wet, 0.2f);
            match.process (dry, wet, 2, 64, true);
        }
        // After 2000 blocks the wet signal is still the 0.2 written into it and no correction is
        // published.
        EXPECT_EQ (wet.getSample (1, 63), 0.2f) << c.name << ": the wet signal passes unscaled";
        EXPECT_EQ (match.getGainDb(), 0.0f) << c.name << ": 0 dB is published";
    }
}

TEST (MatchedBypass, AltClickSwitchesBypassAndMatchTogetherAndBack)
{
    TestProduct product;
    ASSERT_FALSE (product.matchEnabled.load());
    // toggleMatchedBypass returns the bypass state it just set; the first call turns bypass and
    // Match on together.
    EXPECT_TRUE (product.toggleMatchedBypass());
    EXPECT_TRUE (product.matchEnabled.load());
    EXPECT_TRUE (product.bypassParameter->get());
    EXPECT_FALSE (product.toggleMatchedBypass());
    EXPECT_FALSE (product.matchEnabled.load()) << "Match returns to its state before the first Alt-click";
    EXPECT_FALSE (product.bypassParameter->get());
    EXPECT_TRUE (product.undoManager.canUndo()) << "the bypass switch is an undo step";
}

TEST (MatchedBypass, MatchLevelsTheEffectInsideTheProcessor)
{
    TestProduct product;
    product.prepareToPlay (rate, matchBlock);
    product.matchEnabled = true;
    juce::AudioBuffer<float> buffer (2, matchBlock);
    juce::MidiBuffer midi;
    double phase = 0.0;
    for (int block = 0; block < (int) (15.0 * rate / matchBlock); ++block)
    {
        // phase advances in the loop header, once per sample index, shared by both channels.
        for (int i = 0; i < matchBlock; ++i, phase += juce::MathConstants<double>::twoPi * 1000.0 / rate)
            for (int ch = 0; ch < 2; ++ch)
                buffer.setSample (ch, i, 0.1f * (float) std::sin (phase));
        product.processBlock (buffer, midi);
    }
    // 15 s of a 0.1 sine through the doubling product: the match settles on -6.02 dB and the
    // output magnitude returns to about 0.1.
    EXPECT_NEAR (product.getMatchGainDb(), -6.02f, 0.05f) << "the test product's gain of 2 is +6.02 dB";
    EXPECT_NEAR (buffer.getMagnitude (0, 0, matchBlock), 0.1f, 0.002f) << "the output is as loud as the input";
}
}
