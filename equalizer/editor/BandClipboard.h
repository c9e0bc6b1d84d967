#pragma once

#include "equalizer/engine/BandParameters.h"

namespace quirn
{
/** Whether a text is one band as the display copies it: valid UTF-8 that starts with "KalvoQuirnBand1". */
bool isBandText (const juce::String& text);

/** One band as a line of text: the tag, then " key=value" for each setting but on and bypass,
    every value with four decimals (choices by their index). */
juce::String makeBandText (const BandParameters& band);

/** The value after " key=" in band text, up to the next blank; fallback when the key is missing,
    0 for a value that is no number (NaN included). */
float readClipboardValue (const juce::String& text, const char* key, float fallback);

/** Writes band text into a band's settings, each clamped to its parameter's range and the type to
    0..7; missing settings take their defaults. Then the band is active and on. The caller opens the
    gestures. */
void applyBandText (const juce::String& text, const BandParameters& band);
}
