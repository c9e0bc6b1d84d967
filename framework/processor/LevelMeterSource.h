#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace kalvo
{
/** Lock-free block statistics of a signal (peak, sum of squares, sample count per channel),
    accumulated by the audio thread and taken by one reader at a time, a meter. The audio thread
    publishes each block's figures into a queue per channel with plain atomic loads and stores
    (a locked read-modify-write per field would stall it on every block); a take combines the
    blocks published since the last one, in order, so that none is lost or counted twice. */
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

    /** Blocks a channel's queue holds untaken; later blocks wait, combined, until a take makes room. */
    static constexpr int queueLength = 512;

    /** Audio thread: adds the block's first two channels. */
    void accumulate (const juce::AudioBuffer<float>& buffer) noexcept;
    /** Reader: takes channel 0 or 1's statistics since the last read, which then start again from zero. */
    Reading take (int channel) noexcept;
    /** Channels of the last accumulated block, 1 or 2 (2 before any block). */
    int getNumChannels() const noexcept { return numChannels.load (std::memory_order_relaxed); }

private:
    /** Figures as the audio thread gathers them: the peak as its square, whose root the reader
        takes, off the audio thread. */
    struct Figures
    {
        float largestSquare = 0.0f;
        float sumSquares = 0.0f;
        int numSamples = 0;
    };

    /** One published block's figures. */
    struct PublishedBlock
    {
        std::atomic<float> largestSquare { 0.0f };
        std::atomic<float> sumSquares { 0.0f };
        std::atomic<int> numSamples { 0 };
    };

    /** A channel's queue: the audio thread advances published, the reader advances taken. */
    struct ChannelQueue
    {
        std::array<PublishedBlock, queueLength> blocks;
        std::atomic<std::uint32_t> published { 0 };
        std::atomic<std::uint32_t> taken { 0 };
        /** Audio thread only: figures not yet published because the queue was full. */
        Figures waiting;
    };

    /** Adds a block's figures to figures gathered before it, as a running total would: the peak
        only ever grows and the sums add in block order. */
    static void combine (Figures& total, float largestSquare, float sumSquares, int numSamples) noexcept;
    void publish (ChannelQueue& queue, float largestSquare, float sumSquares, int numSamples) noexcept;

    ChannelQueue queues[2];
    std::atomic<int> numChannels { 2 };
};
}
