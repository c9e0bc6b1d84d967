/*
 * Draws round indicator lamps in up to three layers: a bezel ring over a drop shadow, an optional
 * radial glow, and a shaded dome, all scaled from the one radius. drawLamp picks a glowing white
 * or a dark dome from lit. drawClipLamp always glows, with every colour derived from
 * kalvo::clipRed.
 */
#include "framework/interface/LampFaces.h"

#include "framework/interface/Palette.h"

namespace kalvo::vesk
{
namespace
{
juce::Rectangle<float> disc (juce::Point<float> centre, float diameter)
{
    return juce::Rectangle<float> (diameter, diameter).withCentre (centre);
}

void drawBezel (juce::Graphics& g, juce::Point<float> centre, float q)
{
    // A 2.8q shadow disc 1 px lower sits behind a 2.6q ring, which leaves a 0.3q band of ring
    // around the 2q dome.
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.fillEllipse (disc (centre.translated (0.0f, 1.0f), 2.8f * q));
    g.setColour (juce::Colour (0xffb9b9be));
    g.fillEllipse (disc (centre, 2.6f * q));
}

void drawGlow (juce::Graphics& g, juce::Point<float> centre, float q, juce::Colour inner)
{
    // The glow fills a 7q disc, fading from inner at the centre to transparent at 3.5q; it goes
    // before the dome so the dome stays opaque on top.
    g.setGradientFill ({ inner, centre, inner.withAlpha (0.0f), centre.translated (3.5f * q, 0.0f), true });
    g.fillEllipse (disc (centre, 7.0f * q));
}

void drawDome (juce::Graphics& g, juce::Point<float> centre, float q, juce::Colour light, juce::Colour middle,
               juce::Colour dark)
{
    // A radial gradient centred 1 px up and left of centre, dark toward the lower right, with the
    // middle colour at 0.4.
    juce::ColourGradient dome (light, centre.x - 1.0f, centre.y - 1.0f, dark, centre.x + q, centre.y + q, true);
    dome.addColour (0.4, middle);
    g.setGradientFill (dome);
    g.fillEllipse (disc (centre, 2.0f * q));
}
}

void drawLamp (juce::Graphics& g, juce::Point<float> centre, bool lit, float radius)
{
    drawBezel (g, centre, radius);
    if (lit)
    {
        drawGlow (g, centre, radius, juce::Colours::white.withAlpha (0.45f));
        drawDome (g, centre, radius, juce::Colours::white, juce::Colour (0xffe8e8ec), juce::Colour (0xff9a9aa2));
    }
    else
    {
        drawDome (g, centre, radius, juce::Colour (0xff58585e), juce::Colour (0xff2c2c30), juce::Colour (0xff141416));
    }
}

void drawClipLamp (juce::Graphics& g, juce::Point<float> centre, float radius)
{
    drawBezel (g, centre, radius);
    drawGlow (g, centre, radius, kalvo::clipRed.withAlpha (0.5f));
    drawDome (g, centre, radius, kalvo::clipRed.brighter (0.6f), kalvo::clipRed, kalvo::clipRed.darker (0.4f));
}
}
