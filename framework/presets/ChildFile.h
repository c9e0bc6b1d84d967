#pragma once

#include <juce_core/juce_core.h>

namespace kalvo
{

// The file called fileName directly inside folder, taking the name literally:
// juce::File::getChildFile reads a leading "~" or "/" and ".." as path syntax, which a
// preset name must never be able to use to leave its folder.
juce::File childFileNamed (const juce::File& folder, const juce::String& fileName);

} // namespace kalvo
