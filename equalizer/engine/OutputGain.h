#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace quirn
{

// The linear output gain, ramped geometrically (equal dB steps).
using OutputGainSmoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Multiplicative>;

// Ramp length of the output gain in seconds.
constexpr double outputGainRampSeconds = 0.08;

// Linear gain for "output" plus the applied auto gain, both in dB.
float outputGainTarget (float outputDb, float autoGainDb);

// Heads the smoother for target (jumping there when restart is set, else ramping unless
// the target is already approximately its own) and multiplies every channel of the block
// by it sample by sample. A block at a steady unity gain is left untouched; a target that
// is not finite keeps the smoother's own.
void applyOutputGain (OutputGainSmoother& gain, juce::AudioBuffer<float>& buffer, float target, bool restart);

} // namespace quirn
