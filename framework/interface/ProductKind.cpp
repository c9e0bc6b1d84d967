/*
 * Looks up a product kind by short name in a fixed map and returns the name itself when it has no
 * entry.
 */
#include "framework/interface/ProductKind.h"

#include <map>

namespace kalvo
{
juce::String productKindFor (const juce::String& shortName)
{
    static const std::map<juce::String, juce::String> kinds { { "Quirn", "Equalizer" } };
    const auto kind = kinds.find (shortName);
    return kind != kinds.end() ? kind->second : shortName;
}
}
