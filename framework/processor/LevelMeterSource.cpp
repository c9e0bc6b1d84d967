#include "LevelMeterSource.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

namespace kalvo
{
namespace
{
struct BlockStatistics
{
    float peak = 0.0f;
    float sumSquares = 0.0f;
};

BlockStatistics measureScalar (const float* x, int n) noexcept
{
    BlockStatistics result;
    for (int i = 0; i < n; ++i)
    {
        result.peak = std::max (result.peak, std::abs (x[i]));
        result.sumSquares += x[i] * x[i];
    }
    return result;
}

#if defined(__SSE2__)
// Four independent lanes of four: the compiler vectorises neither the peak nor the sum by
// itself, and one lane would wait on the adder's latency.
BlockStatistics measure (const float* x, int n) noexcept
{
    constexpr int lanes = 4;
    const auto magnitudeMask = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
    __m128 peaks[lanes], sums[lanes];
    for (int k = 0; k < lanes; ++k)
        peaks[k] = sums[k] = _mm_setzero_ps();
    int i = 0;
    for (; i + 4 * lanes <= n; i += 4 * lanes)
        for (int k = 0; k < lanes; ++k)
        {
            const auto v = _mm_loadu_ps (x + i + 4 * k);
            peaks[k] = _mm_max_ps (peaks[k], _mm_and_ps (v, magnitudeMask));
            sums[k] = _mm_add_ps (sums[k], _mm_mul_ps (v, v));
        }
    alignas (16) float peak[4], sum[4];
    _mm_store_ps (peak, _mm_max_ps (_mm_max_ps (peaks[0], peaks[1]), _mm_max_ps (peaks[2], peaks[3])));
    _mm_store_ps (sum, _mm_add_ps (_mm_add_ps (sums[0], sums[1]), _mm_add_ps (sums[2], sums[3])));
    auto result = measureScalar (x + i, n - i);
    for (int k = 0; k < 4; ++k)
    {
        result.peak = std::max (result.peak, peak[k]);
        result.sumSquares += sum[k];
    }
    return result;
}
#else
BlockStatistics measure (const float* x, int n) noexcept
{
    return measureScalar (x, n);
}
#endif
}

void LevelMeterSource::accumulate (const juce::AudioBuffer<float>& buffer) noexcept
{
    const auto n = buffer.getNumSamples();
    const auto k = juce::jmin (buffer.getNumChannels(), 2);
    if (n <= 0 || k <= 0)
        return;
    for (int ch = 0; ch < k; ++ch)
    {
        const auto block = measure (buffer.getReadPointer (ch), n);
        const auto p = block.peak;
        const auto s = block.sumSquares;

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
