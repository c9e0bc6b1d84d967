#pragma once

#include <juce_core/juce_core.h>

namespace kalvo
{
/** Decibels with one decimal ("-12.3 dB"); values within 0.05 of zero read "0.0 dB". */
juce::String formatDecibels (float value, bool withPlus);

/** Hertz below 1 kHz ("40.0 Hz", "440 Hz"), kilohertz from there ("1.00 kHz", "10.0 kHz"). */
juce::String formatFrequency (float hertz);

/** Milliseconds below one second ("2.50 ms", "250 ms"), seconds from there ("1.00 s"). */
juce::String formatTime (float milliseconds);

/** A whole percentage with no blank before the sign ("100%"). */
juce::String formatPercent (float value);

/** A compression ratio ("1.5 : 1", "12 : 1"); 99.5 and above read as infinity. */
juce::String formatRatio (float ratio);

/** Reads the number in a text, ignoring units and blanks; a comma counts as the decimal point. */
float parseNumber (const juce::String& text);

/** Reads a frequency in Hz; a "k" anywhere in the text means kilohertz. */
float parseFrequency (const juce::String& text);

/** Reads a time in ms; a text ending in "s" but not in "ms" is in seconds. */
float parseTime (const juce::String& text);
}
