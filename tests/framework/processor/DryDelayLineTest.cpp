/*
 * Tests for DryDelayLine, which delays the dry signal by a set number of samples in a ring of
 * preparedLength samples. prepare sets the channel count. jumpTo moves the delay at once, and
 * setDelay moves it over a crossfade, queuing any change made during a fade. process takes input
 * and scratch buffers and yields the delayed, sanitised audio. Ramp inputs make each output sample
 * name the input sample it came from.
 */
#include "framework/processor/DryDelayLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kalvo::testing
{
namespace
{
/** Runs a ramp 1, 2, 3... through the line and returns the output. */
juce::AudioBuffer<float> runRamp (DryDelayLine& line, int numSamples, float& next)
{
    // out starts empty and takes a copy, because the buffer process hands back may be scratch,
    // which ends with this function.
    juce::AudioBuffer<float> in (1, numSamples), scratch (1, numSamples), out;
    for (int i = 0; i < numSamples; ++i)
        in.setSample (0, i, next++);
    out.makeCopyOf (line.process (in, scratch, 1, numSamples));
    return out;
}
}

TEST (DryDelayLine, OutputIsTheInputShiftedByTheDelayWhateverTheBlockSize)
{
    struct Case { const char* name; int blockSize; int delay; };
    const Case cases[] = {
        { "blocks that divide the ring, no delay", 512, 0 },
        { "blocks that straddle the ring's end, no delay", 333, 0 },
        { "short delay", 333, 37 },
        { "longest delay", 4096, DryDelayLine::maximumDelay },
        { "blocks longer than the ring holds ahead of the longest delay", 70000, DryDelayLine::maximumDelay },
    };
    for (const auto& c : cases)
    {
        DryDelayLine line;
        line.prepare (2);
        line.jumpTo (c.delay);
        float next = 1.0f;
        juce::AudioBuffer<float> in (2, c.blockSize), scratch (2, c.blockSize);
        // Keeps feeding blocks until at least three ring lengths have passed, so the write
        // position wraps the ring several times at every block size.
        for (int block = 0; block * c.blockSize < 3 * DryDelayLine::preparedLength; ++block)
        {
            const auto first = next;
            for (int i = 0; i < c.blockSize; ++i, ++next)
                for (int ch = 0; ch < 2; ++ch)
                    in.setSample (ch, i, ch == 0 ? next : -next);
            const auto& out = line.process (in, scratch, 2, c.blockSize);
            // Checks the first, middle and last sample of each block, where a wrap or a block
            // boundary would misplace data.
            for (int i : { 0, c.blockSize / 2, c.blockSize - 1 })
            {
                // The input at sample i is first + i, so the delayed output is first + i − delay;
                // values at or below zero lie before the ramp began, where the ring is silent.
                // With delay 37 in block 0, sample 0 gives 1 − 37 → 0 and sample 166 gives 130.
                const auto expected = juce::jmax (0.0f, first + (float) (i - c.delay));
                ASSERT_EQ (out.getSample (0, i), expected) << c.name << ", block " << block << ", sample " << i;
                ASSERT_EQ (out.getSample (1, i), -expected) << c.name << ", channel 1";
            }
        }
    }
}

TEST (DryDelayLine, SanitisesTheInputOnItsWayIn)
{
    DryDelayLine line;
    line.prepare (1);
    juce::AudioBuffer<float> in (1, 4), scratch (1, 4);
    // NaN and −infinity become 0, 3e6 is clamped to 1e6, and 0.5 passes unchanged.
    const float samples[] = { std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity(), 3.0e6f, 0.5f };
    in.copyFrom (0, 0, samples, 4);
    const auto& out = line.process (in, scratch, 1, 4);
    const float expected[] = { 0.0f, 0.0f, 1.0e6f, 0.5f };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (in.getSample (0, i), expected[i]) << "input sample " << i << " repaired in place";
        EXPECT_EQ (out.getSample (0, i), expected[i]) << "dry sample " << i << " is the repaired input";
    }
}

TEST (DryDelayLine, DelaysByTheSetDistance)
{
    DryDelayLine line;
    line.prepare (1);
    line.jumpTo (10);
    float next = 1.0f;
    const auto out = runRamp (line, 100, next);
    // With delay 10, output index 10 holds ramp value 1, and index 99 holds 100 − 10 = 90.
    EXPECT_EQ (out.getSample (0, 9), 0.0f) << "before the delay the ring is silent";
    EXPECT_EQ (out.getSample (0, 10), 1.0f);
    EXPECT_EQ (out.getSample (0, 99), 90.0f);
}

TEST (DryDelayLine, CrossfadesAlongARaisedCosineAndQueuesChangesMeanwhile)
{
    DryDelayLine line;
    line.prepare (1);
    float next = 1.0f;
    // 1000 samples at delay 0 fill the ring, so the later 100-sample read lands on real ramp
    // values (901 and up) rather than silence.
    runRamp (line, 1000, next); // delay 0: output = input
    // The first call starts an 8-sample fade toward 100; the second arrives while it runs and is
    // only queued.
    line.setDelay (100, 8);
    line.setDelay (200, 8);
    EXPECT_EQ (line.getPendingDelay(), 200) << "a change during a crossfade is queued";
    const auto out = runRamp (line, 16, next);
    for (int i = 0; i < 8; ++i)
    {
        const auto x = 1001.0f + (float) i;
        // Raised-cosine weight running from 0 toward 1 over the fade: i = 0 gives w = 0, and i = 4
        // gives cos(π/2) = 0, so w = 0.5 and the expected output is 1005 − 50 = 955.
        const auto w = 0.5f - 0.5f * std::cos (juce::MathConstants<float>::pi * (1.0f - (float) (8 - i) / 8.0f));
        EXPECT_NEAR (out.getSample (0, i), x + w * ((x - 100.0f) - x), 1.0e-3f) << "fade to 100 at sample " << i;
    }
    EXPECT_EQ (line.getDelay(), 200) << "the queued delay starts when the first fade ends";
    // The second fade starts at weight 0, so sample 8 is still fully the 100-sample delay: 1009 −
    // 100 = 909.
    EXPECT_NEAR (out.getSample (0, 8), 1009.0f - 100.0f, 1.0e-3f) << "the second fade starts from 100";
    EXPECT_EQ (line.getPendingDelay(), -1);
}

TEST (DryDelayLine, JumpsWithoutAFadeAndClampsToTheRing)
{
    DryDelayLine line;
    line.prepare (2);
    // setDelay clamps to preparedLength − 1, while jumpTo clamps to maximumDelay and raises
    // negatives to 0.
    line.setDelay (1 << 20, 0);
    EXPECT_EQ (line.getDelay(), DryDelayLine::preparedLength - 1);
    line.jumpTo (1 << 20);
    EXPECT_EQ (line.getDelay(), DryDelayLine::maximumDelay);
    line.jumpTo (-5);
    EXPECT_EQ (line.getDelay(), 0);
}

TEST (DryDelayLine, BlocksLongerThanTheRingStayAligned)
{
    DryDelayLine line;
    line.prepare (1);
    line.jumpTo (DryDelayLine::maximumDelay);
    float next = 1.0f;
    // The last ramp value is 2·preparedLength, so after maximumDelay the last output is
    // 2·preparedLength − maximumDelay; this only holds if the line keeps read and write aligned
    // across a block longer than the ring.
    const auto out = runRamp (line, DryDelayLine::preparedLength * 2, next);
    EXPECT_EQ (out.getSample (0, DryDelayLine::preparedLength * 2 - 1),
               (float) (DryDelayLine::preparedLength * 2 - DryDelayLine::maximumDelay));
}
}
