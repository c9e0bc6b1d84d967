/*
 * Draws a machined metal knob as stacked layers: optional tick dots, a blurred drop shadow, three
 * contact shadows, a cylindrical side, a shaded top face, a grip bar clipped to the face, the
 * bar's edge lines, a rim outline and the pointer. drawProductKnob first snaps centre and radius
 * to physical pixels. It then derives the side depth, the pointer direction d and its
 * perpendicular n, and passes them to each helper. The helpers share no state, so the drawing
 * order alone decides what covers what.
 */
#include "framework/interface/KnobFace.h"

#include "framework/interface/ShadowCache.h"

#include <cmath>

namespace kalvo::vesk
{
namespace
{
// A square of side diameter centred on centre, used as the bounds of every circle in this file.
juce::Rectangle<float> disc (juce::Point<float> centre, float diameter)
{
    return juce::Rectangle<float> (diameter, diameter).withCentre (centre);
}

void drawTicks (juce::Graphics& g, juce::Point<float> centre, float radius)
{
    const auto tickColour = juce::Colour (0xffeeeef2);
    // Eleven ticks 27 degrees apart span -135 to +135 degrees, the same sweep as
    // knobPointerDirection; i = 0, 5 and 10 are the larger, brighter major ticks, and i = 5 gives
    // angle 0, straight up.
    for (int i = 0; i <= 10; ++i)
    {
        const auto angle = juce::degreesToRadians (27.0f * (float) i - 135.0f);
        const auto major = i % 5 == 0;
        // Angles run clockwise from straight up, so sin gives x and minus cos gives y because
        // screen y grows downward; ticks sit 1.37 radii from the centre.
        const juce::Point<float> at (centre.x + 1.37f * radius * std::sin (angle),
                                     centre.y - 1.37f * radius * std::cos (angle));
        g.setColour (tickColour.withAlpha (major ? 0.85f : 0.38f));
        g.fillEllipse (disc (at, 2.0f * (major ? 1.8f : 1.1f)));
    }
}

void drawSide (juce::Graphics& g, juce::Point<float> c, float r, float depth)
{
    // A horizontal gradient across the knob's width, light on the left and dark on the right.
    juce::ColourGradient metal (juce::Colour (0xffd8d8dc), c.x - r, 0.0f, juce::Colour (0xff3e3e44), c.x + r, 0.0f, false);
    metal.addColour (0.3, juce::Colour (0xffa4a4aa));
    metal.addColour (0.75, juce::Colour (0xff5e5e64));
    // The side is a lower ellipse shifted down by depth plus a rectangle joining it to the centre
    // line; the face drawn later covers the upper half, leaving only the lower band visible.
    const auto bottom = disc (c.translated (0.0f, depth), 2.0f * r);
    g.setGradientFill (metal);
    g.fillEllipse (bottom);
    g.fillRect (c.x - r, c.y, 2.0f * r, depth);

    // A second pass darkens only the bottom ellipse, from transparent at the face centre to 45%
    // near-black at its lowest point.
    g.setGradientFill ({ juce::Colours::transparentBlack, 0.0f, c.y, juce::Colour (0xff0a0a0e).withAlpha (0.45f), 0.0f,
                         c.y + depth + r, false });
    g.fillEllipse (bottom);
}

// A rectangle reaching 2r along d on each side of the centre and a along n, so it overruns the
// face; drawGrip clips it to the face circle.
juce::Path gripBar (juce::Point<float> c, juce::Point<float> d, juce::Point<float> n, float r, float a)
{
    juce::Path bar;
    bar.startNewSubPath (c + d * (2.0f * r) + n * a);
    bar.lineTo (c - d * (2.0f * r) + n * a);
    bar.lineTo (c - d * (2.0f * r) - n * a);
    bar.lineTo (c + d * (2.0f * r) - n * a);
    bar.closeSubPath();
    return bar;
}

void drawGrip (juce::Graphics& g, juce::Point<float> c, float r, juce::Point<float> d, juce::Point<float> n)
{
    // Half-width of the grip bar; drawProductKnob recomputes the same 0.36r for the bar's edge
    // lines, so the two must change together.
    const auto a = 0.36f * r;
    const auto face = disc (c, 2.0f * r);
    const auto bar = gripBar (c, d, n, r, a);

    // Restores the clip region on return, so the layers drawn after the grip are not clipped to
    // the face or bar.
    const juce::Graphics::ScopedSaveState state (g);
    juce::Path faceCircle;
    faceCircle.addEllipse (face);
    g.reduceClipRegion (faceCircle);

    // For each side of the bar, a shadow fades outward from the bar edge (n * a) to half a radius,
    // darkening the face beside the bar.
    for (const auto k : { 1.0f, -1.0f })
    {
        g.setGradientFill ({ juce::Colour (0xff363640).withAlpha (0.28f), c + n * (k * a),
                             juce::Colour (0xff2c2c36).withAlpha (0.0f), c + n * (0.5f * r * k), false });
        g.fillRect (face);
    }

    g.setColour (juce::Colour (0xff24242c).withAlpha (0.45f));
    // The bar's drop shadow, offset 1.2 px right and 2 px down, is drawn before the clip narrows
    // so it can fall on the face.
    g.fillPath (bar, juce::AffineTransform::translation (1.2f, 2.0f));

    // From here the clip is the bar inside the face, so each fill of the face rectangle paints
    // only the bar.
    g.reduceClipRegion (bar);
    juce::ColourGradient metal (juce::Colours::white, c.x - 0.4f * r, c.y - 0.45f * r, juce::Colour (0xffc6c6cc),
                                c.x + 0.8f * r, c.y + 0.8f * r, true);
    metal.addColour (0.45, juce::Colour (0xfff1f1f4));
    g.setGradientFill (metal);
    g.fillRect (face);

    // A diagonal gradient that is transparent at both ends, with faint bands at 0.35 and 0.8 that
    // read as brushed streaks.
    juce::ColourGradient streaks (juce::Colours::transparentWhite, c.x - r, c.y - r, juce::Colours::transparentWhite,
                                  c.x + r, c.y + r, false);
    streaks.addColour (0.35, juce::Colour (0xffd9d9df).withAlpha (0.3f));
    streaks.addColour (0.55, juce::Colours::transparentWhite);
    streaks.addColour (0.8, juce::Colour (0xffd2d4da).withAlpha (0.26f));
    g.setGradientFill (streaks);
    g.fillRect (face);

    // A radial glare of radius 0.55r at the bar's upper left.
    const juce::Point<float> glare (c.x - 0.3f * r, c.y - 0.4f * r);
    g.setGradientFill ({ juce::Colours::white.withAlpha (0.95f), glare, juce::Colours::transparentWhite,
                         glare.translated (0.55f * r, 0.0f), true });
    g.fillRect (face);
}

void drawPointer (juce::Graphics& g, juce::Point<float> c, float r, juce::Point<float> d, juce::Point<float> n)
{
    // The stroke width scales as 0.11r with a 2.4 px floor: r = 10 gives 1.1, raised to 2.4.
    const auto w = juce::jmax (0.11f * r, 2.4f);
    // The pointer runs from 0.14r out to 2.6 px inside the rim.
    const juce::Line<float> pointer (c + d * (0.14f * r), c + d * (r - 2.6f));
    const auto stroke = [&] (float width)
    {
        juce::Path line;
        line.addLineSegment (pointer, 0.0f);
        g.strokePath (line, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    };
    // A wider translucent stroke under the dark core softens the pointer's edges.
    g.setColour (juce::Colour (0xff14141a).withAlpha (0.25f));
    stroke (w + 1.4f);
    g.setColour (juce::Colour (0xff0c0c0e));
    stroke (w);

    // A thin highlight line offset along -n, 0.9 px beyond the stroke's half-width, on one side of
    // the pointer.
    const auto side = c - n * (w / 2.0f + 0.9f);
    g.setColour (juce::Colours::white.withAlpha (0.6f));
    g.drawLine ({ side + d * (0.16f * r), side + d * (r - 3.6f) }, 0.7f);
}
}

float knobSideDepth (float radius)
{
    // r = 10 gives 1.6, raised to 3; r = 40 gives 6.4.
    return juce::jmax (0.16f * radius, 3.0f);
}

int knobShadowRadius (float radius)
{
    // r = 5 gives round(2.0) = 2, kept at 2; r = 7 gives round(2.8) = 3, which is returned as is.
    const auto blur = juce::roundToInt (0.4f * radius);
    return blur < 3 ? 2 : blur;
}

juce::Point<float> knobPointerDirection (float value)
{
    // The value is clamped to 0..1: 0 maps to -135 degrees, 0.5 to 0 (direction (0, -1), straight
    // up), and 1 to +135 degrees.
    const auto theta = juce::degreesToRadians (270.0f * juce::jlimit (0.0f, 1.0f, value) - 135.0f);
    return { std::sin (theta), -std::cos (theta) };
}

void drawProductKnob (juce::Graphics& g, juce::Point<float> centre, float radius, float value, bool ticks,
                      float hover)
{
    // The scale is floored at 0.5 to keep the division well away from zero. With s = 2, x = 10.3
    // becomes round(20.6) / 2 = 10.5.
    const auto s = juce::jmax (g.getInternalContext().getPhysicalPixelScaleFactor(), 0.5f);
    const juce::Point<float> c (std::round (centre.x * s) / s, std::round (centre.y * s) / s);
    // The radius is rounded to whole physical pixels, with at least one.
    const auto r = (float) juce::jmax (juce::roundToInt (radius * s), 1) / s;
    const auto depth = knobSideDepth (r);
    const auto d = knobPointerDirection (value);
    // n is d turned 90 degrees: d = (0, -1) gives n = (1, 0).
    const juce::Point<float> n (-d.y, d.x);

    // The tick ring is centred halfway down the side, not on the face.
    if (ticks)
        drawTicks (g, c.translated (0.0f, depth / 2.0f), r);

    juce::Path shadow;
    // The blurred shadow is slightly wider than tall and sits to the right of and below the side's
    // bottom.
    shadow.addEllipse (juce::Rectangle<float> (2.1f * r, 1.9f * r).withCentre ({ c.x + 0.22f * r, c.y + depth + 0.42f * r }));
    drawShadow (g, shadow, juce::Colours::black.withAlpha (0.7f), knobShadowRadius (r), {}, "knob");

    // Each tuple is (extra diameter, x offset, y offset, alpha). From widest and faintest to
    // tightest and darkest, they stack at the side's bottom into a contact shadow.
    const std::tuple<float, float, float, float> contacts[] { { 3.6f, 0.4f, 1.2f, 0.22f },
                                                              { 2.0f, 0.4f, 0.9f, 0.32f },
                                                              { 0.6f, 0.3f, 0.6f, 0.55f } };
    for (const auto& [grow, dx, dy, alpha] : contacts)
    {
        g.setColour (juce::Colours::black.withAlpha (alpha));
        g.fillEllipse (disc ({ c.x + dx, c.y + depth + dy }, 2.0f * r + grow));
    }

    // The side goes before the top face so the face hides its upper half.
    drawSide (g, c, r, depth);

    juce::ColourGradient top (juce::Colour (0xfffbfbfc), c.x - 0.35f * r, c.y - 0.4f * r, juce::Colour (0xffc2c2c8),
                              c.x + 0.7f * r, c.y + 0.7f * r, true);
    top.addColour (0.6, juce::Colour (0xffe4e4e8));
    g.setGradientFill (top);
    g.fillEllipse (disc (c, 2.0f * r));

    drawGrip (g, c, r, d, n);

    // A line at distance a from the centre meets the circle at ±sqrt(r² − a²) along d; these lines
    // trace the bar's two edges across the face. jmax guards the square root.
    const auto a = 0.36f * r;
    const auto h = std::sqrt (juce::jmax (r * r - a * a, 0.0f));
    g.setColour (juce::Colours::white.withAlpha (0.7f));
    for (const auto k : { 1.0f, -1.0f })
        g.drawLine ({ c + n * (k * a) + d * h, c + n * (k * a) - d * h }, 1.0f);

    // The rim outline goes from 0.45 alpha at hover 0 to 0.6 at hover 1.
    g.setColour (juce::Colour (0xff282830).withAlpha (0.45f + 0.15f * hover));
    g.drawEllipse (disc (c, 2.0f * (r - 0.5f)), 1.0f);

    // The pointer is drawn last so it lies over the grip bar.
    drawPointer (g, c, r, d, n);
}
}
