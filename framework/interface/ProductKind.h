#pragma once

#include <juce_core/juce_core.h>

namespace kalvo
{
/** The kind of product a short name stands for ("Quirn" -> "Equalizer"); an unknown name comes back unchanged. */
juce::String productKindFor (const juce::String& shortName);
}
