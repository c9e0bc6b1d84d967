/*
 * Strokes icons drawn on the 24 x 24 grid into any rectangle with rounded joins and ends, and
 * builds the power symbol on that grid.
 */
#include "framework/interface/Icons.h"

namespace kalvo
{
namespace
{
constexpr float iconGrid = 24.0f;
}

void drawIcon (juce::Graphics& g, const juce::Path& icon, juce::Rectangle<float> area, juce::Colour colour,
               float strokeWidth)
{
    const auto scale = juce::jmin (area.getWidth(), area.getHeight()) / iconGrid;
    const auto centre = area.getCentre();
    // The grid is scaled to the area's shorter side and shifted so its centre meets the area's
    // centre. Example: a 48 x 32 area gives scale 32/24, and the icon fills a centred 32 x 32
    // square.
    const auto placement = juce::AffineTransform::scale (scale).translated (centre.x - iconGrid / 2.0f * scale,
                                                                             centre.y - iconGrid / 2.0f * scale);
    g.setColour (colour);
    g.strokePath (icon, juce::PathStrokeType (strokeWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded),
                  placement);
}

juce::Path makePowerIcon()
{
    juce::Path icon;
    // Angles are in radians, clockwise from twelve o'clock, so the arc leaves a gap at the top,
    // where the stem from (12, 3.5) to (12, 11.5) stands.
    icon.addCentredArc (12.0f, 13.0f, 7.5f, 7.5f, 0.0f, 0.6981317f, 5.5850534f, true);
    icon.startNewSubPath (12.0f, 3.5f);
    icon.lineTo (12.0f, 11.5f);
    return icon;
}
}
