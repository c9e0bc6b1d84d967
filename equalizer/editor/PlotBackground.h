#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quirn
{
/** Paints the display's plot background over area: black, faint rings rising from below left, and a
    vignette darkening towards the top-left corner. Draws nothing outside area. */
void paintPlotBackground (juce::Graphics& g, juce::Rectangle<float> area);
}
