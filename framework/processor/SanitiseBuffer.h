#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace kalvo
{
/** Largest sample magnitude that enters the effect. */
constexpr float maximumSampleMagnitude = 1.0e6f;

/** Replaces NaN and infinite samples by 0 and clamps the rest to +-maximumSampleMagnitude, in place. */
void sanitiseBuffer (juce::AudioBuffer<float>& buffer) noexcept;
}
