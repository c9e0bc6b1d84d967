#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace quirn::benchmarks
{
// Stereo pink noise whose level swings between about -40 and -6 dB four times a second,
// so that dynamic bands keep moving.
inline juce::AudioBuffer<float> makeMusicLikeNoise (int length, double sampleRate)
{
    juce::AudioBuffer<float> signal (2, length);
    juce::Random random (42);
    for (int c = 0; c < 2; ++c)
    {
        float b0 = 0, b1 = 0, b2 = 0; // pink noise filter states
        auto* out = signal.getWritePointer (c);
        for (int n = 0; n < length; ++n)
        {
            const float white = random.nextFloat() * 2.0f - 1.0f;
            b0 = 0.99765f * b0 + white * 0.0990460f;
            b1 = 0.96300f * b1 + white * 0.2965164f;
            b2 = 0.57000f * b2 + white * 1.0526913f;
            const float pink = (b0 + b1 + b2 + white * 0.1848f) * 0.2f;
            const double swing = 0.5 + 0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * 4.0 * n / sampleRate);
            out[n] = pink * static_cast<float> (std::pow (10.0, (-40.0 + 34.0 * swing) / 20.0));
        }
    }
    return signal;
}
} // namespace quirn::benchmarks
