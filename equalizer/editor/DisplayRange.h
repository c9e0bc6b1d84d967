#pragma once

#include <juce_core/juce_core.h>

namespace quirn
{
/** The state property "eqDisplayRange" holding the response display's range. */
extern const juce::Identifier displayRangeProperty;

/** The text of a display range in dB, as its badge and menu show it: 12 gives "±12 dB". */
juce::String displayRangeText (float range);
}
