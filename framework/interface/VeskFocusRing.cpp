/*
 * Draws the focus outline as a 1.5 px pearlWhite rounded rectangle inset half a pixel, but only
 * when the component itself, not a child, holds the keyboard focus.
 */
#include "framework/interface/VeskFocusRing.h"

#include "framework/interface/Palette.h"

namespace kalvo::vesk
{
void drawVeskFocusRing (juce::Component& component, juce::Graphics& g, float cornerSize)
{
    if (! component.hasKeyboardFocus (false))
        return;

    g.setColour (kalvo::pearlWhite);
    // jmax keeps the rectangle from having a negative size on a zero-sized component.
    g.drawRoundedRectangle ({ 0.5f, 0.5f, (float) juce::jmax (component.getWidth() - 1, 0),
                              (float) juce::jmax (component.getHeight() - 1, 0) },
                            cornerSize, 1.5f);
}
}
