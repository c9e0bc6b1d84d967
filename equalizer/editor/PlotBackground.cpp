/*
 * Paints the plot backdrop: a black fill, faint tilted elliptical rings clipped to the area, and a
 * radial vignette. The saved graphics state undoes the clip and colours on return.
 */
#include "equalizer/editor/PlotBackground.h"

#include "framework/interface/Palette.h"

#include <cmath>

namespace quirn
{
namespace
{
const juce::Colour ringColour { 0xffcdcdd4 };
constexpr float firstRingRadius = 300.0f;
constexpr float lastRingRadius = 2200.0f;
constexpr float ringTilt = -0.12f;

// Rings of uneven spacing, width and brightness, centred below and left of the plot.
void strokeRings (juce::Graphics& g, juce::Rectangle<float> area)
{
    const auto centre = juce::Point<float> (area.getX() - 0.25f * area.getWidth(),
                                            area.getY() + 1.9f * area.getHeight());
    const auto tilt = juce::AffineTransform::rotation (ringTilt, centre.x, centre.y);
    auto radius = firstRingRadius;
    // Radii start at 300 and grow 9 to 31 px per ring until reaching 2200; ellipses are 1.5 times
    // as wide as tall, strokes 3 to 9 px, alpha 0.008 to 0.022.
    for (int i = 0;; ++i)
    {
        juce::Path ring;
        ring.addEllipse (centre.x - 1.5f * radius, centre.y - radius, 3.0f * radius, 2.0f * radius);
        g.setColour (ringColour.withAlpha (std::abs (std::sin (1.7f * (float) i)) * 0.014f + 0.008f));
        g.strokePath (ring, juce::PathStrokeType ((float) ((13 * i) % 7) + 3.0f), tilt);
        radius += (float) ((37 * i) % 23) + 9.0f;
        if (radius >= lastRingRadius)
            break;
    }
}
}

void paintPlotBackground (juce::Graphics& g, juce::Rectangle<float> area)
{
    const juce::Graphics::ScopedSaveState saved (g);
    g.setColour (kalvo::surfaceBlack);
    g.fillRect (area);
    g.reduceClipRegion (area.toNearestInt());
    strokeRings (g, area);
    // Radial gradient from clear just above the centre to 70% black at the top-left corner.
    g.setGradientFill ({ kalvo::surfaceBlack.withAlpha (0.0f), area.getX() + 0.5f * area.getWidth(),
                         area.getY() + 0.45f * area.getHeight(), kalvo::surfaceBlack.withAlpha (0.7f), area.getX(),
                         area.getY(), true });
    g.fillRect (area);
}
}
