#pragma once

#include <juce_core/juce_core.h>

namespace kalvo
{
/** A label in lower case, keeping units (dB, Hz, kHz, dBTP, LUFS, LU) and acronyms of up to four capitals. */
juce::String toLabelCase (const juce::String& text);
}
