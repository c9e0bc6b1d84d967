#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quirn
{
/** Adds the area a panel card covers, r without its chamfered corners, to list as two rectangles. */
void addCardArea (juce::RectangleList<int>& list, juce::Rectangle<int> r);
}
