#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kalvo::vesk
{
/** The widget set's focus outline, drawn only while the component itself has the keyboard focus. */
void drawVeskFocusRing (juce::Component& component, juce::Graphics& g, float cornerSize);
}
