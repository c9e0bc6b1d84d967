#include "framework/processor/LevelMeterSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace kalvo::testing
{
namespace
{
constexpr int lineFloats = 16;

std::uint32_t bitsOf (float v)
{
    std::uint32_t bits;
    std::memcpy (&bits, &v, sizeof (bits));
    return bits;
}

/** The meter's figures of one channel as the lanes define them: sample i joins lane i mod 16 in
    order; lanes k, k + 4, k + 8 and k + 12 fold as (k + k4) + (k8 + k12); the samples after the
    last whole sixteen come first, then the four folds. */
LevelMeterSource::Reading laneOrderFigures (const float* x, int n)
{
    float peaks[lineFloats] {}, sums[lineFloats] {};
    const auto whole = n - n % lineFloats;
    for (int i = 0; i < whole; ++i)
    {
        auto& p = peaks[i % lineFloats];
        p = p > std::abs (x[i]) ? p : std::abs (x[i]);
        sums[i % lineFloats] += x[i] * x[i];
    }
    LevelMeterSource::Reading r;
    for (int i = whole; i < n; ++i)
    {
        r.peak = std::max (r.peak, std::abs (x[i]));
        r.sumSquares += x[i] * x[i];
    }
    const auto larger = [] (float a, float b) { return a > b ? a : b; };
    for (int k = 0; k < 4; ++k)
    {
        r.peak = std::max (r.peak, larger (larger (peaks[k], peaks[k + 4]), larger (peaks[k + 8], peaks[k + 12])));
        r.sumSquares += (sums[k] + sums[k + 4]) + (sums[k + 8] + sums[k + 12]);
    }
    r.numSamples = n;
    return r;
}

/** Channels of noise, each beginning its own number of floats past the start of a cache line. */
class PlacedChannels
{
public:
    PlacedChannels (std::vector<int> offsets, int numSamples)
        : storage ((size_t) ((int) offsets.size() * stride + lineFloats))
    {
        const auto address = reinterpret_cast<std::uintptr_t> (storage.data());
        auto* line = storage.data() + ((64 - address % 64) % 64) / sizeof (float);
        juce::Random random (7);
        for (size_t ch = 0; ch < offsets.size(); ++ch)
        {
            channels.push_back (line + (int) ch * stride + offsets[ch]);
            for (int i = 0; i < numSamples; ++i)
                channels.back()[i] = (random.nextFloat() * 2.0f - 1.0f) * (i % 37 == 0 ? 900.0f : 1.0f);
        }
        buffer.setDataToReferTo (channels.data(), (int) channels.size(), numSamples);
    }

    std::vector<float> storage;
    std::vector<float*> channels;
    juce::AudioBuffer<float> buffer;

private:
    static constexpr int stride = 4096;
};
}

TEST (LevelMeterFigures, FollowTheLaneOrderWhereverTheBlockLies)
{
    struct Case { const char* name; std::vector<int> offsets; int numSamples; };
    const Case cases[] = {
        { "stereo on cache lines", { 0, 0 }, 512 },
        { "stereo one float past a line", { 1, 1 }, 512 },
        { "stereo, channels placed apart", { 15, 0 }, 512 },
        { "stereo with a tail of fifteen", { 3, 9 }, 527 },
        { "stereo shorter than one lane round", { 5, 2 }, 15 },
        { "stereo of exactly one lane round", { 7, 7 }, 16 },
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

TEST (LevelMeterFigures, NaNAndInfinityGiveTheSameFiguresAtEveryPlacement)
{
    constexpr int numSamples = 300;
    LevelMeterSource::Reading first;
    for (int offset = 0; offset < lineFloats; ++offset)
    {
        PlacedChannels block ({ offset }, numSamples);
        block.channels[0][17] = std::numeric_limits<float>::quiet_NaN();
        block.channels[0][150] = -std::numeric_limits<float>::infinity();
        block.channels[0][290] = std::numeric_limits<float>::quiet_NaN();
        LevelMeterSource meter;
        meter.accumulate (block.buffer);
        const auto taken = meter.take (0);
        if (offset == 0)
            first = taken;
        EXPECT_EQ (bitsOf (taken.peak), bitsOf (first.peak)) << "peak with the block " << offset << " floats past a line";
        EXPECT_EQ (bitsOf (taken.sumSquares), bitsOf (first.sumSquares)) << "sum of squares with the block " << offset << " floats past a line";
    }
}
}
