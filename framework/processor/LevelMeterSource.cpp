#include "LevelMeterSource.h"

#include "VectorClones.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kalvo
{
namespace
{
struct BlockStatistics
{
    float peak = 0.0f;
    float sumSquares = 0.0f;
};

#if defined(__GNUC__)
constexpr int lanes = 16;
using FloatLanes = float __attribute__ ((vector_size (lanes * sizeof (float))));
using BitLanes = int __attribute__ ((vector_size (lanes * sizeof (float))));
using Quad = float __attribute__ ((vector_size (4 * sizeof (float))));

// Sixteen independent lanes per channel, whatever the vector width the clone runs on, so that
// every machine sums in the same order; the channels run side by side because each lane
// waits on the adder's latency.
template <int numChannels>
__attribute__ ((always_inline)) inline void measureLanes (const float* const* x, int n, BlockStatistics* result) noexcept
{
    FloatLanes peaks[numChannels], sums[numChannels];
    for (int ch = 0; ch < numChannels; ++ch)
        peaks[ch] = sums[ch] = FloatLanes {};
    const BitLanes magnitudeMask = BitLanes {} + 0x7fffffff;
    int i = 0;
    for (; i + lanes <= n; i += lanes)
        for (int ch = 0; ch < numChannels; ++ch)
        {
            FloatLanes v;
            std::memcpy (&v, x[ch] + i, sizeof (v));
            const auto magnitude = (FloatLanes) ((BitLanes) v & magnitudeMask);
            peaks[ch] = peaks[ch] > magnitude ? peaks[ch] : magnitude;
            sums[ch] += v * v;
        }
    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto& r = result[ch];
        for (int j = i; j < n; ++j)
        {
            r.peak = std::max (r.peak, std::abs (x[ch][j]));
            r.sumSquares += x[ch][j] * x[ch][j];
        }
        // Fold the lanes four by four, then the four left over into the tail's figures.
        const auto& p = peaks[ch];
        const auto& q = sums[ch];
        const auto maxOf = [] (Quad a, Quad b) { return a > b ? a : b; };
        const auto peak = maxOf (maxOf (__builtin_shufflevector (p, p, 0, 1, 2, 3), __builtin_shufflevector (p, p, 4, 5, 6, 7)),
                                 maxOf (__builtin_shufflevector (p, p, 8, 9, 10, 11), __builtin_shufflevector (p, p, 12, 13, 14, 15)));
        const auto sum = (__builtin_shufflevector (q, q, 0, 1, 2, 3) + __builtin_shufflevector (q, q, 4, 5, 6, 7))
                         + (__builtin_shufflevector (q, q, 8, 9, 10, 11) + __builtin_shufflevector (q, q, 12, 13, 14, 15));
        for (int k = 0; k < 4; ++k)
        {
            r.peak = std::max (r.peak, peak[k]);
            r.sumSquares += sum[k];
        }
    }
}

#else
// Without vector extensions: one lane, in sample order.
template <int numChannels>
void measureLanes (const float* const* x, int n, BlockStatistics* result) noexcept
{
    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < n; ++i)
        {
            result[ch].peak = std::max (result[ch].peak, std::abs (x[ch][i]));
            result[ch].sumSquares += x[ch][i] * x[ch][i];
        }
}
#endif

KALVO_VECTOR_CLONES
void measureMono (const float* const* x, int n, BlockStatistics* result) noexcept
{
    measureLanes<1> (x, n, result);
}

KALVO_VECTOR_CLONES
void measureStereo (const float* const* x, int n, BlockStatistics* result) noexcept
{
    measureLanes<2> (x, n, result);
}
}

void LevelMeterSource::accumulate (const juce::AudioBuffer<float>& buffer) noexcept
{
    const auto n = buffer.getNumSamples();
    const auto k = juce::jmin (buffer.getNumChannels(), 2);
    if (n <= 0 || k <= 0)
        return;
    BlockStatistics blocks[2];
    (k == 2 ? measureStereo : measureMono) (buffer.getArrayOfReadPointers(), n, blocks);
    for (int ch = 0; ch < k; ++ch)
    {
        const auto p = blocks[ch].peak;
        const auto s = blocks[ch].sumSquares;

        auto oldPeak = peak[ch].load (std::memory_order_relaxed);
        while (p > oldPeak && ! peak[ch].compare_exchange_weak (oldPeak, p, std::memory_order_relaxed)) {}
        auto oldSum = sumSquares[ch].load (std::memory_order_relaxed);
        while (! sumSquares[ch].compare_exchange_weak (oldSum, oldSum + s, std::memory_order_relaxed)) {}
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
