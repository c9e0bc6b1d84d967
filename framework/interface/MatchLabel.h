#pragma once

#include <juce_core/juce_core.h>

namespace kalvo
{
/** The Match chip's text: "Match" while off, else "Match " and the gain in half-decibel steps with its sign
    and one decimal ("Match +0.5", "Match 0.0", "Match -1.5"). */
juce::String matchLabelText (bool matchOn, float gainDb);
}
