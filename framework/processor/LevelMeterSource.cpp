#include "LevelMeterSource.h"

#include "VectorClones.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kalvo
{
// Named rather than anonymous: Clang takes the versions of measure for unused otherwise.
namespace meterLanes
{
struct BlockStatistics
{
    float peak = 0.0f;
    float sumSquares = 0.0f;
};

constexpr int lanes = 16;

#if defined(__GNUC__)
// Sixteen independent lanes per channel, held in vectors of the target's width and folded in a
// fixed order, so that every machine sums alike; the channels run side by side because each
// lane waits on the adder's latency.
template <int width> struct Vectors;
template <> struct Vectors<4>
{
    using Lanes = float __attribute__ ((vector_size (16)));
    using Bits = int __attribute__ ((vector_size (16)));
};
template <> struct Vectors<8>
{
    using Lanes = float __attribute__ ((vector_size (32)));
    using Bits = int __attribute__ ((vector_size (32)));
};
template <> struct Vectors<16>
{
    using Lanes = float __attribute__ ((vector_size (64)));
    using Bits = int __attribute__ ((vector_size (64)));
};

using Quarter = float __attribute__ ((vector_size (16)));

struct Folded
{
    Quarter peak, sum;
};

__attribute__ ((always_inline)) inline Quarter maxOf (Quarter a, Quarter b) noexcept { return a > b ? a : b; }

template <typename Lanes, int parts>
__attribute__ ((always_inline)) inline Folded foldQuarters (const Lanes (&peaks)[parts], const Lanes (&sums)[parts]) noexcept
{
    Quarter peak[4], sum[4];
    std::memcpy (peak, peaks, sizeof (peak));
    std::memcpy (sum, sums, sizeof (sum));
    return { maxOf (maxOf (peak[0], peak[1]), maxOf (peak[2], peak[3])), (sum[0] + sum[1]) + (sum[2] + sum[3]) };
}

template <int width, int numChannels>
__attribute__ ((always_inline)) inline void measureLanes (const float* const* x, int n, BlockStatistics* result) noexcept
{
    using Lanes = typename Vectors<width>::Lanes;
    using Bits = typename Vectors<width>::Bits;
    constexpr int parts = lanes / width;
    Lanes peaks[numChannels][parts], sums[numChannels][parts];
    for (int ch = 0; ch < numChannels; ++ch)
        for (int part = 0; part < parts; ++part)
            peaks[ch][part] = sums[ch][part] = Lanes {};
    const Bits magnitudeMask = Bits {} + 0x7fffffff;
    int i = 0;
    for (; i + lanes <= n; i += lanes)
        for (int ch = 0; ch < numChannels; ++ch)
            for (int part = 0; part < parts; ++part)
            {
                Lanes v;
                std::memcpy (&v, x[ch] + i + part * width, sizeof (v));
                const auto magnitude = (Lanes) ((Bits) v & magnitudeMask);
                peaks[ch][part] = peaks[ch][part] > magnitude ? peaks[ch][part] : magnitude;
                sums[ch][part] += v * v;
            }
    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto& r = result[ch];
        for (int j = i; j < n; ++j)
        {
            r.peak = std::max (r.peak, std::abs (x[ch][j]));
            r.sumSquares += x[ch][j] * x[ch][j];
        }
        // Lanes k, k + 4, k + 8 and k + 12 fold together, four at a time in vectors (the same
        // operations on each lane as one by one); the four results join the tail's figures.
        const auto fold = foldQuarters (peaks[ch], sums[ch]);
        for (int k = 0; k < 4; ++k)
        {
            r.peak = std::max (r.peak, fold.peak[k]);
            r.sumSquares += fold.sum[k];
        }
    }
}

template <int width>
__attribute__ ((always_inline)) inline void measureChannels (const float* const* x, int numChannels, int n, BlockStatistics* result) noexcept
{
    if (numChannels == 2)
        measureLanes<width, 2> (x, n, result);
    else
        measureLanes<width, 1> (x, n, result);
}
#else
// Without vector extensions: one lane, in sample order.
void measureChannels (const float* const* x, int numChannels, int n, BlockStatistics* result) noexcept
{
    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < n; ++i)
        {
            result[ch].peak = std::max (result[ch].peak, std::abs (x[ch][i]));
            result[ch].sumSquares += x[ch][i] * x[ch][i];
        }
}
#endif

#if defined(KALVO_VECTOR_VERSION)
KALVO_VECTOR_VERSION ("avx512f")
void measure (const float* const* x, int numChannels, int n, BlockStatistics* result) noexcept
{
    measureChannels<16> (x, numChannels, n, result);
}

KALVO_VECTOR_VERSION ("avx2")
void measure (const float* const* x, int numChannels, int n, BlockStatistics* result) noexcept
{
    measureChannels<8> (x, numChannels, n, result);
}

KALVO_VECTOR_VERSION ("default")
#endif
void measure (const float* const* x, int numChannels, int n, BlockStatistics* result) noexcept
{
#if defined(__GNUC__)
    measureChannels<4> (x, numChannels, n, result);
#else
    measureChannels (x, numChannels, n, result);
#endif
}
}

void LevelMeterSource::accumulate (const juce::AudioBuffer<float>& buffer) noexcept
{
    const auto n = buffer.getNumSamples();
    const auto k = juce::jmin (buffer.getNumChannels(), 2);
    if (n <= 0 || k <= 0)
        return;
    meterLanes::BlockStatistics blocks[2];
    meterLanes::measure (buffer.getArrayOfReadPointers(), k, n, blocks);
    for (int ch = 0; ch < k; ++ch)
    {
        const auto p = blocks[ch].peak;
        const auto s = blocks[ch].sumSquares;

        auto oldPeak = peak[ch].load (std::memory_order_relaxed);
        while (p > oldPeak && ! peak[ch].compare_exchange_weak (oldPeak, p, std::memory_order_relaxed)) {}
        // Adding 0 changes no sum: a silent block saves the locked exchange.
        if (s != 0.0f)
        {
            auto oldSum = sumSquares[ch].load (std::memory_order_relaxed);
            while (! sumSquares[ch].compare_exchange_weak (oldSum, oldSum + s, std::memory_order_relaxed)) {}
        }
        numSamples[ch].fetch_add (n, std::memory_order_release);
    }
    numChannels.store (k, std::memory_order_relaxed);
}

LevelMeterSource::Reading LevelMeterSource::take (int channel) noexcept
{
    const auto ch = juce::jlimit (0, 1, channel);
    Reading r;
    r.numSamples = numSamples[ch].exchange (0, std::memory_order_acquire);
    r.peak = peak[ch].exchange (0.0f, std::memory_order_relaxed);
    r.sumSquares = sumSquares[ch].exchange (0.0f, std::memory_order_relaxed);
    return r;
}
}
