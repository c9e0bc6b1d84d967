#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace kalvo
{
/** Lock-free block statistics of a signal (peak, sum of squares, sample count per channel),
    accumulated by the audio thread and taken, by atomic exchange, by a meter. Each of the three
    fields holds both channels in one atomic word (channel 0 in the low half), so that a block
    costs one read-modify-write per field and a read one exchange per field. */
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
    /** Reader: takes both channels' statistics since the last read and zeroes them. */
    std::array<Reading, 2> take() noexcept;
    /** Channels of the last accumulated block, 1 or 2 (2 before any block). */
    int getNumChannels() const noexcept { return numChannels.load (std::memory_order_relaxed); }

private:
    std::atomic<std::uint64_t> peak { 0 };
    std::atomic<std::uint64_t> sumSquares { 0 };
    std::atomic<std::uint64_t> numSamples { 0 };
    std::atomic<int> numChannels { 2 };
};
}
