#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace kalvo
{

// Parses XML whose elements nest at most maximumDepth deep, that declares no document
// type and holds no processing instruction inside an element. JUCE's parser recurses
// once per nesting level, expands DTD entities and loops forever on an instruction that
// text follows, so a crafted file could otherwise exhaust the stack or hang; such text
// gives nullptr instead.
std::unique_ptr<juce::XmlElement> parseShallowXml (const juce::String& text, int maximumDepth);

} // namespace kalvo
