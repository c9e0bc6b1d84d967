/*
 * Checks LevelMeterSource's per-channel figures against laneOrderFigures, a plain loop that adds
 * squares in a fixed 32-lane order, so a meter adding in any other order shows a difference.
 * PlacedChannels lays each channel at a chosen float offset from a 64-byte boundary, letting a
 * test repeat its block at every position within a line. Cases cover tails after the last whole 32
 * samples, blocks shorter than one round, NaN and infinite samples, and peaks from tiny to huge.
 */
#include "framework/processor/LevelMeterSource.h"
#include "support/FloatBits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace kalvo::testing
{
namespace
{
// Sixteen floats fill one 64-byte line, so offsets 0 to 15 reach every float position within it.
constexpr int lineFloats = 16;


/** The meter's figures of one channel: the peak is the largest magnitude, a NaN counting as
    infinite. For the sum of squares sample i joins lane i mod 32 in order; lane k takes lane
    k + 16, then k + 8 and k + 4; the samples after the last whole 32 come first, then the four
    remaining lanes. */
LevelMeterSource::Reading laneOrderFigures (const float* x, int n)
{
    constexpr int lanes = 32;
    float sums[lanes] {};
    LevelMeterSource::Reading r;
    // For n = 527, whole is 512 and the last 15 samples go into sumSquares before any lane is
    // added; for n = 31 every sample is in that tail.
    const auto whole = n - n % lanes;
    for (int i = 0; i < n; ++i)
    {
        // Once a NaN sets the peak to infinity, std::max keeps it there; a negative infinity
        // reaches infinity through std::abs.
        r.peak = std::isnan (x[i]) ? std::numeric_limits<float>::infinity() : std::max (r.peak, std::abs (x[i]));
        if (i < whole)
            sums[i % lanes] += x[i] * x[i];
        else
            r.sumSquares += x[i] * x[i];
    }
    // Halves run 16, 8, 4: lanes 0-15 take 16-31, then 0-7 take 8-15, then 0-3 take 4-7; the loop
    // stops before 2.
    for (int half = lanes / 2; half >= 4; half /= 2)
        for (int k = 0; k < half; ++k)
            sums[k] += sums[k + half];
    for (int k = 0; k < 4; ++k)
        r.sumSquares += sums[k];
    r.numSamples = n;
    return r;
}

/** Channels of noise, each beginning its own number of floats past the start of a cache line. */
class PlacedChannels
{
public:
    // Each channel gets a 4096-float stride, plus sixteen spare floats so the start can move
    // forward to a line boundary without running past the storage.
    PlacedChannels (std::vector<int> offsets, int numSamples)
        : storage ((size_t) ((int) offsets.size() * stride + lineFloats))
    {
        const auto address = reinterpret_cast<std::uintptr_t> (storage.data());
        // Rounds the start up to a 64-byte boundary: a start 40 bytes into a line moves 24 bytes,
        // six floats; an aligned start moves none.
        auto* line = storage.data() + ((64 - address % 64) % 64) / sizeof (float);
        juce::Random random (7);
        for (size_t ch = 0; ch < offsets.size(); ++ch)
        {
            channels.push_back (line + (int) ch * stride + offsets[ch]);
            for (int i = 0; i < numSamples; ++i)
                channels.back()[i] = (random.nextFloat() * 2.0f - 1.0f) * (i % 37 == 0 ? 900.0f : 1.0f);
        }
        // The buffer points at the channels without copying, so storage must outlive any use of
        // buffer.
        buffer.setDataToReferTo (channels.data(), (int) channels.size(), numSamples);
    }

    std::vector<float> storage;
    std::vector<float*> channels;
    juce::AudioBuffer<float> buffer;

private:
    // A multiple of sixteen, so each channel starts line-aligned before its offset, and longer
    // than the largest block of 1000 plus offset.
    static constexpr int stride = 4096;
};
}

TEST (LevelMeterFigures, FollowTheLaneOrderWhereverTheBlockLies)
{
    struct Case { const char* name; std::vector<int> offsets; int numSamples; };
    // 527 and 543 leave tails of 15 and 31 after 512; 31 samples are all tail; 32 is one round
    // with no tail.
    const Case cases[] = {
        { "stereo on cache lines", { 0, 0 }, 512 },
        { "stereo one float past a line", { 1, 1 }, 512 },
        { "stereo, channels placed apart", { 15, 0 }, 512 },
        { "stereo with a tail of fifteen", { 3, 9 }, 527 },
        { "stereo with a tail of thirty-one", { 4, 12 }, 543 },
        { "stereo shorter than one lane round", { 5, 2 }, 31 },
        { "stereo of exactly one lane round", { 7, 7 }, 32 },
        { "mono past a line", { 6 }, 1000 },
        { "mono of one sample", { 11 }, 1 },
    };
    for (const auto& c : cases)
    {
        PlacedChannels block (c.offsets, c.numSamples);
        LevelMeterSource meter;
        meter.accumulate (block.buffer);
        for (int ch = 0; ch < (int) c.offsets.size(); ++ch)
        {
            const auto expected = laneOrderFigures (block.channels[(size_t) ch], c.numSamples);
            const auto taken = meter.take (ch);
            EXPECT_EQ (bitsOf (taken.peak), bitsOf (expected.peak))
                << c.name << ", channel " << ch << ": peak " << taken.peak << ", expected " << expected.peak;
            EXPECT_EQ (bitsOf (taken.sumSquares), bitsOf (expected.sumSquares))
                << c.name << ", channel " << ch << ": sum of squares " << taken.sumSquares << ", expected " << expected.sumSquares;
            EXPECT_EQ (taken.numSamples, c.numSamples) << c.name << ", channel " << ch;
        }
    }
}

TEST (LevelMeterFigures, ANaNCountsAsAnInfinitePeakAtEveryPlacement)
{
    constexpr int numSamples = 300;
    struct Case { const char* name; std::vector<int> nanAt; int infinityAt; };
    // With 300 samples whole is 288: positions 17 and 255 lie in the lanes, 290 in the
    // twelve-sample tail.
    const Case cases[] = {
        { "NaN among finite samples", { 17 }, -1 },
        { "NaN as the last sample of the lanes", { 255 }, -1 },
        { "NaN in the tail", { 290 }, -1 },
        { "NaNs and a negative infinity", { 17, 290 }, 150 },
    };
    for (const auto& c : cases)
        for (int offset = 0; offset < lineFloats; ++offset)
        {
            PlacedChannels block ({ offset }, numSamples);
            for (const auto i : c.nanAt)
                block.channels[0][i] = std::numeric_limits<float>::quiet_NaN();
            if (c.infinityAt >= 0)
                block.channels[0][c.infinityAt] = -std::numeric_limits<float>::infinity();
            LevelMeterSource meter;
            meter.accumulate (block.buffer);
            const auto taken = meter.take (0);
            const auto expected = laneOrderFigures (block.channels[0], numSamples);
            EXPECT_EQ (taken.peak, std::numeric_limits<float>::infinity()) << c.name << ", block " << offset << " floats past a line";
            EXPECT_EQ (bitsOf (taken.sumSquares), bitsOf (expected.sumSquares)) << c.name << ", block " << offset << " floats past a line";
        }
}

TEST (LevelMeterFigures, PeakIsTheExactMagnitudeFromQuietToHuge)
{
    // The planted ±peak samples dominate, since nextFloat() - 0.5 lies in [-0.5, 0.5) and the
    // noise stays below half of peak.
    const float peaks[] = { 1.0e-18f, 3.3e-9f, 0.70710677f, 1.0000001f, 987654.3f, 1.7e18f };
    for (const auto peak : peaks)
    {
        juce::AudioBuffer<float> block (2, 96);
        juce::Random random (3);
        for (int i = 0; i < block.getNumSamples(); ++i)
        {
            block.setSample (0, i, (random.nextFloat() - 0.5f) * peak);
            block.setSample (1, i, (random.nextFloat() - 0.5f) * peak);
        }
        block.setSample (0, 37, -peak);
        block.setSample (1, 90, peak);
        LevelMeterSource meter;
        meter.accumulate (block);
        EXPECT_EQ (bitsOf (meter.take (0).peak), bitsOf (peak)) << "a negative peak of " << peak << " in the lanes";
        EXPECT_EQ (bitsOf (meter.take (1).peak), bitsOf (peak)) << "a peak of " << peak << " in the tail";
    }
}
}
