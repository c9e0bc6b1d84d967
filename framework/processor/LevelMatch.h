#pragma once

#include "KWeighting.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

namespace kalvo
{
/** The Match listening aid: measures the K-weighted loudness of the dry copy and of the wet
    signal over the last three seconds and glides the wet gain so that both are equally loud. */
class LevelMatch
{
public:
    /** Designs the filters for sampleRate, returns the gain to unity, resets the measurement and publishes 0 dB. */
    void prepare (double sampleRate) noexcept;
    /** Clears the filter states and the measurement; the gains stay. */
    void reset() noexcept;
    /** Measures dry and wet (first two channels) and scales wet in place; with matchOn false the gain glides back to unity. */
    void process (const juce::AudioBuffer<float>& dry, juce::AudioBuffer<float>& wet,
                  int numChannels, int numSamples, bool matchOn) noexcept
    {
        // Off and back at unity, the common block: nothing to measure, scale or publish again.
        if (! matchOn && ! matching && currentGain == 1.0)
            return;
        measureAndScale (dry, wet, numChannels, numSamples, matchOn);
    }
    /** The gain applied to the wet signal in dB, published for the editor's Match label. */
    float getGainDb() const noexcept { return matchGainDb.load (std::memory_order_relaxed); }

private:
    static constexpr int windowBlocks = 30;
    static constexpr int blocksBeforeFirstCorrection = 5;

    void measureAndScale (const juce::AudioBuffer<float>& dry, juce::AudioBuffer<float>& wet,
                          int numChannels, int numSamples, bool matchOn) noexcept;
    void closeBlock() noexcept;

    KWeighting dryFilter, wetFilter;
    int blockLength = 4800;
    int blockCount = 0;
    double blockSumDry = 0.0, blockSumWet = 0.0;
    double dryBlocks[windowBlocks] {}, wetBlocks[windowBlocks] {};
    int ringIndex = 0, ringFill = 0;
    bool matching = false;
    double currentGain = 1.0, targetGain = 1.0;
    double smoothing = 1.0e-5;
    std::atomic<float> matchGainDb { 0.0f };
};
}
