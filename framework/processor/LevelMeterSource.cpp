#include "LevelMeterSource.h"

namespace kalvo
{
namespace
{
// Four partial sums let the compiler keep the loop in vector registers.
float sumOfSquares (const float* x, int n) noexcept
{
    float s[4] {};
    int i = 0;
    for (; i + 4 <= n; i += 4)
        for (int k = 0; k < 4; ++k)
            s[k] += x[i + k] * x[i + k];
    for (; i < n; ++i)
        s[0] += x[i] * x[i];
    return (s[0] + s[1]) + (s[2] + s[3]);
}
}

void LevelMeterSource::accumulate (const juce::AudioBuffer<float>& buffer) noexcept
{
    const auto n = buffer.getNumSamples();
    const auto k = juce::jmin (buffer.getNumChannels(), 2);
    if (n <= 0 || k <= 0)
        return;
    for (int ch = 0; ch < k; ++ch)
    {
        const auto* x = buffer.getReadPointer (ch);
        const auto range = juce::FloatVectorOperations::findMinAndMax (x, n);
        const auto p = juce::jmax (-range.getStart(), range.getEnd());
        const auto s = sumOfSquares (x, n);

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
