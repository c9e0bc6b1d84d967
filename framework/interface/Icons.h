#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kalvo
{
/** Strokes an icon designed on a 24 x 24 grid, scaled to fit and centred in area, with round ends. */
void drawIcon (juce::Graphics& g, const juce::Path& icon, juce::Rectangle<float> area, juce::Colour colour,
               float strokeWidth);

/** The power symbol on the 24 x 24 icon grid: an open arc and a stem. */
juce::Path makePowerIcon();
}
