/*
 * Picks how the listen filter plays a band, then runs it per sample: the mix ramps toward its
 * target, a running handover crossfades from the outgoing filter, and the first two channels blend
 * in place toward the result.
 */
#include "equalizer/engine/ListenFilter.h"

#include "equalizer/engine/FilterSettings.h"

#include <algorithm>
#include <cmath>

namespace quirn
{

ListenSettings chooseListenSettings (int type, float scaledGainDb, float q)
{
    ListenSettings settings;
    // Only a bell or notch keeps its own Q, clamped (q 20 gives 12).
    if (type == FilterType::bell || type == FilterType::notch)
        settings.q = std::clamp (q, 0.7f, 12.0f);

    const bool cuts = (type == FilterType::bell || type == FilterType::lowShelf || type == FilterType::highShelf) && scaledGainDb < 0.0f;
    settings.dryInput = type == FilterType::lowCut || type == FilterType::highCut || type == FilterType::notch || cuts;
    // A low cut heard dry is played low-pass and a high cut high-pass; other dry cases stay
    // band-pass.
    if (settings.dryInput && type == FilterType::lowCut)
        settings.mode = svfLowPass;
    else if (settings.dryInput && type == FilterType::highCut)
        settings.mode = svfHighPass;
    if (settings.mode != svfBandPass)
        settings.q = 0.7071f;
    return settings;
}

void runListenFilter (Svf& filter, float& mix, float target, float step, juce::AudioBuffer<float>& buffer, int start, int count,
                      const juce::AudioBuffer<float>* dry, ListenSwitch& handover, const juce::AudioBuffer<float>* outgoingDry)
{
    const int channels = std::min (buffer.getNumChannels(), 2);
    float* out[2] {};
    const float* in[2] {};
    const float* outgoingIn[2] {};
    for (int c = 0; c < channels; ++c)
    {
        out[c] = buffer.getWritePointer (c);
        // Without a dry buffer both filters read the buffer, each sample before the blend below
        // overwrites it.
        in[c] = dry != nullptr ? dry->getReadPointer (c) : out[c];
        outgoingIn[c] = outgoingDry != nullptr ? outgoingDry->getReadPointer (c) : out[c];
    }

    float m = mix;
    for (int i = start; i < start + count; ++i)
    {
        // Step 0.25 from 0.9 toward 1 stops at 1.
        m = m < target ? std::min (m + step, target) : std::max (m - step, target);
        const bool handing = handover.remaining > 0;
        // With length 4, remaining 4 gives w 0 and remaining 2 gives 0.5.
        const float w = handing ? 0.5f - 0.5f * std::cos (juce::MathConstants<float>::pi
                                                          * (1.0f - (float) handover.remaining / (float) handover.length))
                                : 1.0f;
        for (int c = 0; c < channels; ++c)
        {
            auto y = stepSvf (filter, c, in[c][i]);
            if (handing)
            {
                const float old = stepSvf (handover.outgoing, c, outgoingIn[c][i]);
                y = old + (y - old) * w;
            }
            out[c][i] += (y - out[c][i]) * m;
        }
        handover.remaining -= handing ? 1 : 0;
    }
    mix = m;
}

} // namespace quirn
