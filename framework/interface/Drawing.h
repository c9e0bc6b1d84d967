#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kalvo
{
/** The rectangle with its four corners cut off by chamfer. */
juce::Path cardPath (juce::Rectangle<float> r, float chamfer);

/** The brushed-silver gradient across r from its top-left to its bottom-right corner, alphas scaled by alpha. */
juce::ColourGradient makeSilverGradient (juce::Rectangle<float> r, float alpha);

/** Draws an image rendered at scale times the component's resolution at 1/scale size, its top-left corner at
    position moved onto a whole pixel of the top-level component at that scale. */
void drawPixelAligned (juce::Graphics& g, juce::Component& component, const juce::Image& image,
                       juce::Point<int> position, float scale);

/** The translation drawPixelAligned draws with. */
juce::Point<float> pixelAlignedOrigin (juce::Component& component, juce::Point<int> position, float scale);
}
