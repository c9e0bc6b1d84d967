#include "DryDelayLine.h"

#include <cmath>

namespace kalvo
{
void DryDelayLine::prepare (int numChannels)
{
    const auto channels = juce::jmax (1, numChannels);
    if (ring.getNumChannels() != channels || ring.getNumSamples() != preparedLength)
    {
        ring.setSize (channels, preparedLength);
        ringClear = false;
    }
    length = preparedLength;
    reset();
}

void DryDelayLine::reset()
{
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
    const auto t = juce::jlimit (0, length - 1, target);
    if (fadeCounter > 0)
    {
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

void DryDelayLine::process (const juce::AudioBuffer<float>& input, juce::AudioBuffer<float>& output,
                            int numChannels, int numSamples) noexcept
{
    const auto channels = juce::jmin (numChannels, ring.getNumChannels(), input.getNumChannels(), output.getNumChannels());
    if (channels <= 0 || numSamples <= 0)
        return;
    ringClear = false;

    int i = 0;
    while (i < numSamples)
    {
        if (fadeCounter > 0)
        {
            crossfadeThrough (input, output, channels, i++);
            continue;
        }
        // Without a crossfade whole runs are block copies; a run never overwrites ring
        // samples it still has to read.
        const auto run = juce::jmin (numSamples - i, length - delay);
        copyThrough (input, output, channels, i, run);
        i += run;
    }
}

void DryDelayLine::copyThrough (const juce::AudioBuffer<float>& input, juce::AudioBuffer<float>& output,
                                int numChannels, int start, int count) noexcept
{
    const auto mask = length - 1;
    const auto readStart = (writePosition - delay) & mask;
    const auto firstWrite = juce::jmin (count, length - writePosition);
    const auto firstRead = juce::jmin (count, length - readStart);
    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto* r = ring.getWritePointer (ch);
        const auto* in = input.getReadPointer (ch, start);
        auto* out = output.getWritePointer (ch, start);
        juce::FloatVectorOperations::copy (r + writePosition, in, firstWrite);
        juce::FloatVectorOperations::copy (r, in + firstWrite, count - firstWrite);
        if (delay == 0)
        {
            juce::FloatVectorOperations::copy (out, in, count);
            continue;
        }
        juce::FloatVectorOperations::copy (out, r + readStart, firstRead);
        juce::FloatVectorOperations::copy (out + firstRead, r, count - firstRead);
    }
    writePosition = (writePosition + count) & mask;
}

void DryDelayLine::crossfadeThrough (const juce::AudioBuffer<float>& input, juce::AudioBuffer<float>& output,
                                     int numChannels, int index) noexcept
{
    const auto mask = length - 1;
    const auto w = 0.5f - 0.5f * std::cos (juce::MathConstants<float>::pi
                                           * (1.0f - (float) fadeCounter / (float) fadeLength));
    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto* r = ring.getWritePointer (ch);
        r[writePosition] = input.getSample (ch, index);
        const auto y = r[(writePosition - delay) & mask];
        const auto y0 = r[(writePosition - previousDelay) & mask];
        output.setSample (ch, index, y0 + w * (y - y0));
    }
    writePosition = (writePosition + 1) & mask;
    advanceFade();
}

void DryDelayLine::advanceFade() noexcept
{
    if (--fadeCounter == 0 && pendingDelay >= 0)
    {
        previousDelay = delay;
        delay = pendingDelay;
        pendingDelay = -1;
        fadeCounter = fadeLength;
    }
}
}
