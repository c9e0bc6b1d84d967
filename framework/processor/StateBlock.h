#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace kalvo
{

// Reads a host state block in the layout AudioProcessor::copyXmlToBinary writes. Unlike
// AudioProcessor::getXmlFromBinary it refuses text that is not valid UTF-8 (JUCE's parser
// steps past the end of a truncated multi-byte character) and documents nested deeper
// than maximumDepth; such blocks give nullptr.
std::unique_ptr<juce::XmlElement> readStateBlock (const void* data, int sizeInBytes, int maximumDepth);

} // namespace kalvo
