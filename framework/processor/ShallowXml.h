#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace kalvo
{

// Parses XML only when it is well formed in the plain form this system writes and nests
// at most maximumDepth deep (isWellFormedXml); other text gives nullptr. JUCE's parser
// recurses once per level, expands DTD entities, reads broken tags in its own way and can
// loop forever on some of them, so untrusted text never reaches it unchecked.
std::unique_ptr<juce::XmlElement> parseShallowXml (const juce::String& text, int maximumDepth);

} // namespace kalvo
