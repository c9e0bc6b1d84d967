#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>

namespace kalvo
{
/** Lock-free mono feed of a signal for the spectrum analyzer: one writer (the audio thread),
    one reader (the message thread); it copies nothing while no analyzer reads it. */
class AnalyzerFifo
{
public:
    /** Capacity in samples. */
    static constexpr int capacity = 32768;

    /** Audio thread: while active, writes the block's mean of its first two channels; what does not fit is dropped. */
    void push (const juce::AudioBuffer<float>& audio) noexcept
    {
        if (isActive())
            write (audio);
    }

    /** Reader: set while an analyzer reads, cleared when it closes. */
    void setActive (bool shouldBeActive) noexcept { active.store (shouldBeActive, std::memory_order_release); }
    /** Whether an analyzer reads the feed. */
    bool isActive() const noexcept { return active.load (std::memory_order_acquire); }
    /** Reader: copies up to maxSamples of the oldest unread samples into destination; returns how many. */
    int read (float* destination, int maxSamples) noexcept;
    /** Reader: samples waiting to be read. */
    int getNumReady() const noexcept { return fifo.getNumReady(); }

    /** Sample rate of the stream (44100 until the processor is prepared). */
    double getSampleRate() const noexcept { return sampleRate.load (std::memory_order_relaxed); }
    /** Processor: stores the stream's sample rate. */
    void setSampleRate (double newSampleRate) noexcept { sampleRate.store (newSampleRate, std::memory_order_relaxed); }

    /** The index bookkeeping, for readers that use prepareToRead/finishedRead directly. */
    juce::AbstractFifo fifo { capacity };
    /** The sample storage behind fifo. */
    std::array<float, capacity> buffer {};

private:
    void write (const juce::AudioBuffer<float>& audio) noexcept;

    std::atomic<bool> active { false };
    std::atomic<double> sampleRate { 44100.0 };
};
}
