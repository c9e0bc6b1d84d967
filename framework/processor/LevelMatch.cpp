#include "LevelMatch.h"

#include <cmath>

namespace kalvo
{
namespace
{
// The -70 LUFS absolute gate of BS.1770 as a mean square.
const double gateMeanSquare = std::pow (10.0, -6.9309);
constexpr float maximumCorrectionDb = 24.0f;

// A sample that is no number would stay in a filter's memory for good and hold the gain from then on.
double measurable (float sample) noexcept
{
    return std::isfinite (sample) ? (double) sample : 0.0;
}
}

void LevelMatch::prepare (double sampleRate) noexcept
{
    dryFilter.design (sampleRate);
    wetFilter.design (sampleRate);
    // At a rate that is not finite and above zero nothing can be measured: the gain stays at unity.
    const auto usableRate = std::isfinite (sampleRate) && sampleRate > 0.0;
    blockLength = usableRate ? (int) juce::jlimit (1.0, 1.0e9, std::round (sampleRate * 0.1)) : 1;
    currentGain = targetGain = 1.0;
    smoothing = usableRate ? 1.0 - std::exp (-1.0 / (sampleRate * 1.5)) : 0.0;
    reset();
    matchGainDb.store (0.0f);
}

void LevelMatch::reset() noexcept
{
    dryFilter.reset();
    wetFilter.reset();
    blockSumDry = blockSumWet = 0.0;
    blockCount = 0;
    for (int i = 0; i < windowBlocks; ++i)
        dryBlocks[i] = wetBlocks[i] = 0.0;
    ringIndex = ringFill = 0;
}

void LevelMatch::measureAndScale (const juce::AudioBuffer<float>& dry, juce::AudioBuffer<float>& wet,
                                  int numChannels, int numSamples, bool matchOn) noexcept
{
    const auto m = juce::jmin (numChannels, 2, dry.getNumChannels(), wet.getNumChannels());
    if (matchOn)
    {
        if (! matching)
            reset();
        matching = true;
    }
    else
    {
        matching = false;
        targetGain = 1.0;
        if (std::abs (currentGain - 1.0) < 1.0e-5)
        {
            currentGain = 1.0;
            matchGainDb.store (0.0f, std::memory_order_relaxed);
            return;
        }
    }

    for (int i = 0; i < numSamples; ++i)
    {
        if (matching)
        {
            for (int ch = 0; ch < m; ++ch)
            {
                const auto d = dryFilter.process (ch, measurable (dry.getSample (ch, i)));
                const auto w = wetFilter.process (ch, measurable (wet.getSample (ch, i)));
                blockSumDry += d * d;
                blockSumWet += w * w;
            }
            if (++blockCount >= blockLength)
                closeBlock();
        }
        currentGain += (targetGain - currentGain) * smoothing;
        const auto gain = (float) currentGain;
        for (int ch = 0; ch < m; ++ch)
            wet.getWritePointer (ch)[i] *= gain;
    }
    matchGainDb.store ((float) (20.0 * std::log10 (currentGain)), std::memory_order_relaxed);
}

void LevelMatch::closeBlock() noexcept
{
    dryBlocks[ringIndex] = blockSumDry;
    wetBlocks[ringIndex] = blockSumWet;
    blockSumDry = blockSumWet = 0.0;
    blockCount = 0;
    ringIndex = (ringIndex + 1) % windowBlocks;
    ringFill = juce::jmin (ringFill + 1, windowBlocks);
    if (ringFill < blocksBeforeFirstCorrection)
        return;

    double d = 0.0, w = 0.0;
    for (int slot = 0; slot < ringFill; ++slot)
    {
        d += dryBlocks[slot];
        w += wetBlocks[slot];
    }
    const auto n = (double) ringFill * blockLength;
    // A sum that overflowed (the pre-filter cannot run below twice its shelf frequency) holds the gain like silence.
    if (! std::isfinite (d) || ! std::isfinite (w) || d / n < gateMeanSquare || w / n < gateMeanSquare)
        return;
    const auto g = juce::jlimit (-maximumCorrectionDb, maximumCorrectionDb, (float) (10.0 * std::log10 (d / w)));
    targetGain = std::pow (10.0, (double) g / 20.0);
}
}
