#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quirn
{
/** The X icon on the 24 x 24 icon grid: two crossed diagonals. */
juce::Path makeRemoveIcon();

/** The headphones icon on the 24 x 24 icon grid: a headband arch and two rounded ear cups. */
juce::Path makeListenIcon();
}
