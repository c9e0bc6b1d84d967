#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace kalvo
{
/** The current setting as a "SNAPSHOT" tree: one PARAM {"id", "value" (real)} per ranged
    parameter of the processor, in order, except "bypass"; a value that is no number is stored as the default. */
juce::ValueTree makeSnapshot (juce::AudioProcessorValueTreeState& parameters);

/** Sets every parameter a snapshot names (except "bypass") inside its own change gesture;
    values within 1e-7 of the current normalised value and unknown IDs are skipped. */
void applySnapshot (juce::AudioProcessorValueTreeState& parameters, const juce::ValueTree& snapshot);

/** Writes into a copy of the parameters' state the values applySnapshot would give them from there. */
void writeSnapshotValues (juce::AudioProcessorValueTreeState& parameters, const juce::ValueTree& snapshot,
                          juce::ValueTree& state);
}
