#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kalvo
{
/** A chevron pointing left, on the 24 x 24 icon grid. */
juce::Path makeChevronLeftIcon();
/** A chevron pointing right. */
juce::Path makeChevronRightIcon();
/** A chevron pointing down (the preset field's drop mark). */
juce::Path makeChevronDownIcon();
/** An arrow into a tray. */
juce::Path makeSaveIcon();
/** A hook turning back to the left. */
juce::Path makeUndoIcon();
/** The undo icon mirrored. */
juce::Path makeRedoIcon();
/** An arrow pointing right. */
juce::Path makeArrowRightIcon();
/** Three sliders with their knobs. */
juce::Path makeSettingsIcon();
}
