/*
 * Shared drawing helpers: a chamfered card outline, a brushed-silver gradient, and the placement
 * of a pre-scaled image so that its corner lands on a whole physical pixel of the top-level
 * component.
 */
#include "framework/interface/Drawing.h"

#include <cmath>

namespace kalvo
{
juce::Path cardPath (juce::Rectangle<float> r, float chamfer)
{
    const auto x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight(), c = chamfer;
    juce::Path path;
    // Eight points clockwise, starting just after the top-left cut; each corner loses chamfer
    // along both of its edges.
    path.startNewSubPath (x + c, y);
    path.lineTo (x + w - c, y);
    path.lineTo (x + w, y + c);
    path.lineTo (x + w, y + h - c);
    path.lineTo (x + w - c, y + h);
    path.lineTo (x + c, y + h);
    path.lineTo (x, y + h - c);
    path.lineTo (x, y + c);
    path.closeSubPath();
    return path;
}

juce::ColourGradient makeSilverGradient (juce::Rectangle<float> r, float alpha)
{
    // withMultipliedAlpha scales each stop's own alpha; every stop here is opaque, so each comes
    // out at exactly alpha.
    const auto silver = [alpha] (juce::uint32 argb) { return juce::Colour (argb).withMultipliedAlpha (alpha); };
    juce::ColourGradient gradient (silver (0xfff7f7f9), r.getTopLeft(), silver (0xfff7f7f9), r.getBottomRight(), false);
    const std::pair<double, juce::uint32> stops[] { { 0.2, 0xffdcdde2 }, { 0.38, 0xfff4f4f6 }, { 0.56, 0xffd4d5da },
                                                    { 0.74, 0xfff5f5f7 }, { 0.9, 0xffdedfe4 } };
    for (const auto& [position, argb] : stops)
        gradient.addColour (position, silver (argb));
    return gradient;
}

juce::Point<float> pixelAlignedOrigin (juce::Component& component, juce::Point<int> position, float scale)
{
    const auto* topLevel = component.getTopLevelComponent();
    // The component's offset within its top-level component, since the pixel grid is only known
    // there.
    const auto origin = topLevel->getLocalPoint (&component, juce::Point<int>()).toFloat();
    const auto snap = [scale] (float v) { return std::round (v * scale) / scale; };
    // Snaps the absolute position, then subtracts the origin to return to component coordinates.
    // With origin 10, position 3 and scale 1.5: round(19.5) / 1.5 = 13.33, so x is 3.33.
    return { snap (origin.x + (float) position.x) - origin.x, snap (origin.y + (float) position.y) - origin.y };
}

void drawPixelAligned (juce::Graphics& g, juce::Component& component, const juce::Image& image,
                       juce::Point<int> position, float scale)
{
    const auto origin = pixelAlignedOrigin (component, position, scale);
    // 1/scale maps image pixels back to component units, and the translation then puts the image's
    // corner at the snapped origin.
    g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / scale).translated (origin));
}
}
