/*
 * Keeps one ring per channel with a power-of-two length, so every index wraps with the mask length
 * - 1. process writes the sanitised block into the ring without moving writePosition; the read
 * step that follows reads delay samples behind and then advances writePosition. setDelay starts a
 * raised-cosine crossfade between two read distances, and a further change waits in pendingDelay
 * until that fade ends. When no fade runs and the delayed run is contiguous, process returns a
 * view into the ring instead of copying.
 */
#include "DryDelayLine.h"

#include "SanitiseBuffer.h"

#include <cmath>
#include <cstdint>

namespace kalvo
{
void DryDelayLine::prepare (int numChannels)
{
    const auto channels = juce::jmax (1, numChannels);
    // Reallocates only when the channel count changes, or the first time, when the ring is still 1
    // x 1. ringClear is then reset so that reset clears the new storage.
    if (ring.getNumChannels() != channels || ring.getNumSamples() != preparedLength)
    {
        allocateRing (channels);
        ringClear = false;
    }
    length = preparedLength;
    reset();
}

void DryDelayLine::allocateRing (int numChannels)
{
    // Each channel starts on a cache line: a block written at a position that is a multiple of
    // a line's floats then fills whole lines, and wide stores never straddle two of them.
    constexpr std::uintptr_t lineBytes = lineFloats * sizeof (float);
    ringStorage.setSize (numChannels, preparedLength + lineFloats);
    ringChannels.resize ((size_t) numChannels);
    for (int ch = 0; ch < numChannels; ++ch)
    {
        const auto address = reinterpret_cast<std::uintptr_t> (ringStorage.getWritePointer (ch));
        // Example: a channel starting 56 bytes into a 64-byte line is offset by (64 - 56) % 64 = 8
        // bytes, i.e. 2 floats. The extra lineFloats samples in storage absorb any offset.
        ringChannels[(size_t) ch] = ringStorage.getWritePointer (ch) + ((lineBytes - address % lineBytes) % lineBytes) / sizeof (float);
    }
    ring.setDataToReferTo (ringChannels.data(), numChannels, preparedLength);
}

void DryDelayLine::reset()
{
    // A ring known to be clear is not cleared again.
    if (! ringClear)
        ring.clear();
    ringClear = true;
    writePosition = 0;
    fadeCounter = 0;
    fadeLength = 0;
    pendingDelay = -1;
}

void DryDelayLine::setDelay (int target, int fadeSamples)
{
    // Before prepare, length is 1, so every target clamps to 0.
    const auto t = juce::jlimit (0, length - 1, target);
    if (fadeCounter > 0)
    {
        // During a fade, a target equal to the delay being faded to cancels the queued change.
        pendingDelay = t == delay ? -1 : t;
        return;
    }
    if (t == delay)
        return;
    if (fadeSamples > 0)
    {
        previousDelay = delay;
        fadeCounter = fadeLength = fadeSamples;
    }
    else
    {
        // A zero-length fade jumps at once and discards any queued delay.
        fadeCounter = fadeLength = 0;
        pendingDelay = -1;
    }
    delay = t;
}

void DryDelayLine::jumpTo (int target)
{
    delay = juce::jlimit (0, juce::jmin (maximumDelay, length - 1), target);
    fadeCounter = fadeLength = 0;
    pendingDelay = -1;
}

const juce::AudioBuffer<float>& DryDelayLine::process (juce::AudioBuffer<float>& block, juce::AudioBuffer<float>& scratch,
                                                       int numChannels, int numSamples) noexcept
{
    const auto channels = juce::jmin (numChannels, ring.getNumChannels(), block.getNumChannels(), scratch.getNumChannels());
    if (channels <= 0 || numSamples <= 0)
        return scratch;
    ringClear = false;

    // A run written whole before it is read gives what writing and reading sample by sample
    // gives, as long as its writes never reach ring samples it still has to read.
    const auto runLimit = juce::jmax (1, length - longestReadDistance());
    if (numSamples <= runLimit && fadeCounter == 0 && channels <= maximumViewChannels)
    {
        write (block, channels, 0, numSamples);
        // Only write has run so far, so writePosition still marks where this block started; the
        // read step advances it.
        if (referToDelayed (channels, numSamples))
            return delayedView;
        read (scratch, channels, 0, numSamples);
        return scratch;
    }
    for (int i = 0; i < numSamples;)
    {
        const auto run = juce::jmin (numSamples - i, runLimit);
        write (block, channels, i, run);
        read (scratch, channels, i, run);
        i += run;
    }
    return scratch;
}

int DryDelayLine::longestReadDistance() const noexcept
{
    return juce::jmax (delay, pendingDelay, fadeCounter > 0 ? previousDelay : 0);
}

bool DryDelayLine::referToDelayed (int numChannels, int numSamples) noexcept
{
    // Example: writePosition 100, delay 300 gives (100 - 300) & 131071 = 130872. A 512-sample
    // block would then cross the end, so the copy path is used.
    const auto readStart = (writePosition - delay) & (length - 1);
    if (readStart + numSamples > length)
        return false;
    for (int ch = 0; ch < numChannels; ++ch)
        viewChannels[(size_t) ch] = ring.getWritePointer (ch) + readStart;
    delayedView.setDataToReferTo (viewChannels.data(), numChannels, numSamples);
    writePosition = (writePosition + numSamples) & (length - 1);
    return true;
}

void DryDelayLine::write (juce::AudioBuffer<float>& block, int numChannels, int start, int count) noexcept
{
    // first is the part that fits before the ring's end; the rest wraps to index 0.
    const auto first = juce::jmin (count, length - writePosition);
    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto* r = ring.getWritePointer (ch);
        auto* in = block.getWritePointer (ch, start);
        sanitiseSamples (in, r + writePosition, first);
        if (count > first)
            sanitiseSamples (in + first, r, count - first);
    }
}

void DryDelayLine::read (juce::AudioBuffer<float>& output, int numChannels, int start, int count) noexcept
{
    for (int i = 0; i < count;)
    {
        // Samples are read one at a time while a fade runs; the moment the fade ends, the
        // remainder is copied in one block.
        if (fadeCounter > 0)
        {
            crossfadeSample (output, numChannels, start + i++);
            continue;
        }
        copyDelayed (output, numChannels, start + i, count - i);
        i = count;
    }
}

void DryDelayLine::copyDelayed (juce::AudioBuffer<float>& output, int numChannels, int start, int count) noexcept
{
    const auto readStart = (writePosition - delay) & (length - 1);
    const auto first = juce::jmin (count, length - readStart);
    for (int ch = 0; ch < numChannels; ++ch)
    {
        const auto* r = ring.getReadPointer (ch);
        auto* out = output.getWritePointer (ch, start);
        juce::FloatVectorOperations::copy (out, r + readStart, first);
        juce::FloatVectorOperations::copy (out + first, r, count - first);
    }
    writePosition = (writePosition + count) & (length - 1);
}

void DryDelayLine::crossfadeSample (juce::AudioBuffer<float>& output, int numChannels, int index) noexcept
{
    const auto mask = length - 1;
    // w rises from 0 to near 1. With fadeLength 4, the counters 4, 3, 2, 1 give w = 0, 0.146, 0.5,
    // 0.854, so the first faded sample is entirely the old delay.
    const auto w = 0.5f - 0.5f * std::cos (juce::MathConstants<float>::pi
                                           * (1.0f - (float) fadeCounter / (float) fadeLength));
    for (int ch = 0; ch < numChannels; ++ch)
    {
        const auto* r = ring.getReadPointer (ch);
        const auto y = r[(writePosition - delay) & mask];
        const auto y0 = r[(writePosition - previousDelay) & mask];
        output.setSample (ch, index, y0 + w * (y - y0));
    }
    writePosition = (writePosition + 1) & mask;
    advanceFade();
}

void DryDelayLine::advanceFade() noexcept
{
    // If a delay was queued, the fade that just ended leads straight into a new fade of the same
    // length, starting from the delay just reached.
    if (--fadeCounter == 0 && pendingDelay >= 0)
    {
        previousDelay = delay;
        delay = pendingDelay;
        pendingDelay = -1;
        fadeCounter = fadeLength;
    }
}
}
