#include "equalizer/engine/ListenFilter.h"

#include "equalizer/engine/FilterSettings.h"

#include <algorithm>

namespace quirn
{

ListenSettings chooseListenSettings (int type, float scaledGainDb, float q)
{
    ListenSettings settings;
    if (type == FilterType::bell || type == FilterType::notch)
        settings.q = std::clamp (q, 0.7f, 12.0f);

    const bool cuts = (type == FilterType::bell || type == FilterType::lowShelf || type == FilterType::highShelf) && scaledGainDb < 0.0f;
    settings.dryInput = type == FilterType::lowCut || type == FilterType::highCut || type == FilterType::notch || cuts;
    if (settings.dryInput && type == FilterType::lowCut)
        settings.mode = svfLowPass;
    else if (settings.dryInput && type == FilterType::highCut)
        settings.mode = svfHighPass;
    if (settings.mode != svfBandPass)
        settings.q = 0.7071f;
    return settings;
}

void runListenFilter (Svf& filter, float& mix, float target, float step,
                      juce::AudioBuffer<float>& buffer, const juce::AudioBuffer<float>* dry)
{
    const int channels = std::min (buffer.getNumChannels(), 2);
    const int samples = buffer.getNumSamples();
    float* out[2] {};
    const float* in[2] {};
    for (int c = 0; c < channels; ++c)
    {
        out[c] = buffer.getWritePointer (c);
        in[c] = dry != nullptr ? dry->getReadPointer (c) : out[c];
    }

    float m = mix;
    for (int i = 0; i < samples; ++i)
    {
        m = m < target ? std::min (m + step, target) : std::max (m - step, target);
        for (int c = 0; c < channels; ++c)
        {
            const float y = stepSvf (filter, c, in[c][i]);
            out[c][i] += (y - out[c][i]) * m;
        }
    }
    mix = m;
}

} // namespace quirn
