#pragma once

#include <juce_core/juce_core.h>

namespace kalvo
{

// Reads the favourites list: one key a line, blank lines and repeated keys dropped.
// A missing, unreadable or oversized file gives no favourites.
juce::StringArray readFavourites (const juce::File& file);

// Writes the keys one a line, each ended by CR LF, replacing the file in one step.
// False when it could not be written; the old file then stays as it was.
bool writeFavourites (const juce::File& file, const juce::StringArray& keys);

} // namespace kalvo
