#pragma once

#include <juce_core/juce_core.h>

namespace kalvo
{

// Moves a file (a link itself, not its target) to the desktop's trash, never deleting it
// for good. On Linux it follows the freedesktop layout under dataHome ("Trash/files" and
// "Trash/info/NAME.trashinfo"), creating the folders when missing; elsewhere it asks
// the system's own bin. False when nothing was moved: the file then stays where it was.
bool moveToTrash (const juce::File& file, const juce::File& dataHome);

} // namespace kalvo
