#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kalvo::vesk
{
/** A pearl key with its icon; lit draws it pressed in, hover brightens its face. */
void drawPearlKey (juce::Graphics& g, juce::Rectangle<float> r, const juce::Path& icon, bool lit, float hover);

/** The face rectangle of a key: r, or moved 0.5 right and 1.3 down and 1 px smaller when lit. */
juce::Rectangle<float> pearlKeyFace (juce::Rectangle<float> r, bool lit);
}
