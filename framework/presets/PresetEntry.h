#pragma once

#include <juce_core/juce_core.h>

namespace kalvo
{

// One preset of the list: a factory preset or a user preset file.
struct PresetEntry
{
    juce::String name;
    juce::String category;    // "User" for files
    bool isFactory = false;
    int factoryIndex = -1;    // index into the factory list, -1 for files
    juce::File file;          // empty for factory presets
    juce::String description;
};

} // namespace kalvo
