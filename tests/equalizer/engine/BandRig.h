#pragma once

#include "equalizer/engine/QuirnProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace quirn::testing
{
// A prepared QuirnProcessor driven through processBlock, with band settings by suffix.
class BandRig
{
public:
    explicit BandRig (double rate = 48000.0, int maximumBlock = 2048, int channels = 2)
        : sampleRate (rate), numChannels (channels)
    {
        if (channels == 1)
        {
            juce::AudioProcessor::BusesLayout mono;
            mono.inputBuses.add (juce::AudioChannelSet::mono());
            mono.outputBuses.add (juce::AudioChannelSet::mono());
            processor->setBusesLayout (mono);
        }
        processor->prepareToPlay (rate, maximumBlock);
    }

    // Sets a band parameter ("gain", "type"...) to a real value (a choice's index).
    void set (int band, const juce::String& suffix, float value)
    {
        auto* parameter = processor->parameters.getParameter (bandParameterId (band, suffix));
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    // Sets a global parameter by ID.
    void setGlobal (const juce::String& id, float value)
    {
        auto* parameter = processor->parameters.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    // Runs the channels through processBlock in blocks whose sizes blockSizes gives in turn.
    void process (std::vector<std::vector<float>>& signal, const std::function<int (int)>& blockSizes)
    {
        const int total = static_cast<int> (signal[0].size());
        juce::MidiBuffer midi;
        for (int start = 0, index = 0; start < total; ++index)
        {
            const int n = std::min (blockSizes (index), total - start);
            juce::AudioBuffer<float> buffer (numChannels, n);
            for (int c = 0; c < numChannels; ++c)
                buffer.copyFrom (c, 0, signal[static_cast<size_t> (c)].data() + start, n);
            processor->processBlock (buffer, midi);
            for (int c = 0; c < numChannels; ++c)
                std::copy (buffer.getReadPointer (c), buffer.getReadPointer (c) + n,
                           signal[static_cast<size_t> (c)].data() + start);
            start += n;
        }
    }

    // Runs the channels through in blocks of one size.
    void process (std::vector<std::vector<float>>& signal, int blockSize = 512)
    {
        process (signal, [blockSize] (int) { return blockSize; });
    }

    const BandState& band (int slot) const { return processor->bands[static_cast<size_t> (slot)]; }

    std::unique_ptr<QuirnProcessor> processor = std::make_unique<QuirnProcessor>();
    const double sampleRate;
    const int numChannels;
};

// numChannels channels of a sine of the given amplitude and frequency.
inline std::vector<std::vector<float>> sine (int numChannels, int length, double frequency, double sampleRate,
                                             float amplitude = 0.5f)
{
    std::vector<std::vector<float>> signal (static_cast<size_t> (numChannels), std::vector<float> (static_cast<size_t> (length)));
    for (int i = 0; i < length; ++i)
        for (auto& channel : signal)
            channel[static_cast<size_t> (i)] = amplitude * static_cast<float> (std::sin (2.0 * 3.14159265358979323846 * frequency * i / sampleRate));
    return signal;
}

// Amplitude of the sine at frequency in samples [start, end), by projection on sine and cosine.
inline double amplitudeAt (const std::vector<float>& x, double frequency, double sampleRate, int start, int end)
{
    double s = 0.0, c = 0.0;
    for (int i = start; i < end; ++i)
    {
        const double phase = 2.0 * 3.14159265358979323846 * frequency * i / sampleRate;
        s += x[static_cast<size_t> (i)] * std::sin (phase);
        c += x[static_cast<size_t> (i)] * std::cos (phase);
    }
    return 2.0 * std::sqrt (s * s + c * c) / (end - start);
}
} // namespace quirn::testing
