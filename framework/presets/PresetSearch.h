#pragma once

#include "framework/presets/PresetEntry.h"
#include "framework/presets/PresetRow.h"

#include <functional>
#include <vector>

namespace kalvo
{

// The category a preset is listed under: its own, "Factory" when it has none.
juce::String categoryOf (const PresetEntry& entry);

// Indices of the entries whose name, category and description together contain every
// word of text, ignoring case; a quoted phrase counts as one word. Empty without words.
std::vector<int> searchPresets (const std::vector<PresetEntry>& entries, const juce::String& text);

// The browser's rows: with a filter, a count header and the matches, favourites first;
// without one, the favourites and then every category with its presets.
std::vector<PresetRow> buildPresetRows (const std::vector<PresetEntry>& entries,
                                        const std::function<bool (int)>& isFavourite,
                                        const juce::String& filter);

} // namespace kalvo
