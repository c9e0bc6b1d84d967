#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace kalvo::params
{
/** A logarithmic range from min to max (min above 0), clamped at both ends, with no step. */
juce::NormalisableRange<float> logRange (float min, float max);

/** A gain in dB on a linear range, shown with its sign ("+3.0 dB"); interval 0 = continuous. */
std::unique_ptr<juce::AudioParameterFloat> decibels (const juce::String& id, const juce::String& name,
                                                     float min, float max, float defaultValue, float interval);

/** A frequency in Hz on a logarithmic range, shown in Hz or kHz. */
std::unique_ptr<juce::AudioParameterFloat> frequency (const juce::String& id, const juce::String& name,
                                                      float min, float max, float defaultValue);

/** A percentage on a linear range, shown as a whole number ("100%"). */
std::unique_ptr<juce::AudioParameterFloat> percent (const juce::String& id, const juce::String& name,
                                                    float min, float max, float defaultValue);
}
