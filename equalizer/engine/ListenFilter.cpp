#include "equalizer/engine/ListenFilter.h"

#include <algorithm>

namespace quirn
{
namespace
{
// Band types by their choice index.
constexpr int bellType = 0, lowShelfType = 1, highShelfType = 2, lowCutType = 3, highCutType = 4,
              notchType = 5;
} // namespace

ListenSettings chooseListenSettings (int type, float scaledGainDb, float q)
{
    ListenSettings settings;
    if (type == bellType || type == notchType)
        settings.q = std::clamp (q, 0.7f, 12.0f);

    const bool cuts = (type == bellType || type == lowShelfType || type == highShelfType) && scaledGainDb < 0.0f;
    settings.dryInput = type == lowCutType || type == highCutType || type == notchType || cuts;
    if (settings.dryInput && type == lowCutType)
        settings.mode = svfLowPass;
    else if (settings.dryInput && type == highCutType)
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
