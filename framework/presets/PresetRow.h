#pragma once

#include <juce_core/juce_core.h>

namespace kalvo
{

// One row of the preset browser: a header, or a preset with its entry index.
struct PresetRow
{
    bool isHeader = false;
    juce::String text;
    int index = -1; // entry index, -1 for headers
};

} // namespace kalvo
