#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace kalvo::checks
{
/** Every parameter's value is finite and inside its range; returns the first offender, or "". */
juce::String findParameterOutsideRange (const juce::AudioProcessor& processor);

/** Saving, loading the saved block and saving again gives the same state; returns the difference, or "". */
juce::String findRoundTripDifference (juce::AudioProcessor& processor);

/** Processes a few blocks of a test signal; returns the first non-finite output sample, or "". */
juce::String findNonFiniteOutput (juce::AudioProcessor& processor, int blockSize);

/** All three checks on a prepared processor; returns the first violation, or "". */
juce::String findStateInvariantViolation (juce::AudioProcessor& processor, int blockSize);
}
