/*
 * Checks how the product handles breaks in processing. A host reset soon after a block crossfades
 * the output step, and a late reset does not. A wall-clock gap during playback restarts the effect
 * and fades it in, while real-time long blocks, locates, offline renders and a stopped transport
 * each behave differently. The fixture gives the product a test play head whose position play()
 * advances by each block's length, so consecutive blocks look contiguous unless a test moves the
 * position. Timing rests on real sleeps, so these tests take wall-clock time.
 */
#include "TestProduct.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kalvo::testing
{
namespace
{

/** A host transport that plays (or not) at a position the test sets. */
class TestPlayHead final : public juce::AudioPlayHead
{
public:
    // Reports only the play state and sample position; every other field of PositionInfo stays
    // unset.
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (playing);
        info.setTimeInSamples (position);
        return info;
    }

    bool playing = true;
    juce::int64 position = 0;
};

class Restart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        product.setPlayHead (&playHead);
        product.prepareToPlay (rate, 512);
    }

    juce::AudioBuffer<float> play (float value, int numSamples)
    {
        auto out = processConstant (product, value, numSamples);
        playHead.position += numSamples;
        return out;
    }

    TestPlayHead playHead;
    TestProduct product;
};
}

TEST_F (Restart, QuickHostResetFadesTheStepOverSevenMilliseconds)
{
    play (0.25f, 512); // output 0.5
    product.gain = 0.0f;
    product.reset();
    const auto out = play (0.25f, 512);
    const auto length = (int) std::lround (rate * 0.007); // 336
    EXPECT_EQ (product.resetCalls, 2) << "prepare and the host reset";
    EXPECT_FLOAT_EQ (out.getSample (0, 0), 0.5f) << "the first new sample equals the last old one";
    // Channel 1 at sample 168, half of the 336-sample fade, is 0.25: the midpoint of a raised
    // cosine from 0.5 down to 0.0.
    EXPECT_NEAR (out.getSample (1, length / 2), 0.25f, 1.0e-6f) << "half way down the raised cosine";
    EXPECT_EQ (out.getSample (0, length), 0.0f) << "the step is gone after " << length << " samples";
}

TEST_F (Restart, SlowHostResetIsNotDeclicked)
{
    play (0.25f, 512);
    product.gain = 0.0f;
    juce::Thread::sleep (130);
    product.reset();
    EXPECT_EQ (play (0.25f, 512).getSample (0, 0), 0.0f) << "a reset more than 100 ms after the last block";
}

TEST_F (Restart, GapDuringContinuousPlaybackFadesTheEffectBackIn)
{
    play (0.25f, 512);
    const auto before = juce::Time::getMillisecondCounter();
    juce::Thread::sleep (300);
    // Advances the position by the real time slept, for example 300 ms at 48 kHz is 14400 samples,
    // so the gap looks like continuous playback rather than a locate.
    playHead.position += (juce::int64) ((juce::Time::getMillisecondCounter() - before) * rate / 1000.0);
    const auto out = play (0.25f, 512);
    const auto ramp = (float) std::floor (rate * 0.03);
    EXPECT_EQ (product.resetCalls, 2) << "the gap resets the effect";
    EXPECT_TRUE (product.sawRestart);
    // After the restart the bypass ramp runs toward wet; with a 1440-sample ramp the first sample
    // is 0.25 + 0.25/1440, dry plus one step of the wet-minus-dry difference.
    EXPECT_NEAR (out.getSample (0, 0), 0.25f + 0.25f / ramp, 1.0e-6f) << "the effect restarts from dry";
    EXPECT_NEAR (out.getSample (0, 511), 0.25f + 0.25f * 512.0f / ramp, 1.0e-5f) << "and fades in over the bypass ramp";
}

TEST_F (Restart, LongBlocksStreamedInRealTimeAreNoGap)
{
    // Each block holds 300 ms of audio, and the host calls for the next one when it has played.
    const auto samples = (int) (rate * 0.3);
    play (0.25f, samples);
    juce::Thread::sleep (300);
    const auto out = play (0.25f, samples);
    EXPECT_EQ (product.resetCalls, 1) << "only the prepare";
    EXPECT_FALSE (product.sawRestart);
    EXPECT_FLOAT_EQ (out.getSample (0, 0), 0.5f);
}

TEST_F (Restart, AQuickResetBeforeALongBlockIsDeclicked)
{
    // The reset comes right after a block of 200 ms; the next block, when that audio has played.
    const auto samples = (int) (rate * 0.2);
    play (0.25f, samples);
    product.gain = 0.0f;
    product.reset();
    juce::Thread::sleep (200);
    EXPECT_FLOAT_EQ (play (0.25f, samples).getSample (0, 0), 0.5f) << "the first new sample equals the last old one";
}

TEST_F (Restart, GapAfterALocateRestartsAtFullLevel)
{
    play (0.25f, 512);
    juce::Thread::sleep (300);
    // Adding ten seconds beyond the elapsed time makes the gap a jump of the host position rather
    // than continuous playback.
    playHead.position += 10 * (juce::int64) rate;
    const auto out = play (0.25f, 512);
    EXPECT_EQ (product.resetCalls, 2);
    EXPECT_FLOAT_EQ (out.getSample (0, 0), 0.5f) << "a jump of the host's position restarts at once";
}

TEST_F (Restart, OfflineRenderingSlowerThanRealTimeIsNoGap)
{
    product.setNonRealtime (true);
    play (0.25f, 512);
    juce::Thread::sleep (300);
    play (0.25f, 512);
    EXPECT_EQ (product.resetCalls, 1) << "only the prepare: a slow offline block is the next one of the render";
    EXPECT_FALSE (product.sawRestart) << "the effect goes on from where it was";
}

TEST_F (Restart, APositionAtTheEndOfItsRangeIsProcessedLikeAnyOther)
{
    // The next block's end would pass the int64 maximum; the second block must still come out at
    // the full wet level.
    playHead.position = std::numeric_limits<juce::int64>::max() - 100;
    processConstant (product, 0.25f, 512);
    EXPECT_FLOAT_EQ (processConstant (product, 0.25f, 512).getSample (0, 0), 0.5f)
        << "a host position with no room for the block after it (an overflow, under UBSan)";
}

TEST_F (Restart, GapWhileStoppedRestartsAtFullLevel)
{
    playHead.playing = false;
    play (0.25f, 512);
    juce::Thread::sleep (300);
    EXPECT_FLOAT_EQ (play (0.25f, 512).getSample (0, 0), 0.5f);
}
}
