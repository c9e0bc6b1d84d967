#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace quirn
{
/** ID of the output gain in dB. */
extern const juce::String outputId;
/** ID of the scale, in percent, applied to every band's gain. */
extern const juce::String gainScaleId;
/** ID of the automatic gain compensation switch. */
extern const juce::String autoGainId;

/** The sixteen band groups ("band1" to "band16") followed by "output", "gainScale" and "autoGain". */
juce::AudioProcessorValueTreeState::ParameterLayout createLayout();

/** The eight band types in the order of the "type" choice, from "Bell" to "Tilt Shelf". */
juce::StringArray bandTypeNames();

/** The nine slopes of the "slope" choice, "6 dB/oct" to "96 dB/oct". */
juce::StringArray slopeNames();

/** The five slopes of the "bslope" choice, "12 dB/oct" to "72 dB/oct". */
juce::StringArray bellSlopeNames();
}
