#include "framework/processor/LevelMeterSource.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace kalvo::testing
{
// Blocks of whole numbers, so that every sum of squares is exact and a block lost or counted
// twice shows in the totals.
TEST (LevelMeterConcurrency, AReaderTakingWhileBlocksArriveLosesNoBlockAndCountsNoneTwice)
{
    constexpr int blocks = 20000, blockSize = 64;
    juce::AudioBuffer<float> block (2, blockSize);
    for (int i = 0; i < blockSize; ++i)
    {
        block.setSample (0, i, 1.0f);
        block.setSample (1, i, i == 0 ? -2.0f : 0.0f);
    }
    LevelMeterSource meter;
    std::atomic<bool> writing { true };
    std::thread writer ([&]
    {
        for (int b = 0; b < blocks; ++b)
            meter.accumulate (block);
        writing.store (false);
    });

    long long samples[2] {};
    double sums[2] {};
    float peaks[2] {};
    const auto takeAll = [&]
    {
        for (int ch = 0; ch < 2; ++ch)
        {
            const auto taken = meter.take (ch);
            samples[ch] += taken.numSamples;
            sums[ch] += taken.sumSquares;
            peaks[ch] = std::max (peaks[ch], taken.peak);
        }
    };
    while (writing.load())
        takeAll();
    writer.join();
    takeAll();

    EXPECT_EQ (samples[0], (long long) blocks * blockSize) << "samples of channel 0 over all reads";
    EXPECT_EQ (samples[1], (long long) blocks * blockSize) << "samples of channel 1 over all reads";
    EXPECT_EQ (sums[0], (double) blocks * blockSize) << "sum of squares of channel 0 over all reads";
    EXPECT_EQ (sums[1], 4.0 * blocks) << "sum of squares of channel 1 over all reads";
    EXPECT_EQ (peaks[0], 1.0f);
    EXPECT_EQ (peaks[1], 2.0f);
}
}
