#pragma once

#include "framework/interface/Finish.h"

#include <juce_graphics/juce_graphics.h>

namespace kalvo::vesk
{
/** The recessed glass screen that holds values, in the finish's glass colours. */
void drawGlassScreen (juce::Graphics& g, juce::Rectangle<float> r, Finish finish);

/** A number with its unit on one baseline, shrunk to fit the area; left-aligned with the left flag, else centred. */
void drawScreenValue (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& number, float height,
                      const juce::String& unit, float alpha, juce::Justification justification, juce::Colour colour);
}
