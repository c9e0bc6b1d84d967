#include "framework/processor/LevelMeterSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace kalvo::testing
{
namespace
{
constexpr int meterBlock = 64;

/** A stereo block of whole numbers: every sum of squares is exact, so a block lost or counted
    twice shows in the totals. Channel 0 holds ones, channel 1 a single -2. */
juce::AudioBuffer<float> wholeNumberBlock()
{
    juce::AudioBuffer<float> block (2, meterBlock);
    for (int i = 0; i < meterBlock; ++i)
    {
        block.setSample (0, i, 1.0f);
        block.setSample (1, i, i == 0 ? -2.0f : 0.0f);
    }
    return block;
}

/** Everything a reader took, over all its reads. */
struct Totals
{
    long long samples[2] {};
    double sums[2] {};
    float peaks[2] {};

    /** Takes both channels once; returns whether channel 0 brought new samples. */
    bool takeFrom (LevelMeterSource& meter)
    {
        bool any = false;
        for (int ch = 0; ch < 2; ++ch)
        {
            const auto taken = meter.take (ch);
            samples[ch] += taken.numSamples;
            sums[ch] += taken.sumSquares;
            peaks[ch] = std::max (peaks[ch], taken.peak);
            any = any || (ch == 0 && taken.numSamples > 0);
        }
        return any;
    }
};

struct ConcurrencyCase
{
    const char* name;
    /** Blocks accumulated before the reader starts: more than the queue holds makes blocks wait. */
    int blocksBeforeReading;
    /** The writer waits, after every so many blocks, until the reader has taken new samples. */
    int blocksPerMeeting;
};
}

// The writer stops at every meeting until the reader has taken new samples, so reads and writes
// interleave hundreds of times whatever the scheduler does (the test cannot pass by the reader
// running only after the writer); between meetings they race freely.
TEST (LevelMeterConcurrency, AReaderTakingWhileBlocksArriveLosesNoBlockAndCountsNoneTwice)
{
    const ConcurrencyCase cases[] = {
        { "reader keeping up", 0, 16 },
        { "reader starting behind a full queue", 3 * LevelMeterSource::queueLength + 5, 700 },
    };
    constexpr int racingBlocks = 20000;
    const auto block = wholeNumberBlock();
    for (const auto& c : cases)
    {
        LevelMeterSource meter;
        for (int b = 0; b < c.blocksBeforeReading; ++b)
            meter.accumulate (block);

        std::atomic<int> readsWithNewSamples { 0 };
        std::atomic<bool> writing { true };
        std::thread writer ([&]
        {
            for (int b = 1; b <= racingBlocks; ++b)
            {
                // Counted before the block: any read after it brings new samples, so the wait ends.
                const auto seen = readsWithNewSamples.load();
                meter.accumulate (block);
                if (b % c.blocksPerMeeting == 0)
                    while (readsWithNewSamples.load() == seen)
                        std::this_thread::yield();
            }
            writing.store (false);
        });

        Totals totals;
        while (writing.load())
            if (totals.takeFrom (meter))
                ++readsWithNewSamples;
        writer.join();
        // Blocks that waited behind a full queue are published with the next block; one more
        // block brings out the last of them.
        meter.accumulate (block);
        totals.takeFrom (meter);
        totals.takeFrom (meter);

        const auto blocks = (long long) c.blocksBeforeReading + racingBlocks + 1;
        EXPECT_GE (readsWithNewSamples.load(), racingBlocks / c.blocksPerMeeting) << c.name << ": reads during the writing";
        EXPECT_EQ (totals.samples[0], blocks * meterBlock) << c.name << ": samples of channel 0 over all reads";
        EXPECT_EQ (totals.samples[1], blocks * meterBlock) << c.name << ": samples of channel 1 over all reads";
        EXPECT_EQ (totals.sums[0], (double) (blocks * meterBlock)) << c.name << ": sum of squares of channel 0 over all reads";
        EXPECT_EQ (totals.sums[1], 4.0 * (double) blocks) << c.name << ": sum of squares of channel 1 over all reads";
        EXPECT_EQ (totals.peaks[0], 1.0f) << c.name;
        EXPECT_EQ (totals.peaks[1], 2.0f) << c.name;
    }
}
}
