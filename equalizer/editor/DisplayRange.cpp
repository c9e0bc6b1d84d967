/*
 * Names the state property holding the display range and formats a range as badge text; a
 * fractional range is cut to whole dB by the int cast.
 */
#include "equalizer/editor/DisplayRange.h"

namespace quirn
{
const juce::Identifier displayRangeProperty { "eqDisplayRange" };

juce::String displayRangeText (float range)
{
    return juce::String (juce::CharPointer_UTF8 ("\xc2\xb1")) + juce::String ((int) range) + " dB";
}
}
