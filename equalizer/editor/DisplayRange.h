#pragma once

#include <juce_core/juce_core.h>

namespace quirn
{
/** The state property "eqDisplayRange" holding the response display's range. */
extern const juce::Identifier displayRangeProperty;
}
