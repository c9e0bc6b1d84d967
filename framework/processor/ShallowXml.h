#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace kalvo
{

// Parses XML whose elements nest at most maximumDepth deep and that declares no document
// type. JUCE's parser recurses once per nesting level and expands DTD entities, so a
// crafted file could otherwise exhaust the stack; such text gives nullptr instead.
std::unique_ptr<juce::XmlElement> parseShallowXml (const juce::String& text, int maximumDepth);

} // namespace kalvo
