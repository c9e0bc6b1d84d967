#pragma once

#include <juce_core/juce_core.h>

namespace kalvo
{

// Replaces file with exactly content, in one step (a hidden sibling renamed over it).
// False, with the old file left as it was, unless every byte reached the disk: JUCE's
// own file writers take a write that a full disk cut short for a success.
bool replaceWithWholeContent (const juce::File& file, const juce::MemoryBlock& content);

} // namespace kalvo
