#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

namespace kalvo
{
/** Delays the input by the effect's latency so that the dry copy lines up with the wet signal;
    delay changes crossfade along a raised cosine, and a change during a crossfade is queued.
    The input is sanitised on its way into the ring, so that the processor reads it only once. */
class DryDelayLine
{
public:
    /** The longest delay the processor asks for, in samples. */
    static constexpr int maximumDelay = 65536;
    /** Ring length after prepare: a power of two above twice the longest delay. */
    static constexpr int preparedLength = 131072;

    /** A line of length 1 and delay 0, until prepare. */
    DryDelayLine() = default;

    /** Sizes the ring to numChannels x preparedLength (allocating only when that changes) and resets it. */
    void prepare (int numChannels);
    /** Clears the ring and any crossfade; keeps the current delay. */
    void reset();
    /** Starts a crossfade of fadeSamples to target (clamped to the ring); during a crossfade only queues it. */
    void setDelay (int target, int fadeSamples);
    /** Sets the delay at once (clamped to 0..maximumDelay and the ring), dropping any fade or queued delay. */
    void jumpTo (int target);

    /** Sanitises the first numChannels of block in place (see sanitiseSamples) and writes them into the
        ring; returns those channels delayed: a view of the ring when they lie there whole and unfaded,
        else written into scratch, which must hold numChannels x numSamples. */
    const juce::AudioBuffer<float>& process (juce::AudioBuffer<float>& block, juce::AudioBuffer<float>& scratch,
                                             int numChannels, int numSamples) noexcept;

    /** Current read distance in samples. */
    int getDelay() const noexcept { return delay; }
    /** Delay queued behind the running crossfade, -1 when none. */
    int getPendingDelay() const noexcept { return pendingDelay; }
    /** Ring length in samples (1 before prepare). */
    int getLength() const noexcept { return length; }
    /** Channels the ring holds. */
    int getNumChannels() const noexcept { return ring.getNumChannels(); }

private:
    static constexpr int maximumViewChannels = 2;
    static constexpr int lineFloats = 16;

    void allocateRing (int numChannels);

    int longestReadDistance() const noexcept;
    bool referToDelayed (int numChannels, int numSamples) noexcept;
    void write (juce::AudioBuffer<float>& block, int numChannels, int start, int count) noexcept;
    void read (juce::AudioBuffer<float>& output, int numChannels, int start, int count) noexcept;
    void copyDelayed (juce::AudioBuffer<float>& output, int numChannels, int start, int count) noexcept;
    void crossfadeSample (juce::AudioBuffer<float>& output, int numChannels, int index) noexcept;
    void advanceFade() noexcept;

    juce::AudioBuffer<float> ringStorage;
    std::vector<float*> ringChannels;
    /** The ring: ringStorage's channels from their first cache line on (1 x 1 of its own before prepare). */
    juce::AudioBuffer<float> ring { 1, 1 };
    juce::AudioBuffer<float> delayedView;
    std::array<float*, maximumViewChannels> viewChannels {};
    int length = 1;
    int writePosition = 0;
    int delay = 0;
    int previousDelay = 0;
    int fadeCounter = 0;
    int fadeLength = 0;
    int pendingDelay = -1;
    bool ringClear = true;

    // The ring refers into the line's own storage: a copy would read another line's samples.
    JUCE_DECLARE_NON_COPYABLE (DryDelayLine)
};
}
