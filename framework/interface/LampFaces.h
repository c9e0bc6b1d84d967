#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kalvo::vesk
{
/** A small indicator lamp of radius q: ring and dome, glowing white when lit. */
void drawLamp (juce::Graphics& g, juce::Point<float> centre, bool lit, float radius);

/** The red clip lamp, always glowing. */
void drawClipLamp (juce::Graphics& g, juce::Point<float> centre, float radius);
}
