/*
 * Carries audio to the analyzer through a single ring. juce::AbstractFifo splits each request into
 * at most two contiguous regions at the wrap point. write mixes the block to mono into those
 * regions; read copies them out in order.
 */
#include "AnalyzerFifo.h"

#include <algorithm>

namespace kalvo
{
void AnalyzerFifo::write (const juce::AudioBuffer<float>& audio) noexcept
{
    const auto numChannels = juce::jmin (audio.getNumChannels(), 2);
    const auto numSamples = audio.getNumSamples();
    if (numChannels <= 0 || numSamples <= 0)
        return;

    int start1, size1, start2, size2;
    // When the reader lags, fewer than numSamples may be granted. Example: with 100 free slots and
    // a 512-sample block, samples 100..511 are dropped.
    fifo.prepareToWrite (numSamples, start1, size1, start2, size2);
    const auto* left = audio.getReadPointer (0);
    const auto* right = audio.getReadPointer (numChannels - 1);
    // For mono both pointers name the one channel, and (x + x) * 0.5 is x exactly.
    auto write = [&] (int destination, int source, int count)
    {
        for (int i = 0; i < count; ++i)
            buffer[(size_t) (destination + i)] = (left[source + i] + right[source + i]) * 0.5f;
    };
    write (start1, 0, size1);
    // The second region continues from source sample size1, right after what the first region
    // took.
    write (start2, size1, size2);
    fifo.finishedWrite (size1 + size2);
}

int AnalyzerFifo::read (float* destination, int maxSamples) noexcept
{
    int start1, size1, start2, size2;
    // A negative maxSamples is treated as zero, so nothing is read.
    fifo.prepareToRead (juce::jmax (0, maxSamples), start1, size1, start2, size2);
    std::copy_n (buffer.data() + start1, size1, destination);
    std::copy_n (buffer.data() + start2, size2, destination + size1);
    fifo.finishedRead (size1 + size2);
    return size1 + size2;
}
}
