#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace kalvo
{
/** Largest sample magnitude that enters the effect. */
constexpr float maximumSampleMagnitude = 1.0e6f;

/** Replaces NaN and infinite samples by 0 and clamps the rest to +-maximumSampleMagnitude, in place. */
void sanitiseSamples (float* samples, int numSamples) noexcept;
/** Sanitises samples in place like the overload above and writes the result to copy as well. */
void sanitiseSamples (float* samples, float* copy, int numSamples) noexcept;
/** Sanitises every channel of the buffer in place. */
void sanitiseBuffer (juce::AudioBuffer<float>& buffer) noexcept;
}
