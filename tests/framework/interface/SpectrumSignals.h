#pragma once

#include "framework/processor/AnalyzerFifo.h"

#include <cmath>
#include <vector>

namespace kalvo::test
{
constexpr double spectrumTestRate = 48000.0;
constexpr int samplesPerFrame = 800;
constexpr float frameSeconds = 1.0f / 60.0f;

/** A continuous sine, block after block. */
class SineSource
{
public:
    SineSource (double frequencyHz, float amplitudeGain) : frequency (frequencyHz), amplitude (amplitudeGain) {}

    /** The next count samples. */
    std::vector<float> next (int count)
    {
        std::vector<float> block ((size_t) count);
        for (auto& sample : block)
            sample = amplitude * (float) std::sin (2.0 * M_PI * frequency * (double) (position++) / spectrumTestRate);
        return block;
    }

    double frequency;
    float amplitude;

private:
    long position = 0;
};

/** Pushes a block into a FIFO the way the processor does. */
inline void pushBlock (AnalyzerFifo& fifo, const std::vector<float>& samples)
{
    juce::AudioBuffer<float> buffer (1, (int) samples.size());
    buffer.copyFrom (0, 0, samples.data(), (int) samples.size());
    fifo.push (buffer);
}

/** The frequency of FFT bin k at the test rate. */
inline double binFrequency (int k)
{
    return k * spectrumTestRate / 4096.0;
}
}
