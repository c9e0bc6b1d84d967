#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

namespace kalvo
{
/** Lock-free block statistics of a signal (peak, sum of squares, sample count per channel),
    accumulated by the audio thread and taken, by atomic exchange, by a meter. */
class LevelMeterSource
{
public:
    /** What one read took from a channel; numSamples 0 means no new block. */
    struct Reading
    {
        float peak = 0.0f;
        float sumSquares = 0.0f;
        int numSamples = 0;
    };

    /** Audio thread: adds the block's first two channels. */
    void accumulate (const juce::AudioBuffer<float>& buffer) noexcept;
    /** Reader: takes channel 0 or 1's statistics since the last read and zeroes them. */
    Reading take (int channel) noexcept;
    /** Channels of the last accumulated block, 1 or 2 (2 before any block). */
    int getNumChannels() const noexcept { return numChannels.load (std::memory_order_relaxed); }

private:
    std::atomic<float> peak[2] {};
    std::atomic<float> sumSquares[2] {};
    std::atomic<int> numSamples[2] {};
    std::atomic<int> numChannels { 2 };
};
}
