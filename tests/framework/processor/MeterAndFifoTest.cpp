/*
 * Exercises two stores fed by the audio thread. LevelMeterSource keeps sample counts, peaks and
 * sums of squares per channel across blocks until take returns them, each channel taken on its
 * own; once its queue of queueLength blocks is full it holds further blocks combined until the
 * next accumulate. AnalyzerFifo copies a mono signal, the mean of the two channels for stereo,
 * only while set active, and drops whatever does not fit its free space.
 */
#include "framework/processor/AnalyzerFifo.h"
#include "framework/processor/LevelMeterSource.h"

#include <gtest/gtest.h>

#include <vector>

namespace kalvo::testing
{
TEST (LevelMeterSource, AccumulatesUntilTakenAndReportsItsChannels)
{
    LevelMeterSource meter;
    juce::AudioBuffer<float> stereo (2, 4);
    const float left[] = { 0.5f, -0.75f, 0.25f, 0.0f };
    stereo.copyFrom (0, 0, left, 4);
    stereo.clear (1, 0, 4);
    meter.accumulate (stereo);
    meter.accumulate (stereo);
    EXPECT_EQ (meter.getNumChannels(), 2);
    const auto l = meter.take (0);
    EXPECT_EQ (l.numSamples, 8);
    EXPECT_FLOAT_EQ (l.peak, 0.75f);
    // Left squares are 0.25, 0.5625, 0.0625 and 0, summing to 0.875 per block and 1.75 over two.
    EXPECT_FLOAT_EQ (l.sumSquares, 2.0f * (0.25f + 0.5625f + 0.0625f));
    EXPECT_EQ (meter.take (0).numSamples, 0) << "a second read finds no new block";
    EXPECT_EQ (meter.take (1).numSamples, 8) << "channel 1 is taken on its own";

    juce::AudioBuffer<float> mono (1, 4);
    mono.copyFrom (0, 0, left, 4);
    meter.accumulate (stereo);
    meter.accumulate (mono);
    // The reported channel count follows the latest block.
    EXPECT_EQ (meter.getNumChannels(), 1) << "a mono block";
    EXPECT_EQ (meter.take (0).numSamples, 8) << "channel 0 counts the stereo and the mono block";
    const auto right = meter.take (1);
    EXPECT_EQ (right.numSamples, 4) << "channel 1 counts only the stereo block";
    EXPECT_FLOAT_EQ (right.sumSquares, 0.0f) << "the silent right channel adds nothing";
}

TEST (LevelMeterSource, BlocksBeyondAFullQueueWaitCombinedForTheNextBlock)
{
    LevelMeterSource meter;
    juce::AudioBuffer<float> block (1, 4);
    block.clear();
    block.setSample (0, 2, 0.5f);
    const auto untaken = LevelMeterSource::queueLength + 10;
    for (int b = 0; b < untaken; ++b)
        meter.accumulate (block);
    EXPECT_EQ (meter.take (0).numSamples, 4 * LevelMeterSource::queueLength) << "a take finds the full queue";
    block.setSample (0, 2, -0.75f);
    meter.accumulate (block);
    const auto rest = meter.take (0);
    // Ten waiting blocks plus the new one make 11 blocks of 4 samples; the sum is ten times 0.25
    // plus 0.5625, that is 3.0625.
    EXPECT_EQ (rest.numSamples, 4 * 11) << "the ten waiting blocks come out with the next one";
    EXPECT_EQ (rest.peak, 0.75f);
    EXPECT_EQ (rest.sumSquares, 10 * 0.25f + 0.5625f);
}

TEST (AnalyzerFifo, CopiesNothingWhileNoAnalyzerReads)
{
    AnalyzerFifo fifo;
    juce::AudioBuffer<float> block (2, 512);
    block.clear();
    fifo.push (block);
    EXPECT_EQ (fifo.getNumReady(), 0);
}

TEST (AnalyzerFifo, FeedsMonoUnscaledAndStereoAsTheMean)
{
    AnalyzerFifo fifo;
    fifo.setActive (true);
    juce::AudioBuffer<float> mono (1, 3), stereo (2, 3);
    for (int i = 0; i < 3; ++i)
    {
        mono.setSample (0, i, 0.3f * (float) (i + 1));
        stereo.setSample (0, i, 0.2f);
        stereo.setSample (1, i, -0.6f * (float) i);
    }
    fifo.push (mono);
    fifo.push (stereo);
    float out[6] {};
    ASSERT_EQ (fifo.read (out, 6), 6);
    // Stereo means: (0.2 + 0)/2 = 0.1, (0.2 - 0.6)/2 = -0.2, (0.2 - 1.2)/2 = -0.5.
    const float expected[] = { 0.3f, 0.6f, 0.3f * 3.0f, 0.1f, -0.2f, -0.5f };
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ (out[i], expected[i]) << "sample " << i;
}

TEST (AnalyzerFifo, WritesOnlyTheFreeSpace)
{
    AnalyzerFifo fifo;
    fifo.setActive (true);
    const auto room = fifo.fifo.getFreeSpace();
    juce::AudioBuffer<float> filler (1, room - 100), block (1, 512);
    filler.clear();
    block.clear();
    fifo.push (filler);
    ASSERT_EQ (fifo.fifo.getFreeSpace(), 100);
    fifo.push (block);
    EXPECT_EQ (fifo.getNumReady(), room) << "100 of the 512 samples fit, the rest are dropped";
}
}
